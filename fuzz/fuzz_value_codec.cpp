// The value codec: any bytes decode to a value or to nothing, within the memory budget, and
// a decoded value encodes to a form that decodes and encodes again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/io/ValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = engine::ValueCodec::decode(std::span<const std::uint8_t>(data, size));
    if (!value) return 0;
    // Whatever was read can be written: depth is limited the same way both ways.
    auto bytes = engine::ValueCodec::encode(*value);
    if (!bytes) std::abort();
    auto again = engine::ValueCodec::decode(*bytes);
    if (!again) std::abort();
    auto bytesAgain = engine::ValueCodec::encode(*again);
    if (!bytesAgain || *bytesAgain != *bytes) std::abort();
    (void)engine::deepCopy(*value);
    return 0;
}

// The JSON helpers: any text parses to a value or to nothing, never throws, and the JSON
// written for a parsed value parses again to a value written the very same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/io/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = engine::parseJson(text);
    if (!value) return 0;
    const std::string once = engine::toJson(*value);
    auto again = engine::parseJson(once);
    if (!again) std::abort();
    if (engine::toJson(*again) != once) std::abort();
    return 0;
}

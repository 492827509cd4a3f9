// Length-prefixed text: any bytes decode to a text or to nothing, and a decoded text
// encodes back to the same leading bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/io/LengthPrefixedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    auto text = engine::LengthPrefixedText::decode(std::span<const std::uint8_t>(data, size), &used);
    if (!text) return 0;
    if (used > size) std::abort();
    auto again = engine::LengthPrefixedText::encode(*text);
    if (!again || again->size() != used) std::abort();
    for (std::size_t i = 0; i < used; ++i)
        if ((*again)[i] != data[i]) std::abort();
    return 0;
}

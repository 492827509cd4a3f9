#pragma once
// The length-prefixed text form of files: a 2-byte big-endian byte count, then
// that many bytes of UTF-8. A text is therefore at most 65,535 bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class LengthPrefixedText {
public:
    static constexpr std::size_t kMaxBytes = 65535;

    // Nothing when the text is longer than kMaxBytes.
    static std::optional<Bytes> encode(std::string_view text);
    // Reads one text from the front of `bytes`; nothing when the count or the
    // text is cut short. `used` (when given) receives the bytes taken.
    static std::optional<std::string> decode(std::span<const std::uint8_t> bytes, std::size_t* used = nullptr);
};

}  // namespace engine

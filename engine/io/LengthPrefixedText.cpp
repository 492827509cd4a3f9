/*
 * Stores text as a two-byte length, high byte first, followed by its raw bytes; decoding checks
 * that the announced length is really present before it reads.
 */
#include "engine/io/LengthPrefixedText.h"

namespace engine {

std::optional<Bytes> LengthPrefixedText::encode(std::string_view text) {
    if (text.size() > kMaxBytes) return std::nullopt;
    Bytes out;
    out.reserve(text.size() + 2);
    // A text of 300 bytes starts with 1 and 44, since 300 = 1 * 256 + 44.
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(text.size() & 0xff));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::optional<std::string> LengthPrefixedText::decode(std::span<const std::uint8_t> bytes, std::size_t* used) {
    if (bytes.size() < 2) return std::nullopt;
    std::size_t n = (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
    // The subtraction cannot wrap, as at least 2 bytes are present. Extra bytes are allowed, and
    // used tells the caller where they begin.
    if (bytes.size() - 2 < n) return std::nullopt;
    if (used) *used = n + 2;
    return std::string(reinterpret_cast<const char*>(bytes.data() + 2), n);
}

}  // namespace engine

#pragma once
// The few UTF-8 steps text layout needs: decoding, and code point ↔ byte offsets.
// Invalid bytes count as one code point each, so indexes never run off the text.

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

inline size_t sequenceLength(unsigned char c) {
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}

inline char32_t next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = sequenceLength(c);
    if (len == 1 || i + len > s.size()) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

inline size_t countCodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) next(s, i);
    return n;
}

// Byte offset of code point `index` (the text's size when past the end).
inline size_t byteOffset(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t n = 0; n < index && i < s.size(); ++n) next(s, i);
    return i;
}

}  // namespace engine::utf8

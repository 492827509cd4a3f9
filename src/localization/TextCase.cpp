#include "src/localization/TextCase.h"

#include <algorithm>
#include <array>

namespace {

// A run of case pairs: upper-case letters `upperFirst`..`upperLast` map to lower case by
// adding `delta`. With `step` 2, only every second code point from `upperFirst` is an
// upper-case letter and its lower-case partner is the next one (delta 1).
struct Range {
    char32_t upperFirst, upperLast;
    int delta;
    int step;
};

constexpr std::array<Range, 42> kRanges{{
    {0x0041, 0x005A, 32, 1},                            // Basic Latin
    {0x00C0, 0x00D6, 32, 1},                            // Latin-1 (× at D7 is not a letter)
    {0x00D8, 0x00DE, 32, 1},   {0x0100, 0x012E, 1, 2},  // Latin Extended-A
    {0x0132, 0x0136, 1, 2},    {0x0139, 0x0147, 1, 2},  {0x014A, 0x0176, 1, 2},  {0x0179, 0x017D, 1, 2},
    {0x0182, 0x0184, 1, 2},  // Latin Extended-B, the regular pairs
    {0x01A0, 0x01A4, 1, 2},    {0x01B3, 0x01B5, 1, 2},  {0x01CD, 0x01DB, 1, 2},  {0x01DE, 0x01EE, 1, 2},
    {0x01F8, 0x021E, 1, 2},    {0x0222, 0x0232, 1, 2},  {0x0246, 0x024E, 1, 2},  {0x0386, 0x0386, 38, 1},  // Greek
    {0x0388, 0x038A, 37, 1},   {0x038C, 0x038C, 64, 1}, {0x038E, 0x038F, 63, 1}, {0x0391, 0x03A1, 32, 1},
    {0x03A3, 0x03AB, 32, 1},   {0x03D8, 0x03EE, 1, 2},  {0x0400, 0x040F, 80, 1},  // Cyrillic
    {0x0410, 0x042F, 32, 1},   {0x0460, 0x0480, 1, 2},  {0x048A, 0x04BE, 1, 2},  {0x04C1, 0x04CD, 1, 2},
    {0x04D0, 0x052E, 1, 2},                              // Cyrillic and its supplement
    {0x0531, 0x0556, 48, 1},                             // Armenian
    {0x10A0, 0x10C5, 7264, 1},                           // Georgian Asomtavruli ↔ Nuskhuri
    {0x1E00, 0x1E94, 1, 2},                              // Latin Extended Additional
    {0x1EA0, 0x1EFE, 1, 2},    {0x1F08, 0x1F0F, -8, 1},  // Greek Extended, the regular blocks
    {0x1F18, 0x1F1D, -8, 1},   {0x1F28, 0x1F2F, -8, 1}, {0x1F38, 0x1F3F, -8, 1}, {0x1F48, 0x1F4D, -8, 1},
    {0x1F68, 0x1F6F, -8, 1},   {0x2160, 0x216F, 16, 1},  // Roman numerals
    {0x24B6, 0x24CF, 26, 1},                             // circled letters
    {0xFF21, 0xFF3A, 32, 1},                             // full-width Latin
}};

// Single pairs that fit no run.
struct Pair {
    char32_t upper, lower;
};
constexpr std::array<Pair, 12> kPairs{{
    {0x0178, 0x00FF},  // Ÿ ÿ
    {0x0187, 0x0188},
    {0x018B, 0x018C},
    {0x0191, 0x0192},
    {0x0198, 0x0199},
    {0x01A7, 0x01A8},
    {0x01AC, 0x01AD},
    {0x01AF, 0x01B0},
    {0x01B8, 0x01B9},
    {0x01BC, 0x01BD},
    {0x04C0, 0x04CF},  // Cyrillic palochka
    {0x0376, 0x0377},
}};

// Lower-case letters whose upper case is not their pair's reverse.
constexpr std::array<Pair, 5> kUpperOnly{{
    {0x0049, 0x0131},  // dotless ı → I
    {0x0053, 0x017F},  // long ſ → S
    {0x03A3, 0x03C2},  // final ς → Σ
    {0x039C, 0x00B5},  // micro µ → Μ
    {0x1E60, 0x1E9B},  // ẛ → Ṡ
}};
// Upper-case letters whose lower case is not their pair's reverse.
constexpr std::array<Pair, 2> kLowerOnly{{
    {0x0130, 0x0069},  // dotted İ → i
    {0x1E9E, 0x00DF},  // capital ẞ → ß (ß itself has no one-letter upper case)
}};

bool inRangeAsUpper(const Range& r, char32_t c) {
    if (c < r.upperFirst || c > r.upperLast) return false;
    return r.step == 1 || (c - r.upperFirst) % 2 == 0;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at `i` and advances; a broken sequence yields its first byte
// unchanged so mapping never alters bytes it does not understand.
char32_t nextCodePoint(std::string_view s, std::size_t& i, std::size_t& len) {
    auto c = static_cast<unsigned char>(s[i]);
    len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        len = 1;
        return 0xFFFFFFFF;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            len = 1;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return cp;
}

template <class Map>
std::string mapText(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 0;
        char32_t cp = nextCodePoint(s, i, len);
        if (cp == 0xFFFFFFFF)
            out += s[i];
        else
            appendUtf8(out, map(cp));
        i += len;
    }
    return out;
}

}  // namespace

char32_t TextCase::lowerOf(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    for (const auto& p : kLowerOnly)
        if (p.upper == c) return p.lower;
    for (const auto& r : kRanges)
        if (inRangeAsUpper(r, c)) return static_cast<char32_t>(static_cast<int>(c) + r.delta);
    for (const auto& p : kPairs)
        if (p.upper == c) return p.lower;
    return c;
}

char32_t TextCase::upperOf(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    for (const auto& p : kUpperOnly)
        if (p.lower == c) return p.upper;
    for (const auto& r : kRanges) {
        auto u = static_cast<char32_t>(static_cast<int>(c) - r.delta);
        if (inRangeAsUpper(r, u)) return u;
    }
    for (const auto& p : kPairs)
        if (p.lower == c) return p.upper;
    return c;
}

std::string TextCase::upper(std::string_view utf8) { return mapText(utf8, upperOf); }
std::string TextCase::lower(std::string_view utf8) { return mapText(utf8, lowerOf); }

std::string TextCase::upperAfterSpace(std::string_view utf8, bool firstOnly) {
    std::string out;
    out.reserve(utf8.size());
    bool afterSpace = true;  // as if one space stood in front of the text
    bool done = false;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 0;
        char32_t cp = nextCodePoint(utf8, i, len);
        if (cp == U' ') {
            out += ' ';
            afterSpace = true;
        } else if (cp == 0xFFFFFFFF) {
            out += utf8[i];
            afterSpace = false;
            if (firstOnly) done = true;
        } else {
            // Leading spaces pass the turn on, so the first letter after them is raised.
            bool raise = afterSpace && !done;
            appendUtf8(out, raise ? upperOf(cp) : cp);
            if (raise && firstOnly) done = true;
            afterSpace = false;
        }
        i += len;
    }
    return out;
}

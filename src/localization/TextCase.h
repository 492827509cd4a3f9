#pragma once
// Letter case per code point, without locale: simple one-to-one mappings for Latin
// (Basic, Latin-1, Extended-A, the paired parts of Extended-B, Latin Extended
// Additional), Greek, Cyrillic (with its supplement), Armenian and full-width Latin.
// Code points outside those blocks, and those without a one-to-one partner (such as
// "ß"), are left as they are, so a text never changes its length in code points.

#include <string>
#include <string_view>

class TextCase {
public:
    static char32_t upperOf(char32_t c);
    static char32_t lowerOf(char32_t c);
    static std::string upper(std::string_view utf8);
    static std::string lower(std::string_view utf8);
    // Upper-cases every character that follows a space; with `firstOnly`, only the first
    // such character (the text is read as if one space stood in front of it).
    static std::string upperAfterSpace(std::string_view utf8, bool firstOnly);
};

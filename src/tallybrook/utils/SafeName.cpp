/*
 * Checks or cleans text byte by byte: a name is refused at its first unfit byte, while log text is
 * copied with its control bytes masked.
 */
#include "src/tallybrook/utils/SafeName.h"

bool SafeName::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == ".") return false;
    // Two dots fail in any position: "a..b" is refused, "a.b" passes.
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
            case '/':
            case '\\':
            case '?':
            case '#':
            case '&':
            case '%':
            case '=':
            case ':':
                return false;
            default:
                break;
        }
    }
    return true;
}

std::string SafeName::forLog(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would wrongly count as
        // below 0x20.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return out;
}

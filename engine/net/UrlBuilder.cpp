/*
 * Appends text to one growing string: raw() copies it untouched, while add() and encodeForm() pass
 * keys and values through appendEncoded().
 */
#include "engine/net/UrlBuilder.h"

namespace engine {

namespace {

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == ',';
}

}  // namespace

void UrlBuilder::appendEncoded(std::string& out, std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : value) {
        // A plain char may be negative, which would break the table index below. Byte 0xC3 splits
        // into 12 and 3 and becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
}

std::string UrlBuilder::encode(std::string_view value) {
    std::string out;
    // Worst case: every byte turns into three.
    out.reserve(value.size() * 3);
    appendEncoded(out, value);
    return out;
}

std::string UrlBuilder::encodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Every pair writes at least "=", so a non-empty string means a pair came before, even one
        // with an empty key and value.
        if (!out.empty()) out.push_back('&');
        appendEncoded(out, key);
        out.push_back('=');
        appendEncoded(out, value);
    }
    return out;
}

UrlBuilder& UrlBuilder::raw(std::string_view text) {
    url_.append(text);
    return *this;
}

UrlBuilder& UrlBuilder::add(std::string_view key, std::string_view value) {
    // Looks through the whole address, so a "?" from the base or raw() counts; one inside an added
    // value can't, being encoded as %3F.
    url_.push_back(url_.find('?') == std::string::npos ? '?' : '&');
    appendEncoded(url_, key);
    url_.push_back('=');
    appendEncoded(url_, value);
    return *this;
}

}  // namespace engine

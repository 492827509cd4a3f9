/*
 * Turns a raw strings asset into a table of texts by key and looks them up, asking a reserve
 * dictionary when its own text is absent or empty. Decoding must come before parsing, whose
 * character counts and trimming rely on valid UTF-8. Each parse replaces the whole table but
 * leaves the reserve alone.
 */
#include "src/localization/LocalizationDictionary.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Code points of valid UTF-8 (decodeStringsAsset guarantees validity).
std::size_t codePointCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

// Byte length of `s` without its last code point.
std::size_t withoutLastCodePoint(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t end = s.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(s[end]))) --end;
    return end;
}

void appendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace

LocalizationDictionary::~LocalizationDictionary() = default;

std::string LocalizationDictionary::decodeStringsAsset(std::string_view bytes) {
    // Left in place, the mark would become part of the first line's key.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07, min = 0x10000;
        std::size_t k = 1;
        if (len != 0) {
            for (; k < len && i + k < bytes.size(); ++k) {
                auto cc = static_cast<unsigned char>(bytes[i + k]);
                if (!isContinuation(cc)) break;
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        // Rejects stray bytes, cut sequences, overlong forms, surrogates and values past U+10FFFF.
        // The bytes E2 82 41 give one replacement and then "A", because k stops at 2.
        if (len == 0 || k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement per broken sequence; resume at the first byte that did not fit.
            appendReplacement(out);
            i += std::max<std::size_t>(1, len == 0 ? 1 : k);
            continue;
        }
        out.append(bytes.substr(i, len));
        i += len;
    }
    return out;
}

void LocalizationDictionary::parseAndFillDic(std::string_view text) {
    dic_.clear();
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::string_view line = text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        ++lineNumber;
        // Stepping past the end stops the loop after the last line; a text ending in LF yields one
        // more, empty line, which the length test drops.
        pos = lf == std::string_view::npos ? text.size() + 1 : lf + 1;

        // The CR counts as a character: "a=b" with its CR has 4 and is skipped, "ab=c" with its CR
        // has 5 and is kept. It also ensures front() has a character to read.
        if (codePointCount(line) <= 4) continue;
        if (line.front() == '/' || line.front() == ' ') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::log(std::string(ERROR_PREFIX) + "sign '=' not exist in line:" + std::to_string(lineNumber));
            continue;
        }
        std::string_view key = line.substr(0, eq);
        // The text stops before the line's last character: the CR of a CR LF line end.
        std::size_t textEnd = std::max(eq + 1, withoutLastCodePoint(line));
        // "play=Go" with its CR gives "Go". When "=" is the last character, the max above keeps
        // the length at zero instead of wrapping round.
        std::string value(line.substr(eq + 1, textEnd - (eq + 1)));
        // A backslash in the file stands for a line break in the caption.
        std::replace(value.begin(), value.end(), '\\', '\n');
        // A key that appears twice keeps its later text.
        dic_.insert_or_assign(std::string(key), std::move(value));
    }
}

std::optional<std::string> LocalizationDictionary::getTxt(std::string_view key) const {
    auto it = dic_.find(key);
    if (it != dic_.end() && !it->second.empty()) return it->second;
    engine::log(std::string(ERROR_PREFIX) + "::getTxt text is absent: " + std::string(key));
    // The reserve's answer is final, even when it is nothing. Without a reserve, an empty text
    // comes back empty and an unknown key gives nothing.
    if (reserve_) return reserve_->getTxt(key);
    if (it != dic_.end()) return it->second;
    return std::nullopt;
}

void LocalizationDictionary::setReserveDictionary(std::string_view asset) {
    if (!reserve_) reserve_ = std::make_unique<LocalizationDictionary>();
    reserve_->parseAndFillDic(decodeStringsAsset(asset));
}

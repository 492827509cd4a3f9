#pragma once
// Key-to-text dictionary filled from one strings file, with an optional reserve
// dictionary (English in this game) that answers keys this one has no text for.
//
// Strings file format: UTF-8 (a leading byte-order mark is dropped when decoding),
// lines cut at LF so each keeps its CR as the last character; lines of 4 characters or
// fewer and lines starting with "/" or a space are ignored; the first "=" splits key
// from text; the text loses the line's last character (the CR); every backslash is a
// line break; a later duplicate key wins.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LocalizationDictionary {
public:
    static constexpr std::string_view ERROR_PREFIX = "[!!!LOCALISATION ERROR!!!] ";

    LocalizationDictionary() = default;
    virtual ~LocalizationDictionary();
    LocalizationDictionary(const LocalizationDictionary&) = delete;
    LocalizationDictionary& operator=(const LocalizationDictionary&) = delete;

    // Empties the map and fills it from the decoded text of one strings file.
    void parseAndFillDic(std::string_view text);

    // The key's text; for an absent or empty text, logs it and asks the reserve. Without a
    // reserve: an empty text for a key stored empty, nothing for an absent key.
    std::optional<std::string> getTxt(std::string_view key) const;

    // The write-only `reserveDictionary` property: makes the reserve on first use and
    // (re)fills it from a raw strings asset.
    void setReserveDictionary(std::string_view asset);
    const LocalizationDictionary* reserveDictionary() const { return reserve_.get(); }

    // Number of keys parsed from the last file.
    std::size_t size() const { return dic_.size(); }

    // Raw bytes of a strings asset to text: the byte-order mark dropped, each invalid
    // UTF-8 sequence replaced by U+FFFD so later code-point counting stays well defined.
    static std::string decodeStringsAsset(std::string_view bytes);

private:
    std::map<std::string, std::string, std::less<>> dic_;
    std::unique_ptr<LocalizationDictionary> reserve_;
};

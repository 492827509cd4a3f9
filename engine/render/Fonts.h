#pragma once
// The game's private font set: our fonts.conf over the Noto faces, one Pango font map
// made from it, and the family list and language that each text is shaped with.

#include <pango/pango.h>

#include <string>
#include <string_view>

namespace engine {

class Fonts {
public:
    // Loads assetRoot + "/fonts/fonts.conf" into a fresh FcConfig, makes it current and builds
    // the Pango font map over it. Call before any text is laid out; later calls do nothing.
    // When the file cannot be loaded the system's configuration is used and a line is logged.
    static bool init(const std::string& assetRoot);
    static bool initialized();
    // True when our fonts.conf is in use (false after a failed init, or before init).
    static bool usingPrivateConfig();

    // The font map every layout uses (made over the system configuration if init never ran).
    static PangoFontMap* fontMap();
    // A new measuring context: unhinted metrics, unrounded glyph positions, so widths are
    // the same at every scale and on every machine. The caller owns it.
    static PangoContext* createContext();

    // Lays out one string per script once, so the first caption in Thai or Japanese does
    // not pay for loading its faces.
    static void warmUp();

    // The family list for a text asked in `requested` ("" = Noto Sans) and written in
    // `language`: the requested family, Noto Sans, then the script faces, with the CJK face
    // of the language first (zh → SC, ja → JP, ko → KR).
    static std::string familyList(std::string_view requested, std::string_view language);
    // A language tag guessed from the text's letters: "ja" (kana), "ko" (hangul), Han
    // without kana gives the UI language when that is "ja", "ko" or "zh…", else "zh-cn";
    // "ar", "th", "hi", or "" (Latin, Cyrillic and the rest).
    static std::string detectLanguage(std::string_view utf8);
    // The language the player chose (a tag such as "ja"), so a caption written only in
    // Han characters takes that language's forms. "" by default.
    static void setUiLanguage(std::string tag);
    static const std::string& uiLanguage();
};

}  // namespace engine

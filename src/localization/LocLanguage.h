#pragma once
// One language entry of a string table. Game classes of Vayrelle live in the global
// namespace (engine code is in `engine`), so callers name them as the game does.
//
// `short` and `long` are C++ keywords, so those two fields carry a trailing underscore.

#include <string>

struct LocLanguage {
    // The whole decoded text of the entry's strings file (its content, not a file name).
    std::string strFile;
    // Frame label of the entry's flag in the picker's flag clips.
    std::string iconLabel;
    // Two-letter upper-case code, matched against the saved and the device language.
    std::string short_;
    // Display name shown in the picker.
    std::string long_;
};

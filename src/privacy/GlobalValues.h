#pragma once
// Typing of the global values by the prefix of their name (the text before the first
// underscore): bol true/false, str text, num number, int 32-bit whole number. Null, a
// missing value and the text "null" all become null; other prefixes are not stored.

#include <optional>
#include <string_view>

#include "engine/core/Value.h"

class GlobalValues {
public:
    // Longest name a global value may have; names use A-Z, a-z, 0-9 and "_" only.
    static constexpr std::size_t MAX_NAME = 64;
    // Longest text a str_ value keeps (longer texts are cut).
    static constexpr std::size_t MAX_TEXT = 16384;

    // Whether the name has one of the four prefixes (and is a plain name).
    static bool isTyped(std::string_view name);
    // Whether the value counts as null: null itself or the text "null".
    static bool isNullText(const engine::Value& v);
    // What is stored for `value` under `name`; nothing when the name is not stored at all.
    static std::optional<engine::Value> toStored(std::string_view name, const engine::Value& value);
    // What a read of a stored value gives: converted by the prefix again; "null" reads null.
    static engine::Value toRead(std::string_view name, const engine::Value& stored);
};

#pragma once
// Conversions between the untyped values of popup descriptions and the types of the
// properties and global values that receive them. Descriptions give every parameter as
// text; scripts compute booleans, numbers and texts; each receiver converts what it gets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

class PopupValue {
public:
    // A text as a number: decimal, or hexadecimal after "0x"; blanks around it are
    // ignored, the empty text is 0 and an unreadable text NaN.
    static double parseNumber(std::string_view text);
    // A script token that starts with a digit or ".": decimal only, NaN when it is not one.
    static double parseDecimal(std::string_view text);

    // Number: null 0, true 1, false 0, texts as parseNumber.
    static double toNumber(const engine::Value& v);
    // Whole number: the number truncated toward zero and wrapped at 32 bits; NaN 0.
    static std::int32_t toWhole(const engine::Value& v);
    static std::int32_t toWhole(double d);
    // The whole number of a value that a receiver does arithmetic with, checked before it
    // is converted: nothing when the number is not finite or its whole part lies outside
    // [lo, hi].
    static std::optional<int> wholeIn(const engine::Value& v, int lo, int hi);
    // True/false: false for null, false, 0, NaN and the empty text; true for anything
    // else, so the text "false" is true.
    static bool toBool(const engine::Value& v);
    // Text form: null "null", true "true", 18 "18".
    static std::string toText(const engine::Value& v);

    // A name that may pick a library picture or clip: 1 to 64 of A-Z, a-z, 0-9 and "_".
    // Element kinds check description values against it before any lookup by name.
    static bool isPlainName(std::string_view name);
};

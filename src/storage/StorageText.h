#pragma once
// The text forms both storage backends share: a list's text (its elements' text forms joined
// by "," with no spaces) and the conversion of stored text back to a whole number, done the
// way the runtime converts a text to a number and then to an int.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

class StorageText {
public:
    // Null gives an empty piece, a nested list its own elements joined the same way, numbers
    // their decimal text, texts themselves. Maps and bytes have no text form here: an empty
    // piece.
    static std::string listText(const engine::ValueList& list);
    static std::string elementText(const engine::Value& value);

    // Surrounding white space is ignored; an empty text is 0; decimal (with fraction and
    // exponent) and "0x" hexadecimal texts are numbers; anything else gives 0. The number
    // is truncated toward zero and wrapped into the 32-bit range.
    static int toWhole(std::string_view text);
    static int toWhole(double number);
    static int toWhole(const engine::Value& value);

private:
    static void appendList(std::string& out, const engine::ValueList& list, int depth);
    static void appendElement(std::string& out, const engine::Value& value, int depth);
};

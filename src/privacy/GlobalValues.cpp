/*
 * Gives a global value the type its name's prefix asks for, both when it is stored and when it is
 * read. Both directions turn null and the text "null" into null before anything else and share one
 * conversion switch. They differ on names: storing refuses a name that is not typed, while reading
 * one hands its value back unchanged.
 */
#include "src/privacy/GlobalValues.h"

#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/PopupValue.h"

namespace {

enum class Type { None, Bol, Str, Num, Int };

// The whole prefix has to match: int_age is a whole number, integer_age has no type, and a bare
// "int" counts as typed because a name without an underscore is its own prefix.
Type typeOf(std::string_view name) {
    std::string_view prefix = PopupElementKinds::prefixOf(name);
    if (prefix == "bol") return Type::Bol;
    if (prefix == "str") return Type::Str;
    if (prefix == "num") return Type::Num;
    if (prefix == "int") return Type::Int;
    return Type::None;
}

engine::Value convert(Type type, const engine::Value& value) {
    switch (type) {
        case Type::Bol:
            return PopupValue::toBool(value);
        case Type::Str: {
            std::string text = PopupValue::toText(value);
            if (text.size() > GlobalValues::MAX_TEXT) text.resize(GlobalValues::MAX_TEXT);
            return text;
        }
        case Type::Num:
            return PopupValue::toNumber(value);
        case Type::Int:
            return static_cast<int>(PopupValue::toWhole(value));
        case Type::None:
            break;
    }
    return value;
}

}  // namespace

bool GlobalValues::isTyped(std::string_view name) {
    return name.size() <= MAX_NAME && PopupValue::isPlainName(name) && typeOf(name) != Type::None;
}

bool GlobalValues::isNullText(const engine::Value& v) { return v.isNull() || (v.isText() && v.asText() == "null"); }

std::optional<engine::Value> GlobalValues::toStored(std::string_view name, const engine::Value& value) {
    if (!isTyped(name)) return std::nullopt;
    // This null is a result to store, unlike the empty optional above, which means the name is not
    // kept at all.
    if (isNullText(value)) return engine::Value();
    // Only plain values are kept: lists, maps and bytes have no place in the consent state.
    if (value.isList() || value.isMap() || value.isBytes()) return engine::Value();
    return convert(typeOf(name), value);
}

engine::Value GlobalValues::toRead(std::string_view name, const engine::Value& stored) {
    if (isNullText(stored)) return engine::Value();
    Type type = typeOf(name);
    if (type == Type::None) return stored;
    if (stored.isList() || stored.isMap() || stored.isBytes()) return engine::Value();
    return convert(type, stored);
}

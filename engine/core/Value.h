#pragma once
// A dynamic value for stores, global values and deep copies.
// Null is a value of its own; "absent" is a key missing from a map.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;
using Bytes = std::vector<std::uint8_t>;

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, Text, List, Map, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(ValueList l) : v_(std::move(l)) {}
    Value(ValueMap m) : v_(std::move(m)) {}
    Value(Bytes b) : v_(std::move(b)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::List; }
    bool isMap() const { return kind() == Kind::Map; }
    bool isBytes() const { return kind() == Kind::Bytes; }

    // Loose readers: convert where a sensible conversion exists, else the fallback.
    bool toBool() const;                    // truthiness: null/0/""/false are false
    std::int64_t toInt(std::int64_t fallback = 0) const;
    double toNumber(double fallback = 0.0) const;
    std::string toText() const;             // "null", "true", "1", "1.5", text as is, lists joined by ","

    // Strict accessors (throw std::bad_variant_access on the wrong kind).
    bool asBool() const { return std::get<bool>(v_); }
    std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    const std::string& asText() const { return std::get<std::string>(v_); }
    const ValueList& asList() const { return std::get<ValueList>(v_); }
    ValueList& asList() { return std::get<ValueList>(v_); }
    const ValueMap& asMap() const { return std::get<ValueMap>(v_); }
    ValueMap& asMap() { return std::get<ValueMap>(v_); }
    const Bytes& asBytes() const { return std::get<Bytes>(v_); }

    // Map helpers. find() returns null when the key is absent (not a null value).
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Makes this a map if it is null, then returns the slot.
    Value& operator[](std::string_view key);

    bool operator==(const Value& o) const { return v_ == o.v_; }
    bool operator!=(const Value& o) const { return !(*this == o); }

    static Value list(std::initializer_list<Value> items) { return Value(ValueList(items)); }
    static Value map() { return Value(ValueMap{}); }

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, ValueList, ValueMap, Bytes> v_{nullptr};
};

}  // namespace engine

/*
 * Converts a dynamic value to bool, integer, number or text by switching on the kind it holds, and
 * looks up map entries. The numeric readers give the caller's fallback for kinds without a
 * conversion, while toText handles every kind and recurses into lists. Both find overloads answer
 * null for a non-map as well as for a missing key; operator[] creates the entry instead.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Null: return false;
        case Kind::Bool: return asBool();
        case Kind::Int: return asInt() != 0;
        // NaN compares unequal to 0.0, so without its own test it would count as true.
        case Kind::Double: return asDouble() != 0.0 && !std::isnan(asDouble());
        case Kind::Text: return !asText().empty();
        default: return true;
    }
}

std::int64_t Value::toInt(std::int64_t fallback) const {
    switch (kind()) {
        case Kind::Bool: return asBool() ? 1 : 0;
        case Kind::Int: return asInt();
        case Kind::Double: {
            double d = asDouble();
            // NaN and infinity have no integer form, hence the fallback. A fraction is cut toward
            // zero, so -2.9 gives -2.
            if (!std::isfinite(d)) return fallback;
            return static_cast<std::int64_t>(d);
        }
        case Kind::Text: {
            const std::string& s = asText();
            char* end = nullptr;
            // strtod reads the longest leading number: "12px" gives 12, while "px" leaves end at
            // the start and takes the fallback.
            double d = std::strtod(s.c_str(), &end);
            if (s.empty() || end == s.c_str() || !std::isfinite(d)) return fallback;
            return static_cast<std::int64_t>(d);
        }
        default: return fallback;
    }
}

double Value::toNumber(double fallback) const {
    switch (kind()) {
        case Kind::Bool: return asBool() ? 1.0 : 0.0;
        case Kind::Int: return static_cast<double>(asInt());
        case Kind::Double: return asDouble();
        case Kind::Text: {
            const std::string& s = asText();
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            if (s.empty() || end == s.c_str()) return fallback;
            return d;
        }
        default: return fallback;
    }
}

static std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Whole values below 1e15 in size print without point or exponent, so 3.0 gives "3". The rest
    // use %.15g: 0.1 gives "0.1" and 1e15 gives "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
        return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return asBool() ? "true" : "false";
        case Kind::Int: return std::to_string(asInt());
        case Kind::Double: return numberText(asDouble());
        case Kind::Text: return asText();
        case Kind::List: {
            std::string out;
            const auto& l = asList();
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ',';
                // A null element leaves its place empty: 1, null, 2 becomes "1,,2".
                if (!l[i].isNull()) out += l[i].toText();
            }
            return out;
        }
        case Kind::Map: return "[object Object]";
        case Kind::Bytes: return std::string(asBytes().begin(), asBytes().end());
    }
    return {};
}

const Value* Value::find(std::string_view key) const {
    if (!isMap()) return nullptr;
    const auto& m = asMap();
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

Value* Value::find(std::string_view key) {
    if (!isMap()) return nullptr;
    auto& m = asMap();
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

Value& Value::operator[](std::string_view key) {
    // A value of another kind, such as text or a list, is discarded here and replaced by an empty
    // map.
    if (!isMap()) v_ = ValueMap{};
    auto& m = asMap();
    auto it = m.find(key);
    if (it == m.end()) it = m.emplace(std::string(key), Value()).first;
    return it->second;
}

}  // namespace engine

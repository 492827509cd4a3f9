/*
 * Converts engine values to numbers, 32-bit whole numbers, booleans and text by lenient rules:
 * unreadable input gives NaN or 0 instead of an error, and only wholeIn can answer with nothing.
 * Text is read by parseNumber, which deals with blanks, hexadecimal and infinity and leaves the
 * rest to parseDecimal. The whole-number conversions build on toNumber, while toBool decides from
 * the value's kind directly.
 */
#include "src/privacy/PopupValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view t) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    return t;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Strict reader without trimming: empty text is NaN here, though parseNumber turns it into 0.
double PopupValue::parseDecimal(std::string_view t) {
    if (t.empty()) return kNaN;
    bool negative = false;
    // from_chars does not accept a leading "+", so the sign is taken off first. A second sign, as
    // in "+-5", then fails the digit test.
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // from_chars also reads "inf", "nan" and hexadecimal floats; a decimal starts with a digit or ".".
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.front())) || t.front() == '.')) return kNaN;
    double d = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    // The whole text must be used up, so "12px" is NaN. Testing this before the range error also
    // refuses "1e999x", while "1e999" goes on to become infinity.
    if (end != t.data() + t.size()) return kNaN;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity and too small as 0, as the runtime's own reader does.
        d = std::strtod(std::string(t).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return kNaN;
    }
    return negative ? -d : d;
}

double PopupValue::parseNumber(std::string_view text) {
    std::string_view t = trim(text);
    if (t.empty()) return 0.0;
    // No sign is allowed before the prefix: "-0x10" falls through to parseDecimal, which stops at
    // the "x" and gives NaN, as does a bare "0x".
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        double d = 0;
        for (char c : t.substr(2)) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return kNaN;
            // "0x1F" gives 1 * 16 + 15 = 31. Summing in a double means long inputs lose precision
            // instead of overflowing.
            d = d * 16 + digit;
        }
        return d;
    }
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    return parseDecimal(t);
}

double PopupValue::toNumber(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Null:
            return 0.0;
        case engine::Value::Kind::Bool:
            return v.asBool() ? 1.0 : 0.0;
        case engine::Value::Kind::Int:
            return static_cast<double>(v.asInt());
        case engine::Value::Kind::Double:
            return v.asDouble();
        case engine::Value::Kind::Text:
            return parseNumber(v.asText());
        default:
            return kNaN;
    }
}

// Wraps modulo 2^32 instead of clamping: 4294967295 becomes -1 and 2147483648 becomes -2147483648.
// NaN and the infinities become 0.
std::int32_t PopupValue::toWhole(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its input, and converting a negative double to an unsigned type is
    // undefined, so the value is moved into range first.
    if (m < 0) m += 4294967296.0;
    auto u = static_cast<std::uint32_t>(m);
    return static_cast<std::int32_t>(u);
}

// Refuses values out of range where toWhole would wrap them. The fraction is cut before the
// comparison, so 5.9 passes with hi = 5 and gives 5. Null and blank text count as 0.
std::optional<int> PopupValue::wholeIn(const engine::Value& v, int lo, int hi) {
    const double d = v.isInt() ? static_cast<double>(v.asInt()) : toNumber(v);
    if (!std::isfinite(d)) return std::nullopt;
    const double t = std::trunc(d);
    if (t < lo || t > hi) return std::nullopt;
    return static_cast<int>(t);
}

// The text "3000000000" is read as a number first and then wraps to -1294967296.
std::int32_t PopupValue::toWhole(const engine::Value& v) {
    if (v.isInt()) return toWhole(static_cast<double>(v.asInt()));
    return toWhole(toNumber(v));
}

// Text is true whenever it is not empty, so "false" and "0" are both true, unlike the number 0.
bool PopupValue::toBool(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Null:
            return false;
        case engine::Value::Kind::Bool:
            return v.asBool();
        case engine::Value::Kind::Int:
            return v.asInt() != 0;
        case engine::Value::Kind::Double: {
            double d = v.asDouble();
            return d != 0 && !std::isnan(d);
        }
        case engine::Value::Kind::Text:
            return !v.asText().empty();
        default:
            return true;
    }
}

std::string PopupValue::toText(const engine::Value& v) { return v.toText(); }

// The ranges are written out, so the locale has no influence and accented letters fail. A leading
// digit or a lone "_" is accepted.
bool PopupValue::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

/*
 * Turns value lists into comma-joined text, and text or values into 32-bit whole numbers. Writing
 * walks nested lists through appendList and appendElement, which call each other and append to one
 * string. Reading goes through the toWhole overloads: numeric text and double values end in the
 * one for doubles, which does the truncating and wrapping. Input that is no number gives 0 rather
 * than an error.
 */
#include "src/storage/StorageText.h"

#include <charconv>
#include <cmath>

namespace {

// Deeper nesting than this is written as an empty piece, so a pathological value cannot
// exhaust the stack.
constexpr int MAX_DEPTH = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: sign, digits with an optional fraction (at least one digit in all), and
// an optional exponent. from_chars alone would also take "inf", "nan" and hex floats.
bool isDecimal(std::string_view t) {
    // One index walks the text and must end at its length, so "12px" fails; ".5" and "5." pass,
    // "." and "1e" do not.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < t.size() && isDigit(t[i])) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == t.size();
}

}  // namespace

std::string StorageText::listText(const engine::ValueList& list) {
    std::string out;
    appendList(out, list, 0);
    return out;
}

std::string StorageText::elementText(const engine::Value& value) {
    std::string out;
    appendElement(out, value, 0);
    return out;
}

// Nesting leaves no trace in the text: the list 1, [2, 3], null gives "1,2,3,", which splits back
// into four pieces.
void StorageText::appendList(std::string& out, const engine::ValueList& list, int depth) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        appendElement(out, list[i], depth + 1);
    }
}

void StorageText::appendElement(std::string& out, const engine::Value& value, int depth) {
    switch (value.kind()) {
        case engine::Value::Kind::Bool:
        case engine::Value::Kind::Int:
        case engine::Value::Kind::Double:
        case engine::Value::Kind::Text:
            out += value.toText();
            break;
        case engine::Value::Kind::List:
            // Depth grows by one per nested list; at the limit the list adds nothing, but the
            // commas around it stay.
            if (depth < MAX_DEPTH) appendList(out, value.asList(), depth);
            break;
        default:
            break;
    }
}

int StorageText::toWhole(double number) {
    if (!std::isfinite(number)) return 0;
    // Truncate, then wrap modulo 2^32 into the signed range.
    const double truncated = std::trunc(number);
    // fmod keeps the sign, so a negative remainder is lifted into the unsigned range before the
    // cast, which is undefined outside it. -3.7 becomes -3, then 4294967293, then -3 again;
    // 3000000000 becomes -1294967296.
    double wrapped = std::fmod(truncated, 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    const auto bits = static_cast<std::uint32_t>(wrapped);
    return static_cast<int>(static_cast<std::int32_t>(bits));
}

int StorageText::toWhole(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return 0;
    // Something must follow the prefix: "0x" alone falls through to isDecimal and gives 0.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Summed as a double, so a long text cannot overflow an integer: "0xFFFFFFFF" is
        // 4294967295, which wraps to -1.
        double number = 0;
        for (char c : t.substr(2)) {
            int digit;
            if (isDigit(c))
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return 0;
            number = number * 16 + digit;
        }
        return toWhole(number);
    }
    if (!isDecimal(t)) return 0;
    std::string_view digits = t;
    // from_chars accepts a leading minus but not a plus.
    if (digits.front() == '+') digits.remove_prefix(1);
    double number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Out of range: the runtime's number is an infinity (or a zero), both give 0 here.
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return toWhole(number);
}

int StorageText::toWhole(const engine::Value& value) {
    switch (value.kind()) {
        case engine::Value::Kind::Bool:
            return value.asBool() ? 1 : 0;
        case engine::Value::Kind::Int:
            // Keeps the low 32 bits, the same wrap as for doubles.
            return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.asInt())));
        case engine::Value::Kind::Double:
            return toWhole(value.asDouble());
        case engine::Value::Kind::Text:
            return toWhole(std::string_view(value.asText()));
        case engine::Value::Kind::List:
            // A list counts through its joined text: [7] gives 7, while [1, 2] gives "1,2", which
            // is no number, so 0.
            return toWhole(std::string_view(elementText(value)));
        default:
            return 0;
    }
}

#include "engine/io/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the value straight from the parser's events, so depth is checked as
// the text is read and no intermediate document is made.
class Builder : public nlohmann::json_sax<json> {
public:
    Value result;

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t i) override { return put(Value(static_cast<long long>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        // Values up to 9223372036854775807 stay Int; a larger one such as 18446744073709551615
        // becomes a Double and may lose its last digits.
        if (u <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return put(Value(static_cast<long long>(u)));
        return put(Value(static_cast<double>(u)));
    }
    // The upper bound is strict because 2^63 does not fit a signed 64-bit integer while -2^63
    // does, and a cast out of range is undefined. So 1e3 becomes Int 1000, while 0.5 and 1e19 stay
    // Double.
    bool number_float(number_float_t d, const string_t&) override {
        // "1.0" and "1e3" are whole numbers too.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return put(Value(static_cast<long long>(d)));
        return put(Value(d));
    }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::map()); }
    // The key waits here until its value arrives, which may be after a whole nested container has
    // been read.
    bool key(string_t& k) override {
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(ValueList{})); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // The containers still being filled, innermost last. keys_ has the same length: each entry is
    // the current key of the container at that level, and stays empty for a list.
    std::vector<Value> open_;
    std::vector<std::string> keys_;

    // Attaches a finished value to the innermost open container, or makes it the result when none
    // is open.
    bool put(Value v) {
        if (open_.empty()) {
            result = std::move(v);
        } else if (open_.back().isList()) {
            open_.back().asList().push_back(std::move(v));
        } else {
            // A repeated key: the later one wins, as in browsers.
            open_.back().asMap().insert_or_assign(keys_.back(), std::move(v));
        }
        return true;
    }
    bool open(Value container) {
        // The check comes before the push, so 512 nested containers are accepted and the 513th is
        // refused.
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) return false;
        open_.push_back(std::move(container));
        keys_.emplace_back();
        return true;
    }
    // The container is popped before put(), so that it lands in its parent. In {"a":[1,2]} the
    // list collects 1 and 2, is popped here, and is stored under "a" in the map now on top.
    bool close() {
        Value done = std::move(open_.back());
        open_.pop_back();
        keys_.pop_back();
        return put(std::move(done));
    }
};

json toDocument(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.asBool();
        case Value::Kind::Int:
            return v.asInt();
        case Value::Kind::Double: {
            double d = v.asDouble();
            if (!std::isfinite(d)) return nullptr;
            // Below 2^53 a whole double converts to an integer exactly, so 2.0 is written as 2 and
            // -0.0 as 0. Larger ones stay doubles.
            if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) return static_cast<std::int64_t>(d);
            return d;
        }
        case Value::Kind::Text:
            return v.asText();
        case Value::Kind::List: {
            json a = json::array();
            for (const auto& item : v.asList()) a.push_back(toDocument(item));
            return a;
        }
        case Value::Kind::Map: {
            json o = json::object();
            for (const auto& [key, item] : v.asMap()) o[key] = toDocument(item);
            return o;
        }
        case Value::Kind::Bytes: {
            json a = json::array();
            for (auto b : v.asBytes()) a.push_back(b);
            return a;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Value> parseJson(std::string_view text) {
    Builder builder;
    // Syntax errors arrive as a false result through parse_error(); this catches what may still be
    // thrown on the way, such as a failed allocation.
    try {
        if (!json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A member is not moved implicitly on return, so without std::move the whole tree would be
    // copied.
    return std::move(builder.result);
}

std::string toJson(const Value& value) {
    // An indent of -1 gives one line. The library's default handler would throw on invalid UTF-8,
    // which replace avoids.
    return toDocument(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine

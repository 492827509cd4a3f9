/*
 * Checks the conversion between JSON text and Value in both directions. parseJson returns an
 * optional, so bad text is seen as an empty result rather than an exception, and toJson is
 * compared with exact text and then parsed back. The tests also fix what happens to values that
 * JSON has no form for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/Json.h"

using namespace engine;

TEST(Json, ParsesNumbersAsIntWhenWhole) {
    struct Case {
        const char* text;
        Value expected;
    };
    // Whole numbers become ints however they are spelled, so "1e3" is 1000. 9223372036854775807 is
    // the largest long long and still fits; 18446744073709551615 and 1e300 are whole but too
    // large, so they stay doubles.
    const std::vector<Case> cases = {
        {"0", Value(0)},
        {"-12", Value(-12)},
        {"1.0", Value(1)},
        {"1e3", Value(1000)},
        {"1.5", Value(1.5)},
        {"-0.25", Value(-0.25)},
        {"9223372036854775807", Value(std::numeric_limits<long long>::max())},
        {"18446744073709551615", Value(18446744073709551615.0)},
        {"1e300", Value(1e300)},
    };
    for (const auto& c : cases) {
        auto v = parseJson(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.expected) << c.text;
    }
}

TEST(Json, ParsesStructures) {
    auto v = parseJson(R"({"a":[1,"x",null,true,{"b":{}}],"c":"\u00e9","a2":[]})");
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["a"], Value::list({1, "x", Value(), true, Value(ValueMap{{"b", Value::map()}})}));
    EXPECT_EQ((*v)["c"], Value("\xC3\xA9"));
    EXPECT_TRUE(v->find("a2")->isList());
    EXPECT_TRUE(v->find("a2")->asList().empty());
    // When a key is repeated, the last value wins.
    EXPECT_EQ(*parseJson(R"({"k":1,"k":2})"), Value(ValueMap{{"k", 2}}));
}

TEST(Json, FailuresAreReported) {
    // The 1000 nested arrays are balanced and valid JSON, so it is their depth that gets them
    // refused. The last entry gives its length explicitly to keep the NUL inside the text.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "{",
        "[1,2",
        "{\"a\":}",
        "nul",
        "tru",
        "[1,]",
        "{'a':1}",
        "1 2",
        "\"unterminated",
        "<html>not json</html>",
        std::string(1000, '[') + std::string(1000, ']'),
        std::string("[1\0]", 4),
    };
    for (const auto& text : bad) EXPECT_FALSE(parseJson(text)) << text.substr(0, 40);
}

TEST(Json, WritesCompactTextThatParsesBack) {
    Value m = Value::map();
    m["i"] = 3;
    m["d"] = 2.5;
    m["whole"] = 2.0;
    m["n"] = Value();
    m["t"] = "quote \" and \\";
    m["l"] = Value::list({true, false});
    // Keys come out sorted rather than in the order they were added, and the double 2.0 is written
    // as 2.
    EXPECT_EQ(toJson(m), R"({"d":2.5,"i":3,"l":[true,false],"n":null,"t":"quote \" and \\","whole":2})");
    EXPECT_EQ(*parseJson(toJson(m)), (Value(ValueMap{{"d", 2.5},
                                                     {"i", 3},
                                                     {"l", Value::list({true, false})},
                                                     {"n", Value()},
                                                     {"t", "quote \" and \\"},
                                                     {"whole", 2}})));
}

// None of these values survives a round trip: NaN and infinity turn into null, and bytes turn into
// a list of numbers.
TEST(Json, WritesValuesJsonCannotHold) {
    EXPECT_EQ(toJson(Value(std::nan(""))), "null");
    EXPECT_EQ(toJson(Value(std::numeric_limits<double>::infinity())), "null");
    EXPECT_EQ(toJson(Value(Bytes{1, 255})), "[1,255]");
    // Bad UTF-8 must not throw; the text still comes out as valid JSON.
    auto text =
        toJson(Value("a\xFF"
                     "b"));
    EXPECT_TRUE(parseJson(text)) << text;
}

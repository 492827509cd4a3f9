/*
 * Pins down how Value tells null from absent, converts loosely between kinds and compares; tests
 * build values directly and share no state.
 */
#include <gtest/gtest.h>

#include "engine/core/Value.h"

using namespace engine;

TEST(Value, NullIsDistinctFromAbsent) {
    Value m = Value::map();
    m["a"] = Value();
    EXPECT_TRUE(m.has("a"));
    EXPECT_TRUE(m.find("a")->isNull());
    EXPECT_FALSE(m.has("b"));
    EXPECT_EQ(m.find("b"), nullptr);
}

TEST(Value, LooseConversions) {
    struct Case {
        Value v;
        bool truth;
        std::int64_t i;
        std::string text;
    };
    // Text that is no number is true yet converts to 0, 2.5 is cut to 2, and a list gives 0 as an
    // integer but joins its items with commas as text.
    const std::vector<Case> cases = {
        {Value(), false, 0, "null"},
        {Value(0), false, 0, "0"},
        {Value(1), true, 1, "1"},
        {Value(2.5), true, 2, "2.5"},
        {Value(3.0), true, 3, "3"},
        {Value(""), false, 0, ""},
        {Value("12"), true, 12, "12"},
        {Value("abc"), true, 0, "abc"},
        {Value(true), true, 1, "true"},
        {Value::list({1, 2, Value("x")}), true, 0, "1,2,x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.toBool(), c.truth) << c.text;
        EXPECT_EQ(c.v.toInt(), c.i) << c.text;
        EXPECT_EQ(c.v.toText(), c.text);
    }
}

TEST(Value, EqualityIsByKindAndContent) {
    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(), Value(0));
    Value a = Value::map();
    a["k"] = Value::list({1, "two"});
    // The copy must own its nested list: the push into b below leaves a as it was, so the two stop
    // being equal.
    Value b = a;
    EXPECT_EQ(a, b);
    b["k"].asList().push_back(3);
    EXPECT_NE(a, b);
}

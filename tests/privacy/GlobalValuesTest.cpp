// Typing of global values by prefix, and the conversions that properties use.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "src/privacy/GlobalValues.h"
#include "src/privacy/PopupValue.h"

namespace {

using engine::Value;
// The expected result for text that is not a number, and an input that the "bol_" and "int_" rows
// must turn into false and 0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct TypingCase {
    const char* name;
    Value in;
    std::optional<Value> stored;  // nothing: not stored at all
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row, so it
// has to stay in the same namespace as TypingCase.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name << " <- " << c.in.toText(); }

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, StoresByPrefix) {
    const auto& c = GetParam();
    auto got = GlobalValues::toStored(c.name, c.in);
    // Has to be an ASSERT: past this point both sides hold a value or both are empty, which is
    // what makes the dereferences below valid.
    ASSERT_EQ(got.has_value(), c.stored.has_value());
    if (!got) return;
    // NaN compares unequal to itself, so the row "num_x" with "abc" could not pass through
    // EXPECT_EQ and is checked by isnan instead.
    if (c.stored->isDouble() && std::isnan(c.stored->asDouble())) {
        ASSERT_TRUE(got->isDouble());
        EXPECT_TRUE(std::isnan(got->asDouble()));
    } else {
        // The kind is compared apart from the value, so 1.9 under "int_x" has to come back as the
        // integer 1 and not merely as some number equal to 1.
        EXPECT_EQ(got->kind(), c.stored->kind());
        EXPECT_EQ(*got, *c.stored);
    }
}

// The "bol_" rows follow script truthiness: 0, NaN and empty text are false, but the texts "false"
// and "0" are not empty and so are true. The "int_" rows cut toward zero and then wrap to 32 bits:
// 4294967297 is 2^32 + 1 and gives 1, while 2147483648 is 2^31 and gives the lowest int. That int
// is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Typing,
    ::testing::Values(TypingCase{"bol_x", false, false}, TypingCase{"bol_x", 0, false},
                      TypingCase{"bol_x", kNaN, false}, TypingCase{"bol_x", "", false},
                      TypingCase{"bol_x", "false", true}, TypingCase{"bol_x", "0", true},
                      TypingCase{"bol_x", 2.5, true}, TypingCase{"bol_x", true, true},
                      TypingCase{"str_x", true, Value("true")}, TypingCase{"str_x", 18, Value("18")},
                      TypingCase{"str_x", 18.0, Value("18")}, TypingCase{"str_x", 1.5, Value("1.5")},
                      TypingCase{"str_x", "EU", Value("EU")}, TypingCase{"num_x", "12.5", 12.5},
                      TypingCase{"num_x", "0x10", 16.0}, TypingCase{"num_x", "", 0.0}, TypingCase{"num_x", "abc", kNaN},
                      TypingCase{"num_x", true, 1.0}, TypingCase{"num_x", false, 0.0}, TypingCase{"int_x", 1.9, 1},
                      TypingCase{"int_x", -1.9, -1}, TypingCase{"int_x", "0x10", 16}, TypingCase{"int_x", "7", 7},
                      TypingCase{"int_x", kNaN, 0}, TypingCase{"int_x", "abc", 0}, TypingCase{"int_x", 4294967297.0, 1},
                      TypingCase{"int_x", 2147483648.0, -2147483647 - 1}, TypingCase{"int_x", true, 1},
                      // Null, the text "null" and a missing value are stored as null whatever the prefix.
                      TypingCase{"int_x", Value(), Value()}, TypingCase{"str_x", "null", Value()},
                      TypingCase{"bol_x", Value(), Value()}, TypingCase{"num_x", "null", Value()},
                      // Other prefixes are not stored.
                      TypingCase{"agree", 1, std::nullopt}, TypingCase{"foo_x", 1, std::nullopt},
                      TypingCase{"intx_y", 1, std::nullopt},
                      // Names that could not be report keys or store keys as they stand.
                      TypingCase{"int_a&b", 1, std::nullopt}, TypingCase{"int_a b", 1, std::nullopt}));

// The prefix applies on reading too, so text "12" under an "int_" name reads as the integer 12. A
// name without a known prefix passes its value through, except that the text "null" still becomes
// null.
TEST(Typing, ReadingConvertsAgainAndNullTextReadsNull) {
    EXPECT_EQ(GlobalValues::toRead("int_a", Value("12")), Value(12));
    EXPECT_TRUE(GlobalValues::toRead("str_a", Value("null")).isNull());
    EXPECT_TRUE(GlobalValues::toRead("other", Value("null")).isNull());
    EXPECT_EQ(GlobalValues::toRead("other", Value(3)), Value(3));
}

TEST(Conversions, NumbersFromText) {
    EXPECT_EQ(PopupValue::parseNumber(" 42 "), 42.0);
    // Hex digits are read as one integer: 255 * 65536 + 151 * 256 + 21 = 16750357.
    EXPECT_EQ(PopupValue::parseNumber("0xFF9715"), 16750357.0);
    EXPECT_EQ(PopupValue::parseNumber("-3.5"), -3.5);
    EXPECT_EQ(PopupValue::parseNumber(".5"), 0.5);
    // Empty text counts as zero, while text with trailing letters is NaN as a whole; the leading
    // 12 of "12abc" is not salvaged.
    EXPECT_EQ(PopupValue::parseNumber(""), 0.0);
    EXPECT_TRUE(std::isnan(PopupValue::parseNumber("12abc")));
    EXPECT_TRUE(std::isnan(PopupValue::parseNumber("inf")));
    EXPECT_TRUE(std::isnan(PopupValue::parseNumber("0x")));
    // Overflow gives infinity rather than NaN, although the word "inf" itself is not accepted as a
    // number.
    EXPECT_TRUE(std::isinf(PopupValue::parseNumber("1e999")));
    // Script tokens are decimal only.
    EXPECT_TRUE(std::isnan(PopupValue::parseDecimal("0x10")));
    EXPECT_EQ(PopupValue::parseDecimal("1.9"), 1.9);
}

TEST(Conversions, PlainNames) {
    EXPECT_TRUE(PopupValue::isPlainName("BmpBgDark"));
    EXPECT_TRUE(PopupValue::isPlainName("Vec_Bg2"));
    for (const char* bad : {"", "../x", "a/b", "a.b", "a b", "http://x", "a\n"})
        EXPECT_FALSE(PopupValue::isPlainName(bad)) << bad;
    // Each character here is allowed, so the name is refused for its length alone.
    EXPECT_FALSE(PopupValue::isPlainName(std::string(65, 'a')));
}

}  // namespace

/*
 * Checks how addresses and form bodies are put together from separate values. A table feeds single
 * values to the encoder, and the other tests chain calls on one builder and compare the finished
 * text as a whole, so that escapes, separators and order are pinned together.
 */
#include "engine/net/UrlBuilder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EncodeCase {
    const char* value;
    const char* encoded;
};

class PercentEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncoding, EncodesEverythingButTheKeptCharacters) {
    EXPECT_EQ(UrlBuilder::encode(GetParam().value), GetParam().encoded);
}

// The encoder works byte by byte with uppercase hex digits, so the two-byte UTF-8 letter gives two
// escapes. A space must become %20, and a real plus must be escaped, because form decoders read a
// bare plus as a space.
INSTANTIATE_TEST_SUITE_P(Table, PercentEncoding,
                         ::testing::Values(EncodeCase{"&", "%26"}, EncodeCase{"#", "%23"}, EncodeCase{"=", "%3D"},
                                           EncodeCase{"\n", "%0A"}, EncodeCase{"\xC3\xA9", "%C3%A9"},
                                           EncodeCase{" ", "%20"}, EncodeCase{"+", "%2B"}, EncodeCase{"%", "%25"},
                                           EncodeCase{"/", "%2F"}, EncodeCase{"?", "%3F"}, EncodeCase{"-._~,", "-._~,"},
                                           EncodeCase{"AZaz09", "AZaz09"}, EncodeCase{"a1b2,c3d4", "a1b2,c3d4"},
                                           EncodeCase{"", ""}));

TEST(UrlBuilder, FirstValueGetsQuestionMarkLaterOnesAmpersand) {
    const std::string url = UrlBuilder("https://host/privacy.mobile.html")
                                .add("application_id", "air.com.quorvane.vayrelle")
                                .add("os", "AND")
                                .str();
    EXPECT_EQ(url, "https://host/privacy.mobile.html?application_id=air.com.quorvane.vayrelle&os=AND");
}

// The route already holds a question mark in the middle, so the first added value is joined with
// an ampersand. Raw text keeps its slash, while the added k&y turns into k%26y. An empty value
// still leaves its key and equals sign.
TEST(UrlBuilder, RouteTextIsKeptAndValuesFollowWithAmpersand) {
    const std::string url = UrlBuilder("https://tb/")
                                .raw("index.php?r=")
                                .raw("getAuth/index")
                                .add("key", "k&y")
                                .add("installed_games", "")
                                .add("age", "G")
                                .str();
    EXPECT_EQ(url, "https://tb/index.php?r=getAuth/index&key=k%26y&installed_games=&age=G");
}

// A question mark at the very end counts as an open query too, hence the ?& in the result.
TEST(UrlBuilder, QueryOpenedByTheCallerStartsWithAmpersand) {
    EXPECT_EQ(UrlBuilder("https://host/consent.php?").add("application_id", "a").add("os", "IOS").str(),
              "https://host/consent.php?&application_id=a&os=IOS");
}

TEST(UrlBuilder, FormBodyEncodesKeysAndValuesInOrder) {
    const FormFields fields{{"id_game", "101"}, {"device_id", "a b+c"}, {"creative_id", "7&8=9"}};
    EXPECT_EQ(UrlBuilder::encodeForm(fields), "id_game=101&device_id=a%20b%2Bc&creative_id=7%268%3D9");
}

}  // namespace
}  // namespace engine

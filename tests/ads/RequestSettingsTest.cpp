// What consent puts into every ad request: one treatment, the content rating carried from
// request to request, and the test devices.

#include "src/ads/AdMobAsV3.h"
#include "src/ads/AdRequestSettings.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Normal stands for none of the three flags being set.
enum class Treatment { UnderAge, ChildDirected, NonPersonalised, Normal };

struct TreatmentCase {
    const char* name;
    AdConsent consent;
    Treatment expected;
    // Compared whole with the text apply() returns, so a row also pins down which rule was used
    // when two rules give the same treatment.
    const char* log;
};

// The rows below pass these flags by position, in this order. The content rating keeps its
// default, as the treatment does not depend on it here.
AdConsent consent(bool coppaEU, bool coppa, bool coppaWR, bool iba, bool fundingChoice, bool skip) {
    AdConsent c;
    c.coppaEU = coppaEU;
    c.coppa = coppa;
    c.coppaWR = coppaWR;
    c.iba = iba;
    c.fundingChoice = fundingChoice;
    c.skipFundingChoice = skip;
    return c;
}

class Treatments : public ::testing::TestWithParam<TreatmentCase> {};

TEST_P(Treatments, ExactlyOneApplies) {
    const TreatmentCase& c = GetParam();
    // apply() needs a rating to carry along; this test does not look at what becomes of it.
    std::string rating = "T";
    AdMobRequestConfiguration config;
    config.tagForChildDirectedTreatment = true;  // left over from an earlier request
    AdMobRequest request;
    EXPECT_EQ(AdRequestSettings::apply(c.consent, rating, config, request), c.log);
    // Each flag is compared with the one expected treatment, so a flag that should be off fails as
    // surely as one that is missing. The child flag preset above must be cleared in six of the
    // seven rows.
    EXPECT_EQ(config.tagForUnderAgeOfConsent, c.expected == Treatment::UnderAge);
    EXPECT_EQ(config.tagForChildDirectedTreatment, c.expected == Treatment::ChildDirected);
    EXPECT_EQ(request.nonPersonalizedAds, c.expected == Treatment::NonPersonalised);
}

// The rows go down in order of precedence. The first sets coppaEU, coppa and coppaWR together and
// the first of them wins; the next two drop one flag each, so the following rule shows.
// RestOfWorldChild stays non-personalised although iba is on. With those flags off and iba off,
// ads are normal only if fundingChoice is on and not skipped; with iba on they are normal without
// it.
INSTANTIATE_TEST_SUITE_P(
    Consent, Treatments,
    ::testing::Values(TreatmentCase{"UnderAgeWinsOverChild", consent(true, true, true, true, false, false),
                                    Treatment::UnderAge, "tag for under age for consent ads served"},
                      TreatmentCase{"ChildDirected", consent(false, true, true, true, false, false),
                                    Treatment::ChildDirected, "child directed ads served for USA"},
                      TreatmentCase{"RestOfWorldChild", consent(false, false, true, true, true, false),
                                    Treatment::NonPersonalised, "NPA served for world"},
                      TreatmentCase{"NoIbaNoForm", consent(false, false, false, false, false, false),
                                    Treatment::NonPersonalised, "NPA Old Consent Setup"},
                      TreatmentCase{"NoIbaFormSkipped", consent(false, false, false, false, true, true),
                                    Treatment::NonPersonalised, "NPA Old Consent Setup"},
                      TreatmentCase{"NoIbaFormDecided", consent(false, false, false, false, true, false),
                                    Treatment::Normal, "normal ads served"},
                      TreatmentCase{"Iba", consent(false, false, false, true, false, false), Treatment::Normal,
                                    "normal ads served"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two lists run in parallel: `used` needs an entry for every request in `fromConsent`, because
// the test indexes it without a check.
struct RatingCase {
    const char* name;
    std::vector<std::string> fromConsent;  // one per request
    std::vector<MaxAdContentRating> used;
};

class Ratings : public ::testing::TestWithParam<RatingCase> {};

TEST_P(Ratings, ConsentRatingReplacesTheLastOneUsed) {
    const RatingCase& c = GetParam();
    // Lives outside the loop, while the consent, configuration and request are new each time. It
    // is therefore the only thing that can carry a rating from one request to the next.
    std::string last = "T";
    for (std::size_t i = 0; i < c.fromConsent.size(); ++i) {
        AdConsent consent;
        consent.contentRating = c.fromConsent[i];
        AdMobRequestConfiguration config;
        AdMobRequest request;
        AdRequestSettings::apply(consent, last, config, request);
        EXPECT_EQ(config.maxAdContentRating, c.used[i]) << "request " << i;
    }
}

using R = MaxAdContentRating;
// An empty consent rating reuses the last one: after "PG", "PG" the third request is still PG, and
// with nothing before it the starting "T" holds. An unknown rating is remembered as well, so "X"
// makes the empty request after it Unspecified instead of falling back to T.
INSTANTIATE_TEST_SUITE_P(Consent, Ratings,
                         ::testing::Values(RatingCase{"NoneGivesTeen", {"", ""}, {R::T, R::T}},
                                           RatingCase{"PgEveryTime", {"PG", "PG", ""}, {R::PG, R::PG, R::PG}},
                                           RatingCase{"GAndMa", {"G", "MA"}, {R::G, R::MA}},
                                           RatingCase{
                                               "UnknownIsUnspecified", {"X", ""}, {R::Unspecified, R::Unspecified}}),
                         [](const auto& info) { return std::string(info.param.name); });

using Requests = AdsFixture;

TEST_F(Requests, EveryLoadAppliesTheConfigurationWithTheTestDevices) {
    startWithAds();
    // Interstitial and rewarded preloads: one configuration each.
    ASSERT_EQ(ads->configurations().size(), 2u);
    const auto& config = ads->configurations().back();
    EXPECT_EQ(config.maxAdContentRating, MaxAdContentRating::T);
    // The comparison covers order as well as content, so moving an id in the settings fails here
    // too.
    EXPECT_EQ(config.testDeviceIds,
              (std::vector<std::string>{"B3D7F1A9C5E2064D8B1F3A7C9E5D2B60", "D4A2C6E8F0B1357A9C3E5D7F1A2B4C6E",
                                        "7d1f3b5a9e2c4068b1d3f5a7c9e0b2d4"}));
    // Start-up without an identifier leaves interest-based ads off and no consent form ran.
    ASSERT_EQ(ads->interstitial()->requests().size(), 1u);
    EXPECT_TRUE(ads->interstitial()->requests()[0].nonPersonalizedAds);
    // One line for each preload, matching the two configurations above.
    EXPECT_EQ(logCount("[AdMob] Content Rating : T"), 2);
}

}  // namespace

/*
 * Drives start-up from the closing of the privacy forms to a ready orchestrator and checks what is
 * settled on the way. hndFormsClosed() goes through the consent form or past it, then the
 * advertising identifier, then startApp(), which dispatches CONSENT_ACQUIRE before isInit() turns
 * true. With scripted services that answer at once, or with none, the whole chain finishes inside
 * that one call, so tests can look at the result directly afterwards. Global values therefore have
 * to be set before it; the getters tested first read them live.
 */
#include <optional>
#include <vector>

#include "src/shell/NetworkInfoState.h"
#include "tests/consent/ConsentFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using TA = TrackingAuthorisation;

// The identifier service answers at once with an identifier and the given flag.
std::shared_ptr<AdvertiserIdScripted> authorisedId(ConsentFixture& f, bool limitAdTracking) {
    auto a = std::make_shared<AdvertiserIdScripted>();
    a->status = TA::AUTHORISED;
    // Without an immediate answer hndFormsClosed() would return before start-up had finished, and
    // the isInit() assertions of the callers would fail.
    a->answerIdAtOnce = true;
    a->limitAdTracking = limitAdTracking;
    IAdvertiserId::install(a);
    return a;
}

// ---------------------------------------------------------------- getters

struct FlagCase {
    const char* name;
    Value stored;
    bool expected;
};

class ChildFlagGetters : public ConsentFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ChildFlagGetters, ReadNullAsFalseAndOtherwiseNonZero) {
    // One value goes under all six keys, so each getter has to follow the same rule.
    const Value v = GetParam().stored;
    start({{"int_coppa", v},
           {"int_coppa_eu", v},
           {"int_coppa_wr", v},
           {"int_fundingchoice", v},
           {"int_skip_fundingchoice", v},
           {"int_unique_id_analytics_allowed", v}});
    const auto& b = BootUp::instance();
    for (bool got : {b->isCoppa(), b->isCoppaEU(), b->isCoppaWR(), b->isFundingChoice(), b->isSkipFundingChoice(),
                     b->isUniqueIdAnalyticsAllowed()})
        EXPECT_EQ(got, GetParam().expected);
}

// Null and the text "null" both read as false, and 2 reads as true: the test is for non-zero, not
// for equality with 1.
INSTANTIATE_TEST_SUITE_P(Table, ChildFlagGetters,
                         ::testing::Values(FlagCase{"Null", Value(), false}, FlagCase{"Zero", Value(0), false},
                                           FlagCase{"One", Value(1), true}, FlagCase{"Two", Value(2), true},
                                           FlagCase{"NullText", Value("null"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, TextGettersKeepNullWhereTheyShould) {
    start({{"str_country", nullptr}, {"str_content_rating", nullptr}});
    const auto& b = BootUp::instance();
    // A missing region stays null and can be told from an empty one, checked further down, while a
    // missing rating turns into empty text and a missing int_agree into 0.
    EXPECT_EQ(b->approximativeRegion(), std::nullopt);
    EXPECT_EQ(b->getContentRating(), "");
    EXPECT_EQ(b->os(), std::nullopt);
    set("int_agree", nullptr);
    EXPECT_EQ(b->agree(), 0);
    set("str_country", "");
    set("str_content_rating", "G");
    set("int_agree", 1);
    EXPECT_EQ(b->approximativeRegion(), std::optional<std::string>(""));
    EXPECT_EQ(b->getContentRating(), "G");
    EXPECT_EQ(b->agree(), 1);
    // Fixed by startApp only.
    EXPECT_TRUE(b->isIBA());
    EXPECT_FALSE(b->isInit());
    // Still the initial empty text. After start-up without application services it is null
    // instead, so the two states differ.
    EXPECT_EQ(b->trackingId(), std::optional<std::string>(""));
    EXPECT_EQ(b->advertiserId(), std::nullopt);
}

// ---------------------------------------------------------------- interest-based ads

struct IbaCase {
    const char* name;
    Value iba;
    // When off, no service is installed, and the player is treated as having limited tracking.
    bool identifierService;  // off: no identifier, flag set
    bool limitAdTracking;
    bool isIBA;
    // The stored value is expected to change just where an int_iba of 1 is overruled by the limit.
    Value ibaAfter;
};

class InterestBasedAds : public ConsentFixture, public ::testing::WithParamInterface<IbaCase> {};

TEST_P(InterestBasedAds, FollowIntIbaAndTheLimitAdTrackingFlag) {
    const auto& c = GetParam();
    if (c.identifierService) authorisedId(*this, c.limitAdTracking);
    start({{"str_country", "US"}, {"int_iba", c.iba}});
    // Runs the whole start-up, which combines int_iba with the limit flag and keeps the result.
    BootUp::instance()->hndFormsClosed();
    const auto& b = BootUp::instance();
    ASSERT_TRUE(b->isInit());
    EXPECT_EQ(b->isIBA(), c.isIBA);
    EXPECT_EQ(get("int_iba"), c.ibaAfter);
    // Fixed once: a later change of int_iba does not reach it.
    set("int_iba", c.isIBA ? 0 : 1);
    EXPECT_EQ(b->isIBA(), c.isIBA);
}

// Interest-based ads need int_iba to be exactly 1 and tracking not limited. A 1 with the limit set
// gives false and is written back as 0. Null, 0 and 2 give false as well but are left as stored,
// so a 2 is still a 2 afterwards.
INSTANTIATE_TEST_SUITE_P(Table, InterestBasedAds,
                         ::testing::Values(IbaCase{"AllowedAndNotLimited", Value(1), true, false, true, Value(1)},
                                           IbaCase{"AllowedButLimited", Value(1), true, true, false, Value(0)},
                                           IbaCase{"NoIdentifierService", Value(1), false, false, false, Value(0)},
                                           IbaCase{"Absent", Value(), true, false, false, Value()},
                                           IbaCase{"Zero", Value(0), true, false, false, Value(0)},
                                           IbaCase{"OnlyOneCounts", Value(2), true, false, false, Value(2)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- publisher strings

struct StringsCase {
    const char* name;
    const char* country;
    ValueMap values;
    std::vector<bool> consent;
    std::vector<bool> interests;
};

class PublisherStrings : public ConsentFixture, public ::testing::WithParamInterface<StringsCase> {};

TEST_P(PublisherStrings, AreForcedForEuPlayersOfConsentAgeWithoutTheForm) {
    const auto& c = GetParam();
    auto services = installServices();
    // These decode to purposes 2 and 4 for consent and 3 and 4 for interests, which match none of
    // the forced results, so a row shows clearly which source was used.
    services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT] = "0101";
    services->defaults[AdvertConsent::KEY_PUBLISHER_LEGITIMATE_INTERESTS] = "0011";
    // Tracking is not limited, so the int_iba of a row decides by itself.
    authorisedId(*this, false);
    ValueMap values = c.values;
    values["str_country"] = c.country;
    // Keeps the form step out of the way even in the row where int_fundingchoice is 1.
    values["int_skip_fundingchoice"] = 1;
    start(values);
    BootUp::instance()->hndFormsClosed();
    ASSERT_TRUE(BootUp::instance()->isInit());
    EXPECT_EQ(AdvertConsent::instance()->publisherConsent(), c.consent);
    EXPECT_EQ(AdvertConsent::instance()->publisherLegitimateInterest(), c.interests);
    // The shared IAB TCF keys are left as they were.
    EXPECT_EQ(services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT], "0101");
}

const auto kAll = purposes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
// Decoded counterparts of the "0101" and "0011" stored by the test above; the two places have to
// change together.
const auto kDefaultsConsent = purposes({2, 4});
const auto kDefaultsInterests = purposes({3, 4});

// Forcing needs the EU, no child flag and int_fundingchoice at 0 or null. With int_iba 1 the
// result is consent for purpose 1 and legitimate interest for all ten; with int_iba 0 or null both
// lists are empty. If one of the conditions fails, the decoded defaults stay in force.
INSTANTIATE_TEST_SUITE_P(
    Table, PublisherStrings,
    ::testing::Values(
        StringsCase{"EuIbaFundingZero", "EU", {{"int_iba", 1}, {"int_fundingchoice", 0}}, purposes({1}), kAll},
        StringsCase{"EuIbaFundingNull", "EU", {{"int_iba", 1}}, purposes({1}), kAll},
        StringsCase{"EuNpa", "EU", {{"int_iba", 0}, {"int_fundingchoice", 0}}, purposes({}), purposes({})},
        StringsCase{"EuIbaNull", "EU", {{"int_fundingchoice", 0}}, purposes({}), purposes({})},
        StringsCase{
            "EuWithTheForm", "EU", {{"int_iba", 1}, {"int_fundingchoice", 1}}, kDefaultsConsent, kDefaultsInterests},
        StringsCase{
            "OutsideEu", "US", {{"int_iba", 1}, {"int_fundingchoice", 0}}, kDefaultsConsent, kDefaultsInterests},
        StringsCase{"EuChild",
                    "EU",
                    {{"int_iba", 1}, {"int_fundingchoice", 0}, {"int_coppa_wr", 1}},
                    kDefaultsConsent,
                    kDefaultsInterests}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- CONSENT_ACQUIRE

TEST_F(ConsentFixture, ConsentAcquireListenersRunInOrderBeforeIsInit) {
    start({{"str_country", "US"}});
    const auto& b = BootUp::instance();
    struct Seen {
        std::string who;
        bool isInit;
        bool network;
    };
    std::vector<Seen> seen;
    auto listener = [&](const char* who) {
        // Records the orchestrator's state at the moment of the call, since isInit() has already
        // changed by the time hndFormsClosed() returns.
        return [&seen, &b, who](engine::Event&) { seen.push_back({who, b->isInit(), b->networkState != nullptr}); };
    };
    b->addEventListener(BootUp::CONSENT_ACQUIRE, listener("ads"));
    b->addEventListener(BootUp::CONSENT_ACQUIRE, listener("push"));
    b->hndFormsClosed();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].who, "ads");
    EXPECT_EQ(seen[1].who, "push");
    for (const auto& s : seen) {
        // Listeners can rely on networkState being there, but not on isInit(), which turns true
        // after they have run.
        EXPECT_FALSE(s.isInit);
        EXPECT_TRUE(s.network);
    }
    EXPECT_TRUE(b->isInit());
    // Dispatched once: a late listener is never called.
    b->addEventListener(BootUp::CONSENT_ACQUIRE, listener("late"));
    // Neither way into start-up dispatches the event again, so code that registers too late has to
    // look at isInit() instead.
    b->hndFormsClosed();
    b->startApp();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ConsentFixture, ARepeatedFormsClosedChangesNothingAfterTheIdentifierStep) {
    start({{"str_country", "US"}});
    const auto& b = BootUp::instance();
    int acquired = 0;
    b->addEventListener(BootUp::CONSENT_ACQUIRE, [&](engine::Event&) { ++acquired; });
    b->hndFormsClosed();
    // The second call gets no further than the identifier request, which was already made: it logs
    // that and does not reach startApp() again.
    b->hndFormsClosed();
    EXPECT_EQ(acquired, 1);
    EXPECT_TRUE(logs().contains("[BootUp] ALREADY REQUESTED IFDA, WAIT MORE"));
    int started = 0;
    for (const auto& line : logs().lines()) started += line == "[BootUp] startApp() called";
    EXPECT_EQ(started, 1);
}

TEST_F(ConsentFixture, TheFormAtStartUpHoldsStartAppUntilDismissed) {
    auto form = installForm();
    // Equals the status that start-up asks for, so the form is shown. With another status the step
    // would complete at once and there would be nothing to hold.
    form->status = 2;
    start({{"str_country", "EU"}, {"int_fundingchoice", 1}, {"int_skip_fundingchoice", 0}});
    set("int_agree", nullptr);
    const auto& b = BootUp::instance();
    b->hndFormsClosed();
    ASSERT_TRUE(form->formShown());
    // Start-up is suspended here; dismissing the form completes the step, continues to startApp()
    // and sets int_agree to 1.
    EXPECT_FALSE(b->isInit());
    EXPECT_EQ(b->agree(), 0);
    ASSERT_TRUE(form->dismiss());
    EXPECT_TRUE(b->isInit());
    EXPECT_EQ(b->agree(), 1);
}

TEST_F(ConsentFixture, SkippedFormGoesStraightToTheIdentifier) {
    auto form = installForm();
    start({{"str_country", "EU"}, {"int_fundingchoice", 1}, {"int_skip_fundingchoice", 1}});
    BootUp::instance()->hndFormsClosed();
    // The form service is not even asked for an update, so skipping avoids the request and not
    // just the display.
    EXPECT_TRUE(form->updates.empty());
    EXPECT_TRUE(BootUp::instance()->isInit());
    EXPECT_TRUE(logs().contains("[BootUp] skip_fundingchoice"));
}

TEST_F(ConsentFixture, TrackingIdComesFromTheApplicationServices) {
    auto services = installServices();
    services->uniqueId = "device-42";
    start({{"str_country", "US"}});
    BootUp::instance()->hndFormsClosed();
    EXPECT_EQ(BootUp::instance()->trackingId(), std::optional<std::string>("device-42"));
    // The identifier is also handed to the consent instance, from where other clients can read it.
    EXPECT_EQ(AdvertConsent::instance()->getTrackingId(), std::optional<std::string>("device-42"));
    EXPECT_TRUE(services->sharedDefaults);
    // No consent string was stored in the defaults, so the key is logged with null.
    EXPECT_TRUE(logs().contains("[[[[[[[[[[=========== TFC [IABTCF_PublisherConsent]= null"));
}

TEST_F(ConsentFixture, ADesktopRunHasNoIdentifiersAndNoTcfLines) {
    start({{"str_country", "US"}, {"int_iba", 1}});
    BootUp::instance()->hndFormsClosed();
    EXPECT_EQ(BootUp::instance()->trackingId(), std::nullopt);
    EXPECT_EQ(BootUp::instance()->advertiserId(), std::nullopt);
    // int_iba is 1, yet without an identifier service interest-based ads are turned off.
    EXPECT_FALSE(BootUp::instance()->isIBA());
    EXPECT_FALSE(logs().contains("TFC BEFORE"));
}

// ---------------------------------------------------------------- installed-games scan

struct ScanCase {
    const char* name;
    const char* os;
    ValueMap values;
    bool asked;
};

class InstalledGamesScan : public ConsentFixture, public ::testing::WithParamInterface<ScanCase> {};

// The log line stands in as evidence that the scan was requested; what the scan finds is not
// looked at.
TEST_P(InstalledGamesScan, IsAskedUnlessOnIos) {
    ValueMap values = GetParam().values;
    values["str_os"] = GetParam().os;
    values["str_country"] = "US";
    start(values);
    BootUp::instance()->hndFormsClosed();
    EXPECT_EQ(logs().contains("[TALLYBROOK] scanInstalledGames appIds : "), GetParam().asked);
}

// Just the operating system decides: "AND" is asked even with no ids or keys, while "IOS" is not
// asked although both are given.
INSTANTIATE_TEST_SUITE_P(
    Table, InstalledGamesScan,
    ::testing::Values(ScanCase{"Linux", "LNX", {{"str_app_ids", "a,b"}, {"str_keys", "k1,k2"}}, true},
                      ScanCase{"AndroidWithoutValues", "AND", {}, true},
                      ScanCase{"Ios", "IOS", {{"str_app_ids", "a,b"}, {"str_keys", "k1,k2"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, AbsentScanValuesArePassedAsNull) {
    // str_keys is left out, so it has to arrive as null and not as empty text.
    start({{"str_os", "LNX"}, {"str_app_ids", "a"}});
    BootUp::instance()->hndFormsClosed();
    EXPECT_TRUE(logs().contains("[TALLYBROOK] scanInstalledGames appKeys : null"));
}

}  // namespace

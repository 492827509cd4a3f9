/*
 * Checks how stored consent strings, region and child flags turn into answers about what ads may
 * do, and how the consent-form step reports its end. Most tests keep one order: script the
 * extensions and fill their shared defaults, call start() with the global values, call init(),
 * then query the instance or call loadConsent(). The defaults must be in place before init(),
 * which reads them; a later change takes effect once a form step ends without a failure. The
 * single tests separate what is fixed at construction from what is read live.
 */
#include <optional>
#include <stdexcept>

#include "tests/consent/ConsentFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;

// ---------------------------------------------------------------- decoding

struct DecodeCase {
    const char* name;
    // Null stands for no stored string at all and is expected to decode like an empty one, to ten
    // false entries.
    std::optional<std::string> text;
    std::vector<bool> expected;
};

class PurposeDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The character at position n decides purpose n, and just '1' counts, so "2x1y" gives purpose 3
// alone. Short text is filled up with false to ten entries. Text past the tenth character is
// ignored: in "00000000011111" nine zeros come first, the next '1' sets purpose 10 and the last
// four set nothing.
TEST_P(PurposeDecoding, GivesTenEntriesFromTheLeadingCharacters) {
    EXPECT_EQ(AdvertConsent::decodePurposes(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PurposeDecoding,
    ::testing::Values(DecodeCase{"FourChars", "1101", purposes({1, 2, 4})},
                      DecodeCase{"Missing", std::nullopt, purposes({})}, DecodeCase{"Empty", "", purposes({})},
                      DecodeCase{"LongerThanTen", "00000000011111", purposes({10})},
                      DecodeCase{"OnlyOneCounts", "2x1y", purposes({3})},
                      DecodeCase{"AllTen", "1111111111", purposes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- decisions

struct DecisionCase {
    const char* name;
    std::optional<std::string> country;
    ValueMap flags;  // child flags and int_unique_id_analytics_allowed
    std::optional<std::string> publisherConsent;
    std::optional<std::string> legitimateInterests;
    // Expected answers, in the order of the checks in the test. Basic ads have no column because
    // they are expected in each row.
    bool storage, create, select, measure;
};

class Decisions : public ConsentFixture, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(Decisions, FollowRegionChildFlagsAndTheSharedDefaults) {
    const auto& c = GetParam();
    auto services = installServices();
    if (c.publisherConsent) services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT] = *c.publisherConsent;
    if (c.legitimateInterests)
        services->defaults[AdvertConsent::KEY_PUBLISHER_LEGITIMATE_INTERESTS] = *c.legitimateInterests;
    ValueMap values = c.flags;
    values["str_country"] = c.country ? Value(*c.country) : Value();
    start(values);
    AdvertConsent::init();
    const auto& ac = AdvertConsent::instance();
    EXPECT_EQ(ac->storageSupported(), c.storage);
    EXPECT_EQ(ac->createPersonalisedAdsSupported(), c.create);
    EXPECT_EQ(ac->selectPersonalisedAdsSupported(), c.select);
    EXPECT_EQ(ac->measureAdPerformanceSupported(), c.measure);
    EXPECT_TRUE(ac->basicAdsSupported());
}

// In the EU, storage needs purpose 1 from either string. The other answers need storage plus a
// purpose from the legitimate interests: 3 to create, 4 to select, 7 to measure. Consent "1" with
// interests "1101" gives storage and select, as 3 and 7 are missing; consent for all ten with
// interests "1" gives storage alone. A child in the EU loses all four and a child elsewhere loses
// measurement, but int_unique_id_analytics_allowed brings measurement back in both cases, even
// without storage.
INSTANTIATE_TEST_SUITE_P(
    Table, Decisions,
    ::testing::Values(
        DecisionCase{"OutsideEuNoChild", "US", {}, std::nullopt, std::nullopt, true, true, true, true},
        DecisionCase{"RegionNullIsOutsideEu", std::nullopt, {}, std::nullopt, std::nullopt, true, true, true, true},
        DecisionCase{"OutsideEuChild", "US", {{"int_coppa", 1}}, std::nullopt, std::nullopt, true, true, true, false},
        DecisionCase{"OutsideEuChildUniqueId",
                     "US",
                     {{"int_coppa_wr", 1}, {"int_unique_id_analytics_allowed", 1}},
                     std::nullopt,
                     std::nullopt,
                     true,
                     true,
                     true,
                     true},
        DecisionCase{"EuConsentOnlyPurposeOne", "EU", {}, "1", "0", true, false, false, false},
        DecisionCase{"EuConsentOnlyPurposeOneUniqueId",
                     "EU",
                     {{"int_unique_id_analytics_allowed", 1}},
                     "1",
                     "0",
                     true,
                     false,
                     false,
                     true},
        DecisionCase{"EuStorageFromLegitimateInterest", "EU", {}, "0", "1111111111", true, true, true, true},
        DecisionCase{"EuPurposesThreeFourSeven", "EU", {}, "1", "0011001", true, true, true, true},
        DecisionCase{
            "EuOnlyLegitimateInterestForThreeFourSeven", "EU", {}, "1111111111", "1", true, false, false, false},
        DecisionCase{"EuNoStorageNoneOfThem", "EU", {}, std::nullopt, "0011001", false, false, false, false},
        DecisionCase{"EuPurposesOneTwoFour", "EU", {}, "1", "1101", true, false, true, false},
        DecisionCase{"EuChild", "EU", {{"int_coppa_eu", 1}}, "1", "1111111111", false, false, false, false},
        DecisionCase{"EuChildUniqueId",
                     "EU",
                     {{"int_coppa", 1}, {"int_unique_id_analytics_allowed", 1}},
                     "1",
                     "1111111111",
                     false,
                     false,
                     false,
                     true},
        DecisionCase{"EuChildFlagZeroIsNoChild", "EU", {{"int_coppa", 0}}, "1", "0001", true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, RegionAndChildFlagsAreFixedWhenMade) {
    start({{"str_country", "EU"}});
    AdvertConsent::init();
    set("str_country", "US");
    set("int_coppa", 1);
    AdvertConsent::init();  // a later call changes nothing
    const auto& ac = AdvertConsent::instance();
    // The answers still match the EU region and the missing child flag passed to start(), not the
    // values stored after the first init().
    EXPECT_TRUE(ac->gdprSupported());
    EXPECT_TRUE(ac->ageToConsent());
    EXPECT_FALSE(ac->allEnabled());
    EXPECT_FALSE(ac->storageSupported());  // no purposes without the defaults
}

TEST_F(ConsentFixture, MeasurementReadsTheUniqueIdFlagWhenAsked) {
    start({{"str_country", "EU"}, {"int_coppa", 1}});
    AdvertConsent::init();
    // An EU child is refused here and allowed two lines later with no new init(), because this
    // flag is looked up at the call, unlike the region and the child flags.
    EXPECT_FALSE(AdvertConsent::instance()->measureAdPerformanceSupported());
    set("int_unique_id_analytics_allowed", 1);
    EXPECT_TRUE(AdvertConsent::instance()->measureAdPerformanceSupported());
}

TEST_F(ConsentFixture, TheCrossPromotionClientAsksTheDecisions) {
    auto services = installServices();
    services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT] = "1";
    services->defaults[AdvertConsent::KEY_PUBLISHER_LEGITIMATE_INTERESTS] = "0001";
    start({{"str_country", "EU"}});
    // Answers false at this point, where AdvertConsent::instance() itself would throw.
    EXPECT_FALSE(TallyBrookConsent::storageSupported());  // nothing made yet: no consent
    AdvertConsent::init();
    AdvertConsent::instance()->setTrackingId("dev-7");
    EXPECT_TRUE(TallyBrookConsent::storageSupported());
    // Purpose 1 comes from the consent string and 4 from the interests "0001"; 3 and 7 are in
    // neither, hence the two refusals.
    EXPECT_FALSE(TallyBrookConsent::createPersonalisedAdsSupported());
    EXPECT_TRUE(TallyBrookConsent::selectPersonalisedAdsSupported());
    EXPECT_FALSE(TallyBrookConsent::measureAdPerformanceSupported());
    EXPECT_EQ(TallyBrookConsent::getTrackingId(), std::optional<std::string>("dev-7"));
}

// ---------------------------------------------------------------- the consent-form step

TEST_F(ConsentFixture, WithoutTheAdExtensionCompletedComesFromInit) {
    start({{"str_country", "US"}});
    // Listening has to start before init(): COMPLETED is dispatched while the instance is being
    // made, and a listener added afterwards would miss it.
    int* completed = countCompleted();
    AdvertConsent::init();
    EXPECT_EQ(*completed, 1);
    EXPECT_EQ(AdvertConsent::instance()->consentStatus(), -1);
    AdvertConsent::instance()->loadConsent();
    EXPECT_EQ(*completed, 2);
}

struct FormCase {
    const char* name;
    int asked;          // 2 at start-up, 3 from the consent button
    int serviceStatus;  // what the service reports once the form is loaded
    bool updateFails;
    bool available;
    bool loadFails;
    bool shown;
    bool rereadsDefaults;
};

class FormStep : public ConsentFixture, public ::testing::WithParamInterface<FormCase> {};

// However the step ends, COMPLETED must come exactly once: none would leave a caller waiting for
// it, and a second would run its next step twice.
TEST_P(FormStep, ShowsTheFormOnlyAtTheAskedStatusAndEndsInOneCompleted) {
    const auto& c = GetParam();
    auto services = installServices();
    // init() reads this "0", and a "1" replaces it later, so the two readings can be told apart:
    // purposes({}) before, purposes({1}) after.
    services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT] = "0";
    auto form = installForm();
    form->status = c.serviceStatus;
    form->updateFails = c.updateFails;
    form->formAvailable = c.available;
    form->formLoadFails = c.loadFails;
    start({{"str_country", "EU"}});
    int* completed = countCompleted();
    AdvertConsent::init();
    EXPECT_EQ(*completed, 0);  // the extension is there: no COMPLETED from construction
    services->defaults[AdvertConsent::KEY_PUBLISHER_CONSENT] = "1";  // what the form leaves

    AdvertConsent::instance()->loadConsent(c.asked);
    EXPECT_EQ(form->formShown(), c.shown);
    if (c.shown) {
        // An open form holds COMPLETED back until it is dismissed. int_agree is cleared next, so
        // that the 1 found afterwards must come from the dismissal and not from start().
        EXPECT_EQ(*completed, 0);
        set("int_agree", nullptr);
        ASSERT_TRUE(form->dismiss());
        EXPECT_EQ(get("int_agree"), Value(1));
    }
    EXPECT_EQ(*completed, 1);
    EXPECT_EQ(AdvertConsent::instance()->publisherConsent() == purposes({1}), c.rereadsDefaults);
}

// The form shows where asked and reported status agree, 2 with 2 or 3 with 3. A mismatch or an
// unavailable form still counts as a normal end, so the defaults are read again; a failed update
// or a failed load keeps the old purposes.
INSTANTIATE_TEST_SUITE_P(Table, FormStep,
                         ::testing::Values(FormCase{"StartUpAtTwo", 2, 2, false, true, false, true, true},
                                           FormCase{"StartUpAtThree", 2, 3, false, true, false, false, true},
                                           FormCase{"ButtonAtThree", 3, 3, false, true, false, true, true},
                                           FormCase{"ButtonAtTwo", 3, 2, false, true, false, false, true},
                                           FormCase{"UpdateFails", 2, 2, true, true, false, false, false},
                                           FormCase{"NoFormAvailable", 2, 2, false, false, false, false, true},
                                           FormCase{"LoadFails", 2, 2, false, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, UpdateFailureIsLoggedWithItsIdAndMessage) {
    auto form = installForm();
    form->updateFails = true;
    // The update is requested outside the EU too, so the failure is reached with this region.
    start({{"str_country", "US"}});
    AdvertConsent::init();
    AdvertConsent::instance()->loadConsent();
    EXPECT_TRUE(logs().contains("[AdvertConsent] ERROR: [7] update failed"));
}

struct TagCase {
    const char* name;
    const char* country;
    ValueMap flags;
    bool tagged;
};

class UnderAgeTag : public ConsentFixture, public ::testing::WithParamInterface<TagCase> {};

TEST_P(UnderAgeTag, IsSetForEuChildrenOnly) {
    auto form = installForm();
    ValueMap values = GetParam().flags;
    values["str_country"] = GetParam().country;
    start(values);
    AdvertConsent::init();
    AdvertConsent::instance()->loadConsent();
    // Stops the test if no request was made, since the next line indexes the first one.
    ASSERT_EQ(form->updates.size(), 1u);
    EXPECT_EQ(form->updates[0].tagForUnderAgeOfConsent, GetParam().tagged);
}

INSTANTIATE_TEST_SUITE_P(Table, UnderAgeTag,
                         ::testing::Values(TagCase{"EuChild", "EU", {{"int_coppa_eu", 1}}, true},
                                           TagCase{"EuNoChild", "EU", {}, false},
                                           TagCase{"OutsideEuChild", "US", {{"int_coppa", 1}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, AnswersAfterAResetReachNobody) {
    auto form = installForm();
    form->deferAnswers = true;
    start({{"str_country", "US"}});
    AdvertConsent::init();
    AdvertConsent::instance()->loadConsent();
    AdvertConsent::resetForTests();
    // Registered after the reset, so the counter is listening when the late answers arrive and
    // would see a COMPLETED caused by them.
    int* completed = countCompleted();
    form->answerPending();
    EXPECT_EQ(*completed, 0);
}

// ---------------------------------------------------------------- singletons

TEST_F(ConsentFixture, SingletonsRefuseMisuseWithTheirMessages) {
    // Returns the text of a std::logic_error, or "no error" if nothing is thrown, which then fails
    // the comparison. Exceptions of other types pass through and fail the test.
    auto message = [](auto fn) {
        try {
            fn();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // This test must not call start(), which makes the orchestrator: BootUp::instance() would then
    // answer instead of throwing.
    EXPECT_EQ(message([] { BootUp::instance(); }), "Call init method first");
    EXPECT_EQ(message([] { AdvertConsent::instance(); }), "Call init method first");
    EXPECT_EQ(message([] { AdId::instance(); }), "Call init method first");
    EXPECT_EQ(message([] { BootUp b; }), "Instantiate with init() first");
    EXPECT_EQ(message([] { AdvertConsent a; }), "Instantiate with init() first");
    EXPECT_EQ(message([] { AdId a; }), "Instantiate with init() first");
}

TEST_F(ConsentFixture, InitAnswersTheOneOrchestratorAndLogsEachCall) {
    auto first = BootUp::init();
    auto second = BootUp::init();
    EXPECT_EQ(first, second);
    EXPECT_EQ(BootUp::instance(), first);
    int made = 0, answered = 0;
    // Whole lines are compared. The first init() accounts for the one making line, the second
    // init() and instance() for the two answering lines.
    for (const auto& line : logs().lines()) {
        made += line == "BootUp class";
        answered += line == "BootUp instance already created";
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(answered, 2);
}

}  // namespace

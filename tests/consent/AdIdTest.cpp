/*
 * Checks how the advertising identifier step ends: in one received event, with or without an
 * identifier, and with a flag. Each test scripts an advertiser id service, starts the fixture with
 * configuration values, begins counting events and only then calls AdId::init() and loadIDFA().
 * That order matters, since an outcome can arrive inside loadIDFA() and a later listener would
 * miss it. One table covers the answers given at once and another the waits without a limit; the
 * single tests cover the five-second limit, repeated calls and an open prompt.
 */
#include <optional>

#include "tests/consent/ConsentFixture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using TA = TrackingAuthorisation;

// Has to equal the identifier the scripted service delivers, as the tests compare AdId's id() with
// it.
const std::string kId = "00000000-aaaa-bbbb-cccc-000000000001";

// One row of the decision table: the fields down to limitAdTracking are what the service and the
// configuration say, the last three are what must come of it.
struct OutcomeCase {
    const char* name;
    bool supported;
    const char* os;
    TA status;
    ValueMap values;
    // What the player answers if asked; nullopt in the rows whose status is already decided or
    // that have no extension.
    std::optional<TA> promptAnswer;
    bool limitAdTracking;  // what the identifier event says
    int prompts;
    // Separate from the flag below: the Restricted row gets an identifier and still expects the
    // flag to be true.
    bool gotId;
    // What trackingEnabled() must return. It is false only in the rows where an identifier comes
    // with limitAdTracking false; a missing identifier or a limited one gives true.
    bool flag;
};

class Outcomes : public ConsentFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, EndInOneIdfaReceivedWithTheIdentifierAndFlag) {
    const auto& c = GetParam();
    auto service = installAdvertiserId();
    service->supported = c.supported;
    service->status = c.status;
    service->promptAnswer = c.promptAnswer;
    // The identifier arrives inside loadIDFA(), so every row is finished when that call returns
    // and the clock need not move.
    service->answerIdAtOnce = true;
    service->limitAdTracking = c.limitAdTracking;
    // The parameter is shared and const, so the row's values are copied before the system is added
    // to them.
    ValueMap values = c.values;
    values["str_os"] = c.os;
    start(values);
    int* received = countIdfa();
    AdId::init();
    AdId::instance()->loadIDFA();
    // Holds for the rows without an identifier too: giving up must be announced just like success,
    // and only once.
    EXPECT_EQ(*received, 1);
    EXPECT_EQ(service->prompts, c.prompts);
    EXPECT_EQ(AdId::instance()->id(), c.gotId ? std::optional<std::string>(kId) : std::nullopt);
    EXPECT_EQ(AdId::instance()->trackingEnabled(), c.flag);
}

// The prompt opens only for an undecided status on "IOS" with one of the two skip values at 1, and
// with int_coppa set it also needs int_ask_idfa. The undecided rows that must not prompt still
// carry the answer AUTHORISED, so a wrong prompt would show in the identifier as well as in the
// count. After a prompt, AUTHORISED and RESTRICTED lead to an identifier, while DENIED and a still
// undecided answer end without one.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(OutcomeCase{"NoExtension", false, "LNX", TA::AUTHORISED, {}, std::nullopt, false, 0, false, true},
                      OutcomeCase{"NotDeterminedOffIos",
                                  true,
                                  "AND",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 1}},
                                  TA::AUTHORISED,
                                  false,
                                  0,
                                  false,
                                  true},
                      OutcomeCase{"IosChildWithoutAskIdfa",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 1}, {"int_coppa", 1}},
                                  TA::AUTHORISED,
                                  false,
                                  0,
                                  false,
                                  true},
                      OutcomeCase{"IosChildWithAskIdfa",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 1}, {"int_coppa", 1}, {"int_ask_idfa", 1}},
                                  TA::AUTHORISED,
                                  false,
                                  1,
                                  true,
                                  false},
                      OutcomeCase{"IosNoSkipValues",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 0}, {"int_skip_fundingchoice_idfa_form", 0}},
                                  TA::AUTHORISED,
                                  false,
                                  0,
                                  false,
                                  true},
                      OutcomeCase{"IosFormSkipAnsweredDenied",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice_idfa_form", 1}},
                                  TA::DENIED,
                                  false,
                                  1,
                                  false,
                                  true},
                      OutcomeCase{"IosAnsweredUndecided",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 1}},
                                  TA::NOT_DETERMINED,
                                  false,
                                  1,
                                  false,
                                  true},
                      OutcomeCase{"IosAnsweredRestricted",
                                  true,
                                  "IOS",
                                  TA::NOT_DETERMINED,
                                  {{"int_skip_fundingchoice", 1}},
                                  TA::RESTRICTED,
                                  true,
                                  1,
                                  true,
                                  true},
                      OutcomeCase{"Denied", true, "IOS", TA::DENIED, {}, std::nullopt, false, 0, false, true},
                      OutcomeCase{"Restricted", true, "AND", TA::RESTRICTED, {}, std::nullopt, true, 0, true, true},
                      OutcomeCase{"Authorised", true, "AND", TA::AUTHORISED, {}, std::nullopt, false, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, LoadIdfaRunsOnce) {
    auto service = installAdvertiserId();
    service->status = TA::AUTHORISED;
    service->answerIdAtOnce = true;
    start();
    int* received = countIdfa();
    AdId::init();
    // Both steps are repeated: a second init() must not add a second listener or request, and a
    // second loadIDFA() must do nothing.
    AdId::init();
    AdId::instance()->loadIDFA();
    AdId::instance()->loadIDFA();
    EXPECT_EQ(*received, 1);
    // The event count alone could hide a repeated request whose answer was ignored, so the
    // service's own count is checked too.
    EXPECT_EQ(service->idRequests, 1);
}

// ---------------------------------------------------------------- the bounded wait

TEST_F(ConsentFixture, AnAuthorisedIdentifierThatNeverComesEndsAfterFiveSeconds) {
    auto service = installAdvertiserId();
    // The service is left without answerIdAtOnce, so the request stays open and only the timer can
    // end the step.
    service->status = TA::AUTHORISED;
    start();
    int* received = countIdfa();
    AdId::init();
    AdId::instance()->loadIDFA();
    // One millisecond short of the limit nothing may have been sent; the single millisecond that
    // follows brings the clock to 5000 and must end the wait.
    advance(4999);
    EXPECT_EQ(*received, 0);
    EXPECT_TRUE(AdId::instance()->waiting());
    advance(1);
    EXPECT_EQ(*received, 1);
    EXPECT_EQ(AdId::instance()->id(), std::nullopt);
    // Giving up leaves the flag as in the other outcomes without an identifier, although the
    // status was AUTHORISED.
    EXPECT_TRUE(AdId::instance()->trackingEnabled());
    EXPECT_TRUE(logs().contains("[AdId] Timer triggered, IDFA is still NULL FORCE DISPATCH event"));
}

TEST_F(ConsentFixture, AnIdentifierBeforeTheBoundLeavesTheTimerSilent) {
    auto service = installAdvertiserId();
    service->status = TA::AUTHORISED;
    start();
    int* received = countIdfa();
    AdId::init();
    AdId::instance()->loadIDFA();
    advance(2000);
    ASSERT_TRUE(service->deliverId());
    EXPECT_EQ(*received, 1);
    // 2000 and 3000 bring the clock to the 5000 ms at which the timer would have fired. A timer
    // still running would send a second event here.
    advance(3000);
    EXPECT_FALSE(AdId::instance()->waiting());
    EXPECT_EQ(*received, 1);
    EXPECT_EQ(AdId::instance()->id(), std::optional<std::string>(kId));
    EXPECT_FALSE(AdId::instance()->trackingEnabled());
}

// Both rows reach an identifier request by a way other than a status that was AUTHORISED from the
// start.
struct UnboundedCase {
    const char* name;
    TA status;
    std::optional<TA> promptAnswer;
};

class UnboundedWait : public ConsentFixture, public ::testing::WithParamInterface<UnboundedCase> {};

// Only an already authorised status is bounded; the other waits last until the service answers.
TEST_P(UnboundedWait, WaitsForTheService) {
    auto service = installAdvertiserId();
    service->status = GetParam().status;
    service->promptAnswer = GetParam().promptAnswer;
    // These values let the undecided row open its prompt; the restricted row asks for the
    // identifier without one.
    start({{"str_os", "IOS"}, {"int_skip_fundingchoice", 1}});
    int* received = countIdfa();
    AdId::init();
    AdId::instance()->loadIDFA();
    // Four times the limit of the bounded case, so a timer started by mistake would have ended the
    // step by now.
    advance(20000);
    EXPECT_EQ(*received, 0);
    // The identifier is still outstanding, yet this is false: waiting() stands for the timed wait
    // only.
    EXPECT_FALSE(AdId::instance()->waiting());
    // An answer this late is still taken and ends the step in the normal way.
    ASSERT_TRUE(service->deliverId());
    EXPECT_EQ(*received, 1);
}

// PromptAuthorised ends up with the same permission as the bounded case, but it was given during
// this run, and then no limit applies.
INSTANTIATE_TEST_SUITE_P(Table, UnboundedWait,
                         ::testing::Values(UnboundedCase{"Restricted", TA::RESTRICTED, std::nullopt},
                                           UnboundedCase{"PromptAuthorised", TA::NOT_DETERMINED, TA::AUTHORISED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFixture, AnOpenPromptHoldsTheStepUntilAnswered) {
    // No promptAnswer is set, so the prompt stays open until the test answers it by hand.
    auto service = installAdvertiserId();
    service->status = TA::NOT_DETERMINED;
    start({{"str_os", "IOS"}, {"int_skip_fundingchoice", 1}});
    int* received = countIdfa();
    AdId::init();
    AdId::instance()->loadIDFA();
    EXPECT_EQ(*received, 0);
    // A refusal needs no identifier request, so the event must follow from the answer itself,
    // without deliverId() or any time passing.
    ASSERT_TRUE(service->answerPrompt(TA::DENIED));
    EXPECT_EQ(*received, 1);
    EXPECT_TRUE(AdId::instance()->trackingEnabled());
}

}  // namespace

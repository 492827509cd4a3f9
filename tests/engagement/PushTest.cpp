/*
 * Checks how NPushNotification turns service support, network state, consent and authorisation
 * status into a registration, a permission request or nothing, and how it reacts to events that
 * arrive later. The fixture brings the game to its start screen, then ask() builds a push object
 * on the game's root and asks at once, so a test must set the scripted status before calling it.
 * Results are read from the counters and values in `push`, the captured log, the opened links and
 * the root's preloaderActive. `push` outlives the single push objects, so loops reset what they
 * compare.
 */
#include <gtest/gtest.h>

#include "engine/io/LocalStore.h"
#include "src/consent/BootUp.h"
#include "tests/engagement/EngagementFixture.h"

using Status = PushExtension::AuthorisationStatus;

// Adds one push object per test to the engagement fixture. The network is switched on only after
// the start screen is reached, so registrations counted in a test come from the object that the
// test makes.
class PushTest : public EngagementFixture {
protected:
    void SetUp() override {
        EngagementFixture::SetUp();
        // Offline through start-up, so the root's own push object stays out of these tests.
        engine::NetworkState::install(std::make_shared<engine::RecordingNetworkState>(false));
        toStartScreenPastGuard();
        // The network state installed above is changed in place rather than replaced, so code that
        // already holds it sees the change too. The cast relies on SetUp having installed a
        // RecordingNetworkState.
        std::static_pointer_cast<engine::RecordingNetworkState>(engine::NetworkState::current())->setReachable(true);
        // Start-up may leave this set. Clearing it lets a test read a later true as the work of
        // its own push object.
        game->root()->preloaderActive = false;
    }
    void TearDown() override {
        // The push object was built with the game's root, so it goes before the base fixture takes
        // the game down.
        pushObject.reset();
        engine::NetworkState::install(nullptr);
        EngagementFixture::TearDown();
    }
    // Push made with the root, consent allowing personalised ad selection or not.
    NPushNotification& ask(bool consent = true) {
        // The hook is static and outlives this call, so the lambda must copy the flag. Capturing
        // the parameter by reference would leave it dangling.
        NPushNotification::selectPersonalisedAdsSupported = [consent] { return consent; };
        // The new object is built before the assignment destroys the old one, so in a loop two
        // push objects exist for a moment.
        pushObject = std::make_unique<NPushNotification>(game->root());
        pushObject->askAuthorisation();
        return *pushObject;
    }
    bool preloader() const { return game->root()->preloaderActive.toBool(); }

    std::unique_ptr<NPushNotification> pushObject;
};

TEST_F(PushTest, ConstructionSetsUpTheService) {
    // The error is set before construction because the service is initialised in the constructor.
    // The checks below show that a failed initialisation is logged and the set-up values are still
    // handed over.
    push->coreError = "no context";
    const int before = push->coreInits;  // the root's own push object made at consent
    pushObject = std::make_unique<NPushNotification>(game->root());
    EXPECT_EQ(push->coreInits, before + 1);
    EXPECT_TRUE(logged("[NPushNotification] ERROR : no context")) << "logged; start-up goes on";
    ASSERT_TRUE(push->setUpWith.has_value());
    EXPECT_EQ(push->setUpWith->service, "FCM");
    EXPECT_FALSE(push->setUpWith->showNotificationsWhenActive);
    EXPECT_TRUE(push->setUpWith->requireUserConsent);
}

TEST_F(PushTest, NothingHappensWithoutServiceNetworkOrConsent) {
    // Each row takes away exactly one of the three conditions and leaves the other two in place,
    // so a row that registers points to the one check that failed to stop it. Only the missing
    // service has a log line of its own.
    const struct {
        const char* what;
        bool supported;
        bool online;
        bool consent;
        bool notSupportedLine;
    } cases[] = {
        {"no push service", false, true, true, true},
        {"offline", true, false, true, true},
        {"no personalised selection", true, true, false, false},
    };
    for (const auto& c : cases) {
        game->logs().clear();
        push->supported = c.supported;
        // Authorised is the status that leads straight to a registration, so a count of zero can
        // only mean that the request stopped earlier.
        push->status = Status::Authorised;
        // Emptying the optional separates "consent was not passed on" from "consent was passed on
        // as false", which a plain bool could not show.
        push->consent.reset();
        std::static_pointer_cast<engine::RecordingNetworkState>(engine::NetworkState::current())
            ->setReachable(c.online);
        game->root()->preloaderActive = false;
        ask(c.consent);
        EXPECT_EQ(logged("[NPushNotification] Firebase not supported"), c.notSupportedLine) << c.what;
        EXPECT_FALSE(push->consent.has_value()) << c.what;
        // This counter is not reset between rows, so zero here covers the earlier rows and
        // start-up as well.
        EXPECT_EQ(push->registrations, 0) << c.what;
        EXPECT_FALSE(preloader()) << c.what << ": preloaderActive untouched";
    }
}

TEST_F(PushTest, StatusDecidesPreloaderActiveAndWhatFollows) {
    // Only NotDetermined asks the system and only Authorised registers. Denied ends with
    // preloaderActive false, while Other leaves it true with neither a registration nor a request.
    const struct {
        Status status;
        bool preloaderAfter;
        int registrations;
        int authorisationRequests;
        const char* line;
    } cases[] = {
        {Status::Authorised, false, 1, 0, "[NPushNotification] authorized"},
        {Status::NotDetermined, true, 0, 1, "[NPushNotification] not determined"},
        {Status::Denied, false, 0, 0, "[NPushNotification] denied"},
        {Status::Other, true, 0, 0, "[NPushNotification] push : ephemeral"},
    };
    for (const auto& c : cases) {
        game->logs().clear();
        push->status = c.status;
        // The counters live in `push`, not in the push object, so without this reset the
        // Authorised row's registration would be counted again in the rows after it.
        push->registrations = push->authorisationRequests = 0;
        game->root()->preloaderActive = false;
        ask();
        const auto what = PushExtension::statusName(c.status);
        // An empty optional does not equal true, so this one comparison checks both that consent
        // was passed on and that it was granted.
        EXPECT_EQ(push->consent, true) << what;
        EXPECT_TRUE(logged("[NPushNotification] root Mc 1 : false")) << what;
        EXPECT_TRUE(logged(c.line)) << what;
        EXPECT_EQ(preloader(), c.preloaderAfter) << what;
        EXPECT_EQ(push->registrations, c.registrations) << what;
        EXPECT_EQ(push->authorisationRequests, c.authorisationRequests) << what;
    }
}

TEST_F(PushTest, SystemPromptAnswerArrivesAsAChange) {
    push->status = Status::NotDetermined;
    ask();
    EXPECT_TRUE(preloader()) << "held while the system prompt shows";
    // The answer comes through the status change alone, with no second ask(): the object keeps
    // listening after its first request.
    push->changeStatus(Status::Denied);
    EXPECT_FALSE(preloader());
    EXPECT_EQ(push->registrations, 0);
    // Allowed later in the system settings: registers then.
    push->changeStatus(Status::Authorised);
    EXPECT_EQ(push->registrations, 1);
    // The status is the same as before, yet the count goes from 1 to 2, so repeated authorisations
    // must not be filtered out as unchanged.
    push->changeStatus(Status::Authorised);
    EXPECT_EQ(push->registrations, 2) << "each authorisation registers again";
}

TEST_F(PushTest, RegistrationEventsClearPreloaderActive) {
    // REGISTER_STARTED is the one event that leaves preloaderActive set, since the outcome is
    // still to come. Success, a changed id, failure and error each clear it.
    const struct {
        const char* type;
        bool clears;
        const char* line;
    } cases[] = {
        {PushExtension::REGISTER_STARTED, false, "[NPushNotification] Registration started"},
        {PushExtension::REGISTER_SUCCESS, true, "[NPushNotification] Registration succeeded"},
        {PushExtension::CHANGED, true, "[NPushNotification] Registration id changed"},
        {PushExtension::REGISTER_FAILED, true, "[NPushNotification] Registration failed"},
        {PushExtension::ERROR, true, "[NPushNotification] Registration error: SERVICE_NOT_AVAILABLE"},
    };
    push->status = Status::Authorised;
    // One request before the loop is enough, as the same object receives all five events.
    ask();
    for (const auto& c : cases) {
        // Raised again for each row, because the row before may have cleared it and a second
        // clearing would go unseen.
        game->root()->preloaderActive = true;
        PushEvent event(c.type);
        // Every event carries this text, but only the ERROR row expects to find it in its log
        // line.
        event.data = "SERVICE_NOT_AVAILABLE";
        push->send(event);
        EXPECT_TRUE(logged(c.line)) << c.type;
        EXPECT_EQ(preloader(), !c.clears) << c.type;
    }
}

TEST_F(PushTest, ReceivedNotificationOpensOnlySafeMarketLinks) {
    const struct {
        const char* payload;
        const char* opened;  // nullptr: nothing opened
    } cases[] = {
        {R"({"market_url":"https://example.com/game"})", "https://example.com/game"},
        {R"({"market_url":"market://details?id=com.vayrelle.spa"})",
         "https://play.google.com/store/apps/details?id=com.vayrelle.spa"},
        {R"({"market_url":"file:///etc/passwd"})", nullptr},
        {R"j({"market_url":"javascript:alert(1)"})j", nullptr},
        {R"({"title":"hello"})", nullptr},
        {R"({"market_url":42})", nullptr},
        {"not json", nullptr},
        {"", nullptr},
    };
    push->status = Status::Authorised;
    ask();
    for (const auto& c : cases) {
        opener.clear();
        // The header line is the same for each payload, so a line left from the row before would
        // satisfy the check below.
        game->logs().clear();
        push->send(ScriptedPushExtension::notification(PushExtension::NOTIFICATION, c.payload));
        // Expected for each row, including the payloads that cannot be parsed: the notification is
        // logged whether or not a link comes out of it.
        EXPECT_TRUE(logged(std::string(50, '=') + " Notification Received " + std::string(50, '=') +
                           " : [notification] state=active startup=false"))
            << c.payload;
        EXPECT_TRUE(logged(std::string(234, '='))) << c.payload;
        if (c.opened) {
            // ASSERT rather than EXPECT, because the next line indexes the first element and must
            // not run on an empty list.
            ASSERT_EQ(opener.opened().size(), 1u) << c.payload;
            EXPECT_EQ(opener.opened()[0].url, c.opened);
        } else {
            EXPECT_TRUE(opener.opened().empty()) << c.payload;
        }
    }
}

TEST_F(PushTest, OtherNotificationsOnlyLog) {
    push->status = Status::Authorised;
    ask();
    // The payload holds a link that a plain NOTIFICATION would open. That nothing opens shows the
    // event type decides, not the payload.
    auto action = ScriptedPushExtension::notification(PushExtension::NOTIFICATION_ACTION,
                                                      R"({"market_url":"https://example.com"})");
    action.identifier = "open";
    push->send(action);
    auto group = ScriptedPushExtension::notification(PushExtension::GROUP_SELECTED, "");
    group.groupKey = "news";
    // The line break between the two objects must come out as a space in the log, so that a
    // payload cannot start a log line of its own.
    group.lastPayload = "{\"a\":1}\n{\"b\":2}";
    push->send(group);
    push->send(ScriptedPushExtension::notification(PushExtension::NOTIFICATION_SELECTED, "{}"));
    EXPECT_TRUE(opener.opened().empty());
    EXPECT_TRUE(logged(" Notification Action " + std::string(50, '=') +
                       " : [notificationAction] identifier=open state=active startup=false"));
    EXPECT_TRUE(logged(" : [groupSelected] groupKey=news state=active"));
    EXPECT_TRUE(logged("PAYLOAD: {\"a\":1} {\"b\":2}")) << "outside text kept on one log line";
    EXPECT_TRUE(logged(" Notification View "));
}

TEST_F(PushTest, StartUpHandsTheConsentDecisionToPushAuthorisation) {
    // Fresh starts with the permission already granted: start-up itself links push to the
    // advertising consent, which allows personalised selection outside the EU and refuses it
    // inside the EU without the publisher's purpose 4.
    for (const bool eu : {false, true}) {
        SCOPED_TRACE(eu ? "EU" : "outside the EU");
        push->status = Status::Authorised;
        push->registrations = 0;
        // Cleared so that the later check can pass only if start-up itself installs the hook, and
        // not because of one left by an earlier pass.
        NPushNotification::selectPersonalisedAdsSupported = nullptr;
        // Destroys the old game before the next is built. Assigning the new one directly would
        // have both alive during construction.
        game.reset();
        GameHarness::Options options;
        // The root is held back so that the stored consent can be written first. Start-up begins
        // with addRoot(), and a value written after that could come too late to be read.
        options.addRoot = false;
        game = std::make_unique<GameHarness>(options);
        if (eu) {
            auto consent = engine::LocalStore::getLocal("talEU");
            consent->data()["level"] = engine::Value(engine::ValueMap{{"int_agree", 1}, {"str_country", "EU"}});
        }
        game->addRoot();
        ASSERT_TRUE(game->toStartScreen());
        EXPECT_TRUE(logged("startFirebase consent acquired"));
        ASSERT_TRUE(NPushNotification::selectPersonalisedAdsSupported);
        // The permission is granted in both passes, so the difference between 1 and 0 comes from
        // the consent decision alone.
        EXPECT_EQ(push->registrations, eu ? 0 : 1);
    }
}

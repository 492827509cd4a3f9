// The whole start-up on the headless host, against the loopback publisher.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "PublisherSim.h"
#include "engine/display/MovieClip.h"
#include "engine/io/LocalStore.h"
#include "engine/net/WebClient.h"
#include "src/consent/BootUp.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

using engine::Value;
using engine::ValueMap;

class StartUp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new pubsim::PublisherSim();
        ASSERT_TRUE(sim_->start(0));
    }
    static void TearDownTestSuite() {
        sim_->stop();
        delete sim_;
        sim_ = nullptr;
    }

    void SetUp() override {
        sim_->clearFailures();
        sim_->clearRequests();
        engine::WebClient::instance().setAllowHttp(true);
        GameHarness::Options options;
        options.addRoot = false;
        game_ = std::make_unique<GameHarness>(options);
        // Each test says who the player is; by default a first start.
        engine::LocalStore::getLocal("talEU")->data().clear();
        PrivacyPolicy::setWebHostForTests(sim_->baseUrl());
    }
    void TearDown() override {
        sim_->releaseHeld();
        engine::WebClient::instance().pumpUntilIdle(3000);
        game_.reset();
        PrivacyPolicy::setWebHostForTests("");
        engine::WebClient::instance().setAllowHttp(false);
    }

    // A player who agreed at an earlier start: these values and this stored description.
    void returningPlayer(ValueMap values,
                         const char* description = "btnMainConsent.scaleX:'1', onStart:' goto=game;'") {
        values["int_agree"] = 1;
        auto store = engine::LocalStore::getLocal("talEU");
        store->data()["level"] = Value(values);
        store->data()["defaultSettingsData"] = Value(description);
    }

    // Steps frames, delivering every reply that has come in between, until `done` or `limit` frames.
    template <class F>
    bool stepUntil(F done, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            game_->frames(1);
            engine::WebClient::instance().pumpUntilIdle(3000);
        }
        return done();
    }

    // Moves requests on until the server has seen n of `route`.
    static bool seen(std::string_view route, std::size_t n) {
        for (int i = 0; i < 300; ++i) {
            engine::WebClient::instance().pump();
            if (sim_->waitForRequests(route, n, 10)) return true;
        }
        return false;
    }
    static bool isInit() { return BootUp::exists() && BootUp::instance()->isInit(); }
    std::shared_ptr<engine::MovieClip> bar() { return game_->root()->clip("bar_content"); }
    static Value global(const char* name) { return PrivacyPolicy::INS().getGlobalValue(name); }

    static inline pubsim::PublisherSim* sim_ = nullptr;
    std::unique_ptr<GameHarness> game_;
};

TEST_F(StartUp, AReturningPlayerReachesIsInitWithoutPopupsOrRequests) {
    returningPlayer({{"str_country", "US"}, {"int_iba", 1}, {"int_fundingchoice", 0}, {"int_callback", 0}});
    game_->addRoot();
    game_->frames(1);
    EXPECT_FALSE(BootUp::instance()->isInit());
    game_->frames(1);  // BootUp's first tick: the whole chain runs inside it
    EXPECT_TRUE(BootUp::instance()->isInit());
    ASSERT_NE(CtrlEU::INS, nullptr);
    EXPECT_FALSE(CtrlEU::INS->popupActive());
    // The stored description's goto=game and initRoot both end the popups; start-up runs once.
    EXPECT_TRUE(game_->logs().contains("[BootUp] ALREADY REQUESTED IFDA, WAIT MORE"));
    EXPECT_EQ(global("str_os"), Value("LNX"));
    EXPECT_TRUE(bar()->visible());
    ASSERT_TRUE(game_->toStartScreen());
    engine::WebClient::instance().pumpUntilIdle(3000);
    EXPECT_EQ(sim_->count("consent"), 0u);
    EXPECT_EQ(sim_->count("consent/report"), 0u);
}

TEST_F(StartUp, TheStoredPlatformCodeIsWhatADescriptionRunAtOnceSees) {
    // The stored description ends the popups inside the privacy service's start, before the
    // platform code is written: start-up still believes it is on iOS and asks no scan.
    returningPlayer({{"str_os", "IOS"}, {"str_app_ids", "a"}, {"str_keys", "k"}});
    game_->addRoot();
    game_->frames(2);
    ASSERT_TRUE(BootUp::instance()->isInit());
    EXPECT_FALSE(game_->logs().contains("[TALLYBROOK] scanInstalledGames appIds : "));
    EXPECT_EQ(BootUp::instance()->os(), std::optional<std::string>("LNX"));
}

TEST_F(StartUp, TheReportGoesOutOnlyWhenCallbackIsOne) {
    // Without goto=game in the stored description the popups end from initRoot, after
    // str_os is written, so the report carries it.
    returningPlayer({{"str_country", "US"}, {"int_callback", 1}}, "btnMainConsent.scaleX:'1'");
    game_->addRoot();
    game_->frames(2);
    ASSERT_TRUE(isInit());
    ASSERT_TRUE(seen("consent/report", 1));
    engine::WebClient::instance().pumpUntilIdle(3000);
    EXPECT_EQ(sim_->count("consent/report"), 1u);
    EXPECT_EQ(sim_->lastReport()["str_os"], "LNX");
    EXPECT_EQ(global("int_callback"), Value(0));
}

TEST_F(StartUp, AFirstStartWithoutAConsentServerGoesOnWithTheBuiltInDescription) {
    sim_->setFailure("consent", {pubsim::FailMode::Refuse});
    game_->addRoot();
    ASSERT_TRUE(stepUntil(isInit));
    EXPECT_TRUE(game_->logs().contains("[BootUp] Will request consent from funding choice"));
    EXPECT_TRUE(game_->logs().contains("[BootUp] skip_fundingchoice"));
    EXPECT_TRUE(bar()->visible());  // the built-in description leaves the bar shown
    EXPECT_TRUE(global("int_agree").isNull());
    EXPECT_FALSE(BootUp::instance()->isIBA());
    EXPECT_TRUE(BootUp::instance()->isCoppa());
    ASSERT_TRUE(game_->toStartScreen());
}

// A consent endpoint that answers 200 with something other than a description (a captive
// portal's sign-in page, nothing, half a description) is a failed request: the built-in
// description runs once, the endpoint is told, and the start screen comes up.
class StartUpWithABadAnswer : public StartUp, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartUpWithABadAnswer, ReachesTheStartScreenAsWithARefusedConnection) {
    sim_->setFailure("consent", *pubsim::parseFailure(GetParam()));
    game_->addRoot();
    ASSERT_TRUE(stepUntil(isInit));
    EXPECT_TRUE(game_->logs().contains("loadPopupData: the answer is not a description"));
    const auto& lines = game_->logs().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[PrivacyPolicy] loadDefaultGlobVar()"), 1);
    EXPECT_TRUE(bar()->visible());  // as after a failure: the server's description never arrived
    EXPECT_TRUE(global("int_agree").isNull());
    EXPECT_TRUE(BootUp::instance()->isCoppa());
    ASSERT_TRUE(seen("consent/report", 1));
    ASSERT_TRUE(game_->toStartScreen());
}

INSTANTIATE_TEST_SUITE_P(Answers, StartUpWithABadAnswer, ::testing::Values("portal", "empty", "cut", "notjson"));

TEST_F(StartUp, TheConsentServersDescriptionHidesTheBarUntilThePopupsEnd) {
    game_->addRoot();
    ASSERT_TRUE(stepUntil([this] { return !bar()->visible(); }));
    EXPECT_FALSE(isInit());
    ASSERT_NE(CtrlEU::INS, nullptr);
    EXPECT_TRUE(CtrlEU::INS->popupActive());
}

}  // namespace

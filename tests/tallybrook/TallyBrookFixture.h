/*
 * Gives tests a client whose surroundings are under their control: one loopback server per test
 * suite, and a new data folder, clock, link opener and set of fakes per test. SetUp points the
 * engine's global objects at these members and TearDown takes them away again, so no global keeps
 * a pointer into a finished fixture. A test usually installs consent and server settings, calls
 * start(), then settle() to deliver the replies, and reads the server's request list, the opener
 * and the fakes. The click callbacks the client passes to its components are kept, so a test can
 * play the user's tap.
 */
#pragma once
// A fresh client for every test, talking to the loopback publisher over http, on a stepped
// clock, with recording stand-ins for the panel, the house interstitial and the registry.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PublisherSim.h"
#include "engine/anim/Scheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "engine/net/RecordingUrlOpener.h"
#include "engine/net/WebClient.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/utils/Path.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

// Reaches the reply handlers directly, for replies the loopback server never sends.
struct TallyBrookTestAccess {
    // The text goes through runReplyHandler, not straight into the handler, so it takes the
    // client's own path for running one.
    static void authReply(const std::string& text) { TallyBrook::runReplyHandler(&TallyBrook::getAuthReply, text); }
    static void moreAppsReply(const std::string& text) {
        TallyBrook::runReplyHandler(&TallyBrook::getMoreAppsReply, text);
    }
    static void campaignReply(const std::string& text) {
        TallyBrook::runReplyHandler(&TallyBrook::getCampaignReply, text);
    }
};

struct FakePanel : IMoreGamesApp {
    std::vector<engine::Value> lists;
    bool shown = false;
    int shows = 0;
    void newGamesListFromServer(const engine::Value& list) override { lists.push_back(list); }
    void show(const std::shared_ptr<engine::DisplayObject>&) override {
        shown = true;
        ++shows;
    }
    // shown is cleared before the event goes out, so a listener that calls hide() again gets false
    // and causes no second event.
    bool hide() override {
        if (!shown) return false;
        shown = false;
        TallyBrook::DISPACHER().dispatchEvent(engine::Event(TallyBrook::MOREAPPS_DISMISSED));
        return true;
    }
};

struct FakeInterstitial : IInterstitialAds {
    // Empty until the first list arrives, which is what makes DATA() return null. After that
    // DATA() points into this member, and the next list changes what the pointer sees.
    std::optional<engine::Value> data;
    std::vector<bool> redraws;
    int shows = 0;
    void newGamesListFromServer(const engine::Value& d, bool redraw) override {
        data = d;
        // One entry per delivery, so the vector gives both the number of lists received and
        // whether each asked for an immediate redraw.
        redraws.push_back(redraw);
    }
    void show(const std::shared_ptr<engine::DisplayObject>&, int) override { ++shows; }
    const engine::Value* DATA() const override { return data ? &*data : nullptr; }
};

struct FakeRegistry : IStorageInstalledGames {
    std::string list;
    std::vector<std::string> scans;
    std::string istalledGames() const override { return list; }
    void retrieveInstalledGamesFromExternalFilesDir(const std::string& own, const std::string& ids,
                                                    const std::string& keys) override {
        // The three arguments are joined with a bar so that a test can compare a whole scan as one
        // string.
        scans.push_back(own + "|" + ids + "|" + keys);
    }
};

class TallyBrookFixture : public ::testing::Test {
protected:
    static constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

    // Runs once per test suite, so its tests share the server. That is why SetUp must clear
    // failures, accepted keys and recorded requests.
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
        logs_ = std::make_unique<engine::LogCapture>();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in both names, which would turn into nested folders.
        // With the replacement a name becomes, for example,
        // Table_Reports-SendTheirQueryKeysInOrder_InterstitialClick.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running side by side out of each other's folders.
        // The removal below clears what an earlier process with the same id may have left.
        dir_ = std::filesystem::temp_directory_path() / ("vay-tal-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        engine::setAppClock(&clock_);
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        engine::Application::instance().activate();
        TallyBrook::resetForTests();
        LocalizationGAMETITLE::setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        engine::WebClient::instance().setAllowHttp(true);
        Path::setBaseForTests(sim_->baseUrl());
        engine::UrlOpener::setCurrent(&opener_);
        sim_->clearFailures();
        sim_->setAcceptedKeys({});
        sim_->clearRequests();

        panel_ = std::make_shared<FakePanel>();
        interstitial_ = std::make_shared<FakeInterstitial>();
        registry_ = std::make_shared<FakeRegistry>();
        TallyBrookComponents parts;
        // The factories return the members made above, so the test and the client hold the same
        // fake. They capture this, so they may not be called once the fixture is gone.
        parts.moreGamesApp = [this](const std::string&, TallyBrookComponents::ClickReport click) {
            panelClick_ = std::move(click);
            return panel_;
        };
        parts.interstitialAds = [this](const std::string&, TallyBrookComponents::ClickReport click) {
            interstitialClick_ = std::move(click);
            return interstitial_;
        };
        parts.storageInstalledGames = [this](const std::string&) { return registry_; };
        // Must follow resetForTests() and precede start(), since the client builds its components
        // from these factories.
        TallyBrook::setComponents(std::move(parts));

        stage_ = std::make_shared<engine::Stage>();
        root_ = std::make_shared<engine::Sprite>();
        stage_->addChild(root_);
    }

    void TearDown() override {
        // Held replies are let go first, as otherwise the pump could not become idle. They are
        // then delivered while the client, the clock and the opener still exist.
        sim_->releaseHeld();
        engine::WebClient::instance().pumpUntilIdle(3000);
        TallyBrook::resetForTests();
        TallyBrook::setLogIdentifiersForTests(true);
        engine::WebClient::instance().setAllowHttp(false);
        Path::setBaseForTests("");
        engine::UrlOpener::setCurrent(nullptr);
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        engine::setAppClock(nullptr);
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        std::filesystem::remove_all(dir_);
        // The capture ends last, so that lines logged during the teardown do not escape it.
        logs_.reset();
    }

    // Records the client and starts it, as the root and the preloader do.
    void start() {
        // initByEvent() relies on the root and key that init() has recorded, so the order is
        // fixed.
        TallyBrook::init(root_, kKey);
        TallyBrook::initByEvent();
    }
    // Delivers every reply that has come (the server answers at once unless told to hold).
    static void settle() { ASSERT_TRUE(engine::WebClient::instance().pumpUntilIdle(3000)); }
    // Moves requests on until the server has seen n of `route` (replies that come are delivered).
    static bool pumpUntilSeen(std::string_view route, std::size_t n) {
        // The client's requests move when pump() is called, so waiting on the server without
        // pumping would not help. Pumping and short waits alternate, and after 300 rounds the
        // answer is false.
        for (int i = 0; i < 300; ++i) {
            engine::WebClient::instance().pump();
            if (sim().waitForRequests(route, n, 10)) return true;
        }
        return false;
    }
    void advance(double ms) {
        // Time moves first, then the scheduler runs, so that work falling due within the step is
        // done before the call returns.
        clock_.advance(ms);
        engine::Scheduler::instance().runDue();
    }
    // Without an argument every decision is yes but there is no tracking id, which is a different
    // state from having no consent installed.
    static void allowEverything(std::optional<std::string> trackingId = std::nullopt) {
        TallyBrookConsent::Decisions d;
        d.storageSupported = [] { return true; };
        d.createPersonalisedAdsSupported = [] { return true; };
        d.selectPersonalisedAdsSupported = [] { return true; };
        d.measureAdPerformanceSupported = [] { return true; };
        d.getTrackingId = [trackingId] { return trackingId; };
        TallyBrookConsent::install(d);
    }
    // Listens for one event type on the hub and counts it.
    int* count(const char* type) {
        // Each counter has its own heap cell, so the returned pointer survives growth of the
        // vector. It is valid as long as the fixture, and counts events sent after this call.
        counters_.push_back(std::make_unique<int>(0));
        int* c = counters_.back().get();
        TallyBrook::DISPACHER().addEventListener(type, [c](engine::Event&) { ++*c; });
        return c;
    }

    static pubsim::PublisherSim& sim() { return *sim_; }
    engine::LogCapture& logs() { return *logs_; }

    static inline pubsim::PublisherSim* sim_ = nullptr;
    // The engine holds this clock and the opener below by address. They must outlive their
    // registration, which TearDown ends.
    engine::ManualClock clock_;
    engine::RecordingUrlOpener opener_;
    std::shared_ptr<FakePanel> panel_;
    std::shared_ptr<FakeInterstitial> interstitial_;
    std::shared_ptr<FakeRegistry> registry_;
    // Empty until the client has called the factory, so tests check it before calling it.
    TallyBrookComponents::ClickReport panelClick_;
    TallyBrookComponents::ClickReport interstitialClick_;
    std::shared_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Sprite> root_;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::LogCapture> logs_;
    std::vector<std::unique_ptr<int>> counters_;
};

/*
 * Puts the process-wide singletons (clock, scheduler, web client, consent, TallyBrook) into a
 * known state before each test and resets them again afterwards. One publisher simulator serves a
 * whole suite, while the data folder, stage and log capture are made anew for each test. A test
 * asks for something, calls frame() to move the stepped clock and run what is due, then settle()
 * to wait for the loopback server's replies. TearDown has to detach the singletons from the
 * fixture's clock and opener before those members are destroyed.
 */
#pragma once
// A fresh client for every test against the loopback publisher, on a stepped clock: a temp
// data folder, a stage with an app screen on it, and frames that run timers, the frame tick
// and the web client's deliveries in turn.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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

class InterstitialFixture : public ::testing::Test {
protected:
    static constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

    // GoogleTest runs this once per derived suite, so the server is started once and not for every
    // test.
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
        // A parameterized test has slashes in its names, which would turn one folder into several
        // nested ones: "Dates/Icon-Case/0" becomes "Dates_Icon-Case_0".
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("vay-tbi-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        engine::setAppClock(&clock_);
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        engine::Application::instance().activate();
        TallyBrook::resetForTests();
        TallyBrookConsent::resetForTests();
        LocalizationGAMETITLE::setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        // The simulator speaks plain http, so this is switched on for the test and off again in
        // TearDown.
        engine::WebClient::instance().setAllowHttp(true);
        Path::setBaseForTests(sim_->baseUrl());
        engine::UrlOpener::setCurrent(&opener_);
        // The simulator outlives single tests, so failures set and requests counted by the
        // previous test are wiped here.
        sim_->clearFailures();
        sim_->clearRequests();
        stage_ = std::make_shared<engine::Stage>();
        root_ = std::make_shared<engine::Sprite>();
        stage_->addChild(root_);
    }

    void TearDown() override {
        // Held replies are let go before the requests are cancelled, so a test using the Hold
        // failure leaves nothing waiting in the simulator.
        sim_->releaseHeld();
        engine::WebClient::instance().cancelAll();
        TallyBrook::resetForTests();
        TallyBrookConsent::resetForTests();
        engine::WebClient::instance().setAllowHttp(false);
        Path::setBaseForTests("");
        engine::UrlOpener::setCurrent(nullptr);
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        engine::setAppClock(nullptr);
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        std::filesystem::remove_all(dir_);
        // Dropped last, so that messages logged during the teardown above are still captured.
        logs_.reset();
    }

    // One display frame: due timers, enter-frame listeners, then replies that have come.
    void frame() {
        // One thirtieth of a second, about 33.3 ms, so 30 calls move the clock by one second.
        clock_.advance(1000.0 / 30);
        engine::Scheduler::instance().runDue();
        stage_->dispatchEnterFrame();
        engine::WebClient::instance().pump();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Waits (on the network only) for every running request and delivers the replies.
    static void settle() { ASSERT_TRUE(engine::WebClient::instance().pumpUntilIdle(3000)); }

    // The flag is captured by value, because the installed decision is asked long after this call
    // has returned.
    static void allowStorage(bool allowed) {
        TallyBrookConsent::Decisions d;
        d.storageSupported = [allowed] { return allowed; };
        TallyBrookConsent::install(d);
    }
    static std::string upload(const std::string& name) { return sim_->baseUrl() + "images/uploads/" + name; }

    // Each counter has its own allocation, so the pointer held by the listener stays valid when
    // counters_ grows.
    int* count(const char* type) {
        counters_.push_back(std::make_unique<int>(0));
        int* c = counters_.back().get();
        TallyBrook::DISPACHER().addEventListener(type, [c](engine::Event&) { ++*c; });
        return c;
    }

    static pubsim::PublisherSim& sim() { return *sim_; }
    engine::LogCapture& logs() { return *logs_; }

    static inline pubsim::PublisherSim* sim_ = nullptr;
    engine::ManualClock clock_;
    engine::RecordingUrlOpener opener_;
    std::shared_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Sprite> root_;
    std::filesystem::path dir_;

private:
    std::unique_ptr<engine::LogCapture> logs_;
    std::vector<std::unique_ptr<int>> counters_;
};

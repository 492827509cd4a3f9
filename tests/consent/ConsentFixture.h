/*
 * Gives each test a fresh, isolated set of the process-wide services and takes it down again
 * afterwards. SetUp() points storage at a private folder and resets the singletons; start() then
 * writes the stored record, lets the privacy service load it and makes the orchestrator.
 * Extensions are installed and scripted by the test itself, normally before start(), through the
 * shared pointers that the install helpers return. The counters and the log capture let a test
 * observe events and messages without touching the classes.
 */
#pragma once
// The consent classes without the game around them: a privacy service started as for a
// returning player (so no description is asked for) with the global values a test gives,
// the orchestrator made but not on the display list (its steps are called directly), the
// scripted extensions installed, and the app clock under the test's hand.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Scheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "src/consent/AdId.h"
#include "src/consent/AdvertConsent.h"
#include "src/consent/AdvertiserIdScripted.h"
#include "src/consent/ApplicationServicesScripted.h"
#include "src/consent/BootUp.h"
#include "src/consent/ConsentFormScripted.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

// Parameterised suites derive from this and from WithParamInterface. TestWithParam would not do as
// the second base, because it brings in ::testing::Test once more.
class ConsentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        logs_ = std::make_unique<engine::LogCapture>();
        // Parameterised names contain slashes, which would split the path into subfolders: suite
        // "Table/FormStep" becomes "Table_FormStep". The process id keeps test processes that run
        // at the same time out of each other's folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("vay-consent-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        engine::setAppClock(&clock_);
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        BootUp::resetForTests();
        TallyBrook::resetForTests();
        // Nothing listens there: a returning player asks for no description.
        PrivacyPolicy::setWebHostForTests("http://127.0.0.1:9/");
        stage_ = std::make_shared<engine::Stage>();
        holder_ = std::make_shared<engine::Sprite>();
        stage_->addChild(holder_);
    }

    void TearDown() override {
        BootUp::resetForTests();
        TallyBrook::resetForTests();
        PrivacyPolicy::setWebHostForTests("");
        engine::Scheduler::instance().resetForTests();
        engine::Application::resetForTests();
        // The engine holds a plain pointer to clock_, so it has to be withdrawn before the fixture
        // is destroyed.
        engine::setAppClock(nullptr);
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        // With an error code, a folder that cannot be deleted does not throw out of TearDown().
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        logs_.reset();
    }

    // The privacy service holds `values` (int_agree 1 unless given) and the orchestrator exists.
    void start(engine::ValueMap values = {}) {
        // A key passed with a null value counts as given and stays null. The record has to be in
        // the store before PrivacyPolicy's init() below, or the service would start without these
        // values.
        if (!values.count("int_agree")) values["int_agree"] = 1;
        auto store = engine::LocalStore::getLocal("talEU");
        store->data()["level"] = engine::Value(values);
        store->data()["defaultSettingsData"] = engine::Value("btnMainConsent.scaleX:'0'");
        PrivacyPolicy::INS().init(holder_, BootUp::STAGE_WIDTH, BootUp::STAGE_HEIGHT);
        BootUp::init();
    }

    static void set(std::string_view name, const engine::Value& v) { PrivacyPolicy::INS().setGlobalValue(name, v); }
    static engine::Value get(std::string_view name) { return PrivacyPolicy::INS().getGlobalValue(name); }

    std::shared_ptr<ApplicationServicesScripted> installServices() {
        auto s = std::make_shared<ApplicationServicesScripted>();
        IApplicationServices::install(s);
        return s;
    }
    std::shared_ptr<ConsentFormScripted> installForm() {
        auto f = std::make_shared<ConsentFormScripted>();
        IConsentForm::install(f);
        return f;
    }
    std::shared_ptr<AdvertiserIdScripted> installAdvertiserId() {
        auto a = std::make_shared<AdvertiserIdScripted>();
        IAdvertiserId::install(a);
        return a;
    }

    // The clock moves first, so that runDue() already sees the new time; the other way round,
    // tasks falling due within this step would wait for the next call.
    void advance(double ms) {
        clock_.advance(ms);
        engine::Scheduler::instance().runDue();
    }

    // Counts COMPLETED from now on.
    int* countCompleted() {
        // The listener writes through this pointer into the fixture, so it must not be called once
        // the test object is gone. The count starts at 0 because GoogleTest makes a new fixture
        // object for each test.
        auto* c = &completed_;
        AdvertConsent::addEventListener(AdvertConsent::COMPLETED, [c](engine::Event&) { ++*c; });
        return c;
    }
    int* countIdfa() {
        auto* c = &idfa_;
        AdId::addEventListener(AdId::IDFA_RECEIVED, [c](engine::Event&) { ++*c; });
        return c;
    }

    engine::LogCapture& logs() { return *logs_; }

    std::unique_ptr<engine::LogCapture> logs_;
    std::filesystem::path dir_;
    engine::ManualClock clock_;
    std::shared_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Sprite> holder_;
    int completed_ = 0;
    int idfa_ = 0;
};

// Purposes are numbered from 1, entries from 0: purposes({1, 2, 4}) sets entries 0, 1 and 3.
// Arguments must lie between 1 and 10, as the index is not checked.
inline std::vector<bool> purposes(std::initializer_list<int> on) {
    std::vector<bool> v(10, false);
    for (int n : on) v[n - 1] = true;
    return v;
}

#pragma once
// The game on the headless host with scripted rating and push services, a recording URL
// opener and the engagement classes registered; the root is past its start-up guard on the
// start screen, so writes to preloaderActive are seen as they are.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/NetworkState.h"
#include "engine/display/Stage.h"
#include "engine/net/RecordingUrlOpener.h"
#include "src/ads/NPushNotification.h"
#include "src/ads/PushExtension.h"
#include "src/ads/RateBoxExample.h"
#include "src/ads/RatingExtension.h"
#include "src/ads/RegisterEngagement.h"
#include "src/ads/ScriptedPushExtension.h"
#include "src/ads/ScriptedRatingExtension.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

class EngagementFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rating = std::make_shared<ScriptedRatingExtension>();
        RatingExtension::setCurrent(rating);
        push = std::make_shared<ScriptedPushExtension>();
        PushExtension::setCurrent(push);
        engine::UrlOpener::setCurrent(&opener);
        GameHarness::Options options;
        options.registerExtra = [](engine::Library& library) { registerEngagementClasses(library); };
        game = std::make_unique<GameHarness>(options);
        setVersion("com.vayrelle.salon", "1.0.0");
    }

    void TearDown() override {
        game.reset();
        RatingExtension::setCurrent(nullptr);
        PushExtension::setCurrent(nullptr);
        engine::UrlOpener::setCurrent(nullptr);
        NPushNotification::resetForTests();
        RateBoxExample::resetForTests();
        NetworkInfoState::resetForTests();
    }

    static void setVersion(const std::string& id, const std::string& version) {
        auto& facts = engine::DeviceInfo::mutableFacts();
        facts.appId = id;
        facts.appVersion = version;
    }

    // On the start screen with the start-up guard over.
    void toStartScreenPastGuard() {
        ASSERT_TRUE(game->toStartScreen());
        game->advance(2500);
    }

    bool logged(const std::string& line) const { return game->logs().contains(line); }

    std::shared_ptr<ScriptedRatingExtension> rating;
    std::shared_ptr<ScriptedPushExtension> push;
    engine::RecordingUrlOpener opener;
    std::unique_ptr<GameHarness> game;
};

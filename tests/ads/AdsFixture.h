#pragma once
// The whole game headless with the scripted advertising extension installed before the root
// makes its ad manager, and helpers to drive the start screen's Play gate and look at the ad
// manager, its overlay, the sound and the log.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "src/ads/ScriptedAdMob.h"
#include "tests/support/GameHarness.h"

class AdMobAsV3;

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture();
    ~AdsFixture() override;

    static constexpr const char* INTERSTITIAL_ID = "test-interstitial";
    static constexpr const char* REWARD_ID = "test-reward";

    // Builds the game with `ads` (null: the desktop extension) and runs it to the start screen;
    // with unit ids, the root's manager is made with INTERSTITIAL_ID and REWARD_ID.
    void start(std::shared_ptr<ScriptedAdMob> ads, bool withUnitIds = true);
    // start() with a supported extension whose network has initialised.
    void startWithAds();

    AdMobAsV3& ad() const;
    // Counts the events of `type` the manager dispatches from now on.
    void record(const std::string& type);
    int heard(const std::string& type) const;

    // The overlay on the stage ("loadingMessageAd"), or null.
    std::shared_ptr<engine::DisplayObject> overlayOnStage() const;
    bool preloaderActive() const;
    static bool musicOn();
    int logCount(std::string_view fragment) const;
    // Frames the overlay counts before it decides (three seconds at the stage's rate).
    int overlayFrames() const;

    std::unique_ptr<GameHarness> game;
    std::shared_ptr<ScriptedAdMob> ads;
    std::map<std::string, int> events;
};

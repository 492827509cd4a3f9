// What the device offers reaches the ad manager, the rating prompt and push registration
// through one capabilities interface: a port that says "none" keeps a start-up whose
// extensions would answer otherwise free of ads, rating and push; the App Store id the
// rating prompt gets is the build's setting.

#include <gtest/gtest.h>

#include <memory>

#include "engine/BuildSettings.h"
#include "engine/device/NetworkState.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/AdMobExtension.h"
#include "src/ads/DeviceCapabilities.h"
#include "src/ads/PushExtension.h"
#include "src/ads/RateBoxExample.h"
#include "src/ads/RatingExtension.h"
#include "src/ads/ScriptedAdMob.h"
#include "src/ads/ScriptedPushExtension.h"
#include "src/ads/ScriptedRatingExtension.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

// Answers the capability questions from three plain flags and a store value, so one object stands
// for a device with or without ads, rating and push. The fixture installs scripted extensions that
// are ready to serve, then start() installs the port and builds the game, which reads it while
// starting up. Flags therefore have to be set before start(). The tests afterwards compare the
// game's state with what the scripted extensions recorded.
struct Port : DeviceCapabilities {
    bool ads = false, rating = false, push = false;
    Store store = Store::AppStore;
    bool adsSupported() const override { return ads; }
    bool interstitialsSupported() const override { return ads; }
    bool rewardedInterstitialsSupported() const override { return ads; }
    bool ratingSupported() const override { return rating; }
    bool inAppReviewSupported() const override { return rating; }
    Store installerStore() const override { return store; }
    bool pushSupported() const override { return push; }
};

class CapabilitiesReach : public ::testing::Test {
protected:
    void SetUp() override {
        // Extensions that would offer everything.
        ads = std::make_shared<ScriptedAdMob>();
        AdMobExtension::install(ads);
        rating = std::make_shared<ScriptedRatingExtension>();
        rating->store = RatingExtension::Store::AppStore;
        RatingExtension::setCurrent(rating);
        push = std::make_shared<ScriptedPushExtension>();
        push->status = PushExtension::AuthorisationStatus::Authorised;
        PushExtension::setCurrent(push);
        engine::NetworkState::install(std::make_shared<engine::RecordingNetworkState>(true));
        // A new port per test, with its three flags false, so a test that sets nothing describes a
        // device that offers nothing.
        port = std::make_shared<Port>();
    }
    void TearDown() override {
        // The game goes first, while the services it was started with are still installed; the
        // static slots outlive the fixture and are emptied after it.
        game.reset();
        DeviceCapabilities::install(nullptr);
        AdMobExtension::install(nullptr);
        RatingExtension::setCurrent(nullptr);
        PushExtension::setCurrent(nullptr);
        engine::NetworkState::install(nullptr);
        RateBoxExample::resetForTests();
    }
    void start() {
        // Must come before the harness is built, because the start-up inside it already asks for
        // the capabilities.
        DeviceCapabilities::install(port);
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->toStartScreen());
        game->advance(2500);
    }

    std::shared_ptr<ScriptedAdMob> ads;
    std::shared_ptr<ScriptedRatingExtension> rating;
    std::shared_ptr<ScriptedPushExtension> push;
    std::shared_ptr<Port> port;
    std::unique_ptr<GameHarness> game;
};

TEST_F(CapabilitiesReach, APortWithoutAdsRatingOrPushKeepsThemAllOut) {
    start();
    EXPECT_FALSE(game->root()->adMob->isSupported());
    EXPECT_FALSE(game->root()->rateBox) << "no rating prompt without ads";
    EXPECT_TRUE(game->logs().contains("[NPushNotification] Firebase not supported"));
    // The scripted extension is Authorised, so a count of zero comes from the port's answer and
    // not from a refused permission.
    EXPECT_EQ(push->registrations, 0);
    ASSERT_TRUE(game->press("play_btn"));
    // Read straight after the press, with no time advanced: a gate in between would still show
    // another label here.
    EXPECT_EQ(game->rootLabel(), "levelselect") << "no interstitial gate";
}

TEST_F(CapabilitiesReach, APortWithEverythingGivesTheRatingPromptTheBuildsAppStoreId) {
    port->ads = port->rating = port->push = true;
    port->store = RatingExtension::Store::AppStore;
    start();
    EXPECT_TRUE(game->root()->adMob->isSupported());
    ASSERT_TRUE(game->root()->rateBox);
    // Stops the test when no implementation was set, since the next line dereferences the
    // optional.
    ASSERT_TRUE(rating->idImplementation.has_value());
    EXPECT_EQ(*rating->idImplementation, RatingExtension::Implementation::Ios);
    EXPECT_EQ(rating->applicationId, buildsettings::kAppStoreId);
    EXPECT_EQ(push->registrations, 1);
}

}  // namespace

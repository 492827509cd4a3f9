// The ad manager's set-up around consent, its ad objects, its focus tracking and the banner
// calls that this app makes without a banner.

#include "engine/core/Clock.h"
#include "engine/device/Application.h"
#include "engine/display/Stage.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/AdMobExtension.h"
#include "src/consent/BootUp.h"
#include "src/shell/main.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Manager = AdsFixture;

// A null extension must not hold the player up: the press alone leads to "levelselect", with no
// frames counted in between.
TEST_F(Manager, WithoutTheExtensionItStaysIdleAndPlayGoesOnAtOnce) {
    start(nullptr);
    EXPECT_FALSE(ad().isSupported());
    EXPECT_EQ(logCount("[AdMob] AdMob is not supported on this platform."), 1);
    EXPECT_EQ(logCount("[AdMob] Init AdMob..."), 0);
    game->press("play_btn");
    EXPECT_EQ(game->rootLabel(), "levelselect");
    EXPECT_FALSE(overlayOnStage());
}

// Here an extension is installed but reports no support, so the manager has to ask about support
// before it calls anything else on it.
TEST_F(Manager, AnUnsupportedExtensionIsNeitherSetUpNorInitialised) {
    auto extension = std::make_shared<ScriptedAdMob>();
    extension->supported = false;
    start(extension);
    EXPECT_EQ(ads->setups(), 0);
    EXPECT_EQ(ads->initialises(), 0);
}

TEST_F(Manager, InitialisesOnConsentAndMakesAndPreloadsBothAds) {
    start(std::make_shared<ScriptedAdMob>());
    EXPECT_EQ(ads->setups(), 1);
    EXPECT_EQ(ads->initialises(), 1);
    EXPECT_EQ(logCount("[AdMob] consent acquired with IBA value : false"), 1);
    EXPECT_FALSE(ads->interstitial());  // nothing before the network answers

    ads->completeInitialise();
    // These two stop the test when an ad is missing, because the checks below dereference both
    // pointers.
    ASSERT_TRUE(ads->interstitial());
    ASSERT_TRUE(ads->rewarded());
    EXPECT_EQ(ads->interstitial()->adUnitId(), INTERSTITIAL_ID);
    EXPECT_EQ(ads->rewarded()->adUnitId(), REWARD_ID);
    EXPECT_EQ(ads->interstitial()->loads(), 1);
    EXPECT_EQ(ads->rewarded()->loads(), 1);
    EXPECT_EQ(logCount("[AdMob] preloading interstitial"), 1);
    // A repeated answer makes no second set.
    ads->completeInitialise();
    // Still the one load from the first answer; a second preload would make this 2.
    EXPECT_EQ(ads->interstitial()->loads(), 1);
}

TEST_F(Manager, WithoutARewardedUnitIdNoRewardedAdIsMade) {
    // Passing false keeps the manager that the root makes for itself from the build's ids, instead
    // of the fixture's one with test ids.
    start(std::make_shared<ScriptedAdMob>(), false);
    ads->completeInitialise();
    // The case only means something when the build leaves this id empty, so a build that sets one
    // skips it rather than fails.
    if (!ad().rewardId().empty()) GTEST_SKIP() << "this build sets a rewarded unit id";
    EXPECT_FALSE(ads->rewarded());
    // Counting starts just before the call, so the one event below can only come from
    // showRewardAd().
    record(AdMobAsV3::FAILED_LOAD);
    ad().showRewardAd();
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_EQ(logCount("[AdMob] Reward Interstitial Ad not supported"), 1);
}

TEST_F(Manager, AManagerMadeAfterConsentInitialisesAtOnce) {
    start(std::make_shared<ScriptedAdMob>());
    ASSERT_TRUE(BootUp::instance()->isInit());
    // Only a null stage is passed. The manager finds the extension through AdMobExtension, which
    // is why its call is counted on the same `ads` object.
    auto late = std::make_shared<AdMobAsV3>(nullptr);
    EXPECT_TRUE(late->isSupported());
    // The fixture's manager accounts for the first initialise. The second shows that a late
    // manager does not wait for a consent event that has already gone by.
    EXPECT_EQ(ads->initialises(), 2);
}

TEST_F(Manager, WithoutRewardedInterstitialsARewardedTapFailsAtOnce) {
    auto extension = std::make_shared<ScriptedAdMob>();
    // A rewarded unit id is set this time, so the missing capability alone must keep the ad from
    // being made.
    extension->rewardedInterstitials = false;
    start(extension);
    ads->completeInitialise();
    EXPECT_FALSE(ads->rewarded());
    record(AdMobAsV3::FAILED_LOAD);
    ad().showRewardAd();
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_FALSE(ad().didReceiveReward());
    EXPECT_EQ(logCount("[AdMob] Reward Interstitial Ad not supported"), 1);
}

TEST_F(Manager, WithoutInterstitialsPlayHearsFailedLoadAtOnce) {
    auto extension = std::make_shared<ScriptedAdMob>();
    extension->interstitials = false;
    start(extension);
    ads->completeInitialise();
    // No overlay count is run after the press: without the capability there is nothing to wait
    // for, so FAILED_LOAD has to arrive within the tap.
    game->press("play_btn");
    EXPECT_EQ(logCount("[AdMob] Interstitials not supported"), 1);
    EXPECT_EQ(game->rootLabel(), "levelselect");
    EXPECT_FALSE(overlayOnStage());
}

TEST_F(Manager, FollowsFocusOnlyFromConsentOn) {
    start(std::make_shared<ScriptedAdMob>());
    record(AdMobAsV3::ACTIVATE_ON);
    game->focus(false);
    game->frames(1);
    EXPECT_FALSE(ad().showAds);
    EXPECT_TRUE(ad().deactivateMode);
    // Puts half a second between leaving and returning, so the two moments can be told apart by
    // the time check at the end.
    game->advance(500);
    game->focus(true);
    game->frames(1);
    EXPECT_TRUE(ad().showAds);
    EXPECT_FALSE(ad().deactivateMode);
    EXPECT_EQ(heard(AdMobAsV3::ACTIVATE_ON), 1);
    // A stamp taken at the deactivation would be over 500 ms old and miss the 40 ms tolerance,
    // which only leaves room for the frame after the return.
    EXPECT_NEAR(static_cast<double>(ad().timerLastActivate()), static_cast<double>(engine::getTimer()), 40);
}

TEST_F(Manager, ADeactivationBeforeConsentLeavesShowAdsOn) {
    GameHarness::Options options;
    // The game is built by hand without its root, because start() runs on to the start screen,
    // where consent has already been given.
    options.addRoot = false;
    game = std::make_unique<GameHarness>(options);
    AdMobExtension::install(std::make_shared<ScriptedAdMob>());
    BootUp::init();  // consent not given yet
    AdMobAsV3 manager(nullptr);
    engine::Application::instance().deactivate();
    // Both flags keep their initial values. If the manager listened this early, showAds would be
    // off before the first ad could be asked for.
    EXPECT_TRUE(manager.showAds);
    EXPECT_FALSE(manager.deactivateMode);
}

TEST_F(Manager, BannerCallsWithoutABannerOnlyLog) {
    start(std::make_shared<ScriptedAdMob>());
    record(AdMobAsV3::DESTROY_BANNER);
    // Taken before the calls, to show at the end that neither of them added or removed a stage
    // child.
    const auto children = game->stage().numChildren();
    ad().setVisibility(true);
    // Start-up may have toggled visibility too, so the test pairs the two messages instead of
    // expecting a fixed number: each toggle must have met the refusal.
    EXPECT_EQ(logCount("[AdMob] Toggle visibility."),
              logCount("[AdMob] cant change visibility - do you have an ad loaded?"));
    // Without this the comparison above would also hold at 0 and 0.
    EXPECT_GE(logCount("[AdMob] Toggle visibility."), 1);
    ad().destroyAd();
    // The event goes out although there was no banner, so a listener waiting for the removal still
    // hears it.
    EXPECT_EQ(heard(AdMobAsV3::DESTROY_BANNER), 1);
    EXPECT_GE(logCount("[AdMob] ->ad destroyed"), 1);
    EXPECT_EQ(game->stage().numChildren(), children);
}

}  // namespace

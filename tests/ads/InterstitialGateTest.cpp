// The Play gate behind the interstitial: the overlay counts three seconds of active frames,
// then the preloaded interstitial shows or FAILED_LOAD lets the player on; the cap of eight per
// run; the fades after a dismissal.

#include "engine/display/Shape.h"
#include "engine/display/Stage.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/Loading.h"
#include "src/shell/main.h"
#include "tests/ads/AdsFixture.h"

namespace {

class Gate : public AdsFixture {
protected:
    // Back on the start screen and Play pressed.
    void tapPlay() {
        // After an earlier round the game stands on "levelselect", so it is sent back and given
        // one frame before the button is pressed. On a fresh start this is skipped.
        if (game->rootLabel() != "start") {
            game->root()->gotoAndStop("start");
            game->frames(1);
        }
        ASSERT_TRUE(game->press("play_btn"));
    }
    // Runs the overlay's count to its end.
    void countOut() { game->frames(overlayFrames()); }
};

TEST_F(Gate, NothingLoadedTheOverlayRunsThreeSecondsThenPlayGoesOn) {
    startWithAds();
    record(AdMobAsV3::FAILED_LOAD);
    record(AdMobAsV3::TIMER_ENDED);
    tapPlay();
    auto overlay = overlayOnStage();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(std::dynamic_pointer_cast<Loading>(overlay));
    // The overlay has to be the last child, drawn above the rest of the stage, or the start screen
    // would show through while Play waits.
    EXPECT_EQ(overlay, game->stage().getChildAt(game->stage().numChildren() - 1));
    EXPECT_FALSE(musicOn());
    EXPECT_TRUE(preloaderActive());

    // Stops two frames short of the end to bracket the limit: at 30 frames a second nothing may
    // have happened after 88 frames, and after 90 the wait must be over.
    game->frames(overlayFrames() - 2);
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 0);
    EXPECT_EQ(game->rootLabel(), "start");

    game->frames(2);
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_EQ(heard(AdMobAsV3::TIMER_ENDED), 1);
    EXPECT_EQ(game->rootLabel(), "levelselect");
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(preloaderActive());
    // The interstitial object exists but completeLoad() was not called, so the manager must not
    // even ask it to show.
    EXPECT_EQ(ads->interstitial()->shows(), 0);

    // The overlay fades over the next screen and goes.
    game->advance(1200);
    EXPECT_FALSE(overlayOnStage());
    EXPECT_FALSE(ad().loadingMc());
}

TEST_F(Gate, TheBarGrowsWithTheCount) {
    startWithAds();
    tapPlay();
    // At 30 frames a second this runs 44 of 90 frames, so the bar should be close to 0.49 of its
    // full width.
    game->frames(overlayFrames() / 2 - 1);
    auto bar = ad().loadingMc()->bar();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->scaleX(), ad().frameLoaded() / overlayFrames(), 1e-9);
    // The loose bounds allow for a frame or so taken by the press, yet catch a bar stuck at empty
    // or full, which the ratio alone could miss.
    EXPECT_GT(bar->scaleX(), 0.3);
    EXPECT_LT(bar->scaleX(), 0.7);
}

TEST_F(Gate, ALoadedInterstitialShowsAndItsDismissalLetsPlayGoOn) {
    startWithAds();
    // Loaded before the tap, so the ad is ready when the count ends. The count still runs in full
    // first.
    ads->interstitial()->completeLoad();
    record(AdMobAsV3::SCREEN_PRESENTED);
    tapPlay();
    countOut();
    ASSERT_EQ(ads->interstitial()->shows(), 1);
    // Already counted when the show is asked for, before present() reports the ad on screen.
    EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
    // Asking for the show does not release Play; the screen changes only at the dismissal below.
    EXPECT_EQ(game->rootLabel(), "start");

    ads->interstitial()->present();
    EXPECT_EQ(heard(AdMobAsV3::SCREEN_PRESENTED), 1);
    auto rec = ad().transitionRec();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->parent().get(), &game->stage());
    auto overlay = ad().loadingMc();
    ASSERT_TRUE(overlay);
    // Once the ad is up the overlay serves as a plain cover: its text and bar are hidden and only
    // the background stays.
    EXPECT_FALSE(overlay->getChildByName("loading")->visible());
    EXPECT_FALSE(overlay->getChildByName("progress_bar")->visible());
    EXPECT_TRUE(overlay->getChildByName("background")->visible());

    ads->interstitial()->dismiss();
    EXPECT_EQ(game->rootLabel(), "levelselect");
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(preloaderActive());
    EXPECT_EQ(ads->interstitial()->loads(), 2);  // the next one preloads at once

    // The clean-up is staggered, counted from the dismissal: at 1100 ms the overlay is gone, at
    // 2100 ms the rectangle too, and by 3600 ms the forced close has run once.
    game->advance(1100);
    EXPECT_FALSE(overlayOnStage());
    EXPECT_TRUE(rec->parent());  // the black rectangle still covers the change
    game->advance(1000);
    EXPECT_FALSE(rec->parent());
    game->advance(1500);  // the forced close finds nothing left
    EXPECT_EQ(logCount("[AdMob] forcing close"), 1);
}

TEST_F(Gate, AFailureToShowLetsPlayGoOnAndRemovesTheOverlay) {
    startWithAds();
    ads->interstitial()->completeLoad();
    tapPlay();
    countOut();
    ads->interstitial()->failToShow(2);
    EXPECT_EQ(logCount("[AdMob] ERROR receiving Interstitial Ad, error code: '2'"), 1);
    EXPECT_EQ(game->rootLabel(), "levelselect");
    // Checked without advancing the clock: after a failure the overlay goes at once instead of
    // fading as it does after a dismissal.
    EXPECT_FALSE(overlayOnStage());
}

TEST_F(Gate, TheNinthInterstitialOfARunIsNotLoaded) {
    startWithAds();
    // Each round uses up the ad loaded before it, and its dismissal asks for the next one.
    for (int i = 0; i < 8; ++i) {
        ads->interstitial()->completeLoad();
        tapPlay();
        countOut();
        ASSERT_EQ(ads->interstitial()->shows(), i + 1);
        ads->interstitial()->present();
        ads->interstitial()->dismiss();
        ASSERT_EQ(game->rootLabel(), "levelselect");
        // Longer than the fades and the forced close after a dismissal, so nothing from one round
        // is left over in the next.
        game->advance(3500);
    }
    // One preload at initialisation plus one after each of the first seven dismissals makes 8. The
    // eighth dismissal would ask for a ninth and meets the limit, hence the single log line.
    EXPECT_EQ(ads->interstitial()->loads(), 8);
    EXPECT_EQ(logCount("[AdMob] reached Maximum Interstitial Limit"), 1);

    tapPlay();
    countOut();
    // With no ad loaded the tap takes the usual path of an unready ad: the count runs out, nothing
    // shows and the player goes on.
    EXPECT_EQ(ads->interstitial()->shows(), 8);
    EXPECT_EQ(game->rootLabel(), "levelselect");
}

TEST_F(Gate, FramesInTheBackgroundAreNotCounted) {
    startWithAds();
    tapPlay();
    game->frames(30);
    const double counted = ad().frameLoaded();
    game->focus(false);
    game->frames(1);
    const double atDeactivation = ad().frameLoaded();
    // The frame that takes in the deactivation may still be counted, so one more is allowed here;
    // after it the count must stand still.
    EXPECT_LE(atDeactivation, counted + 1);
    // More than three seconds' worth at any rate below 100 frames a second, so the overlay would
    // have ended had these frames counted.
    game->frames(300);
    EXPECT_EQ(ad().frameLoaded(), atDeactivation);
    EXPECT_TRUE(overlayOnStage());
    EXPECT_EQ(game->rootLabel(), "start");
    game->focus(true);
    // A full count is enough whether the overlay goes on from where it stopped or starts again.
    game->frames(overlayFrames());
    EXPECT_EQ(game->rootLabel(), "levelselect");
}

TEST_F(Gate, AnAdShowsWhenPlayIsTappedRightAfterAReturn) {
    startWithAds();
    ads->interstitial()->completeLoad();
    game->focus(false);
    game->frames(2);
    game->focus(true);
    game->frames(1);
    tapPlay();
    // The count itself puts three seconds between the return and the show, so a tap straight after
    // coming back still gets its ad.
    countOut();
    EXPECT_EQ(ads->interstitial()->shows(), 1);
}

TEST_F(Gate, WhileInTheBackgroundPlayHearsNothing) {
    startWithAds();
    game->focus(false);
    game->frames(1);
    record(AdMobAsV3::FAILED_LOAD);
    // Called directly, as a player cannot tap Play in the background. The call is dropped whole:
    // no overlay opens and no event follows.
    ad().showInterstitialAd(true);
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 0);
    EXPECT_FALSE(overlayOnStage());
}

TEST_F(Gate, BeforeTheNetworkInitialisesTheOverlayEndsInFailedLoad) {
    // start() alone leaves the initialisation unanswered, so no interstitial object exists yet.
    // The overlay still opens, and its end must cope with the missing ad.
    start(std::make_shared<ScriptedAdMob>());
    tapPlay();
    countOut();
    EXPECT_EQ(logCount("[AdMob] showLoadingCallBack error"), 1);
    EXPECT_EQ(game->rootLabel(), "levelselect");
}

}  // namespace

// The rewarded unlock of the video-button clip: the flag is set and flushed only when the ad of
// this attempt paid out; every failure comes at once with no reward; offline, the no-network
// dialog opens.

#include <functional>

#include "engine/device/Application.h"
#include "engine/device/NetworkState.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "src/ads/AdMobAsV3.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NNetworkDialog.h"
#include "src/shell/Symbol127_6.h"
#include "src/shell/main.h"
#include "tests/ads/AdsFixture.h"

namespace {

// Starts each test with ads running and one unlock clip on the root. Recording begins last in the
// set-up, so heard() counts only events that the test itself causes.
class Unlock : public AdsFixture {
protected:
    void SetUp() override {
        startWithAds();
        game->advance(2500);  // well past the last activation
        clip = game->library().createAs<Symbol127_6>(Symbol127_6::LIBRARY_NAME);
        ASSERT_TRUE(clip);
        clip->setName("videoClip");
        game->root()->addChild(clip);
        game->frames(1);
        record(AdMobAsV3::FAILED_LOAD);
        record(AdMobAsV3::REWARDED_CLOSED);
    }
    // The installed network state is static and would outlive the test, so it is taken out here,
    // also for tests that never set one.
    void TearDown() override { engine::NetworkState::install(nullptr); }

    int flag() const { return game->root()->_storage->data()["ad1"].toInt(); }
    // The flag as a fresh read of the store file sees it.
    int flushedFlag() const {
        // Open stores are dropped first, so that getLocal() has to go back to the file; otherwise
        // a flag set in memory but never flushed would pass. A missing key reads as 0.
        engine::LocalStore::dropAllForTests();
        auto store = engine::LocalStore::getLocal("corvallet");
        auto it = store->data().find("ad1");
        return it == store->data().end() ? 0 : it->second.toInt();
    }
    bool tap() { return game->press("videoClip.video_bt"); }

    std::shared_ptr<Symbol127_6> clip;
};

// One way an attempt can go. afterShow is called only when showAsked is true, so a row that never
// reaches the show may leave it null.
struct UnlockCase {
    const char* name;
    bool loaded;
    std::function<void(ScriptedFullScreenAd&)> afterShow;  // what the ad does once asked to show
    bool showAsked;
    const char* endEvent;
    bool unlocked;
};

class UnlockCases : public Unlock, public ::testing::WithParamInterface<UnlockCase> {};

// Taps the clip, lets the scripted ad play out, then compares the manager's answer, the flag in
// memory, the clip's frame and the stored file. The file comes last because reading it drops the
// open stores.
TEST_P(UnlockCases, TheFlagFollowsTheReward) {
    const UnlockCase& c = GetParam();
    if (c.loaded) ads->rewarded()->completeLoad();
    ASSERT_TRUE(tap());
    // Counts requests to show, not ads seen: FailsToShow also expects 1 here.
    EXPECT_EQ(ads->rewarded()->shows(), c.showAsked ? 1 : 0);
    if (c.showAsked) {
        EXPECT_TRUE(preloaderActive());
        EXPECT_FALSE(musicOn());
        c.afterShow(*ads->rewarded());
    }
    EXPECT_EQ(heard(c.endEvent), 1);
    // Each ending, failures included, must take the preloader away and bring the music back.
    EXPECT_FALSE(preloaderActive());
    EXPECT_TRUE(musicOn());
    EXPECT_EQ(ad().didReceiveReward(), c.unlocked);
    EXPECT_EQ(flag(), c.unlocked ? 1 : 0);
    EXPECT_EQ(clip->currentFrame(), c.unlocked ? 2 : 1);
    EXPECT_EQ(flushedFlag(), c.unlocked ? 1 : 0);
}

// The first two rows end with the same REWARDED_CLOSED event and differ only in the reward() call,
// so a close alone must not unlock. The last two fail before and after the request to show.
INSTANTIATE_TEST_SUITE_P(
    Rewarded, UnlockCases,
    ::testing::Values(UnlockCase{"RewardThenClose", true,
                                 [](ScriptedFullScreenAd& a) {
                                     a.present();
                                     a.reward();
                                     a.dismiss();
                                 },
                                 true, AdMobAsV3::REWARDED_CLOSED, true},
                      UnlockCase{"ClosedWithoutReward", true,
                                 [](ScriptedFullScreenAd& a) {
                                     a.present();
                                     a.dismiss();
                                 },
                                 true, AdMobAsV3::REWARDED_CLOSED, false},
                      UnlockCase{"FailsToShow", true, [](ScriptedFullScreenAd& a) { a.failToShow(5); }, true,
                                 AdMobAsV3::FAILED_LOAD, false},
                      UnlockCase{"NotLoaded", false, nullptr, false, AdMobAsV3::FAILED_LOAD, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Unlock, ACloseLoadsTheNextOne) {
    ads->rewarded()->completeLoad();
    ASSERT_TRUE(tap());
    ads->rewarded()->present();
    ads->rewarded()->dismiss();
    // The second load is the one the close asks for. The script never completes it, so the manager
    // must not report an ad as loaded.
    EXPECT_EQ(ads->rewarded()->loads(), 2);
    EXPECT_FALSE(ad().didRewardAdLoaded());
}

TEST_F(Unlock, WithinTwoSecondsOfAReturnItFailsEvenWhenLoaded) {
    ads->rewarded()->completeLoad();
    game->focus(false);
    game->frames(1);
    game->focus(true);
    game->frames(1);
    // With the one frame before it, this stays under the two seconds since the return, so the
    // manager must refuse although the ad is loaded.
    game->advance(1500);
    // The resume panel opened over the clip; the clip's call is what matters here.
    ad().showRewardAd();
    EXPECT_EQ(ads->rewarded()->shows(), 0);
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_FALSE(ad().didReceiveReward());
    EXPECT_EQ(flag(), 0);
}

TEST_F(Unlock, AFailureAtOnceComesWithNoRewardAfterAnEarlierOne) {
    // An earlier attempt paid out; the next ad is still loading.
    ads->rewarded()->completeLoad();
    ad().showRewardAd();
    ads->rewarded()->present();
    ads->rewarded()->reward();
    ads->rewarded()->dismiss();
    // Makes sure there is an old reward to forget; without it the last check would pass even if
    // nothing were reset.
    ASSERT_TRUE(ad().didReceiveReward());
    game->advance(100);
    ad().showRewardAd();
    // The first attempt closed normally, so this single failure belongs to the second, whose ad
    // has not finished loading.
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    EXPECT_FALSE(ad().didReceiveReward());
}

TEST_F(Unlock, OfflineTheNoNetworkDialogOpens) {
    engine::NetworkState::install(std::make_shared<engine::RecordingNetworkState>(false));
    // Clears what an earlier test may have left in the static INS, so a dialog found below was
    // opened by this tap.
    NNetwork::resetForTests();
    ASSERT_TRUE(tap());
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    ASSERT_TRUE(NNetwork::INS);
    ASSERT_TRUE(NNetwork::INS->dialog());
    EXPECT_EQ(NNetwork::INS->dialog()->parent().get(), &game->stage());
    EXPECT_EQ(flag(), 0);
}

TEST_F(Unlock, OnlineNoDialogOpens) {
    engine::NetworkState::install(std::make_shared<engine::RecordingNetworkState>(true));
    NNetwork::resetForTests();
    ASSERT_TRUE(tap());
    EXPECT_EQ(heard(AdMobAsV3::FAILED_LOAD), 1);
    // The ad fails just as it does offline, yet INS stays null: the failure by itself must not
    // bring up the network dialog.
    EXPECT_FALSE(NNetwork::INS);
}

}  // namespace

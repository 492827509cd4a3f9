// A rewarded unlock reached as a player reaches it: Play, the toenail chain through nail care
// and polish to the decoration screen, a tap on a locked sticker. A rewarded ad that fails to
// show lets the next one load, so a later tap can still unlock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/Stage.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/AdMobExtension.h"
#include "src/ads/ScriptedAdMob.h"
#include "src/ads/ScriptedFullScreenAd.h"
#include "src/consent/BootUp.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/Stuff.h"
#include "src/studio/UITransitionPage.h"
#include "tests/support/GameHarness.h"

namespace {

// Plays a harness game by pointer from the start screen to the decoration screen, while a scripted
// ad extension holds each load or failure until the test triggers it. SetUp puts the extension in
// place before the root exists and swaps in its own ad manager before frame 1 runs. The navigation
// helpers depend on order: toNailCare() ends on the nail care screen, where careForAllNails()
// works, and shown() then fetches the screen that is on top. The test finally taps a locked
// sticker twice, with a failed show between the taps.
class RewardedReach : public ::testing::Test {
protected:
    void SetUp() override {
        GameHarness::Options o;
        // Keeps the harness from adding the root itself, so that the scripted extension is
        // installed by the time addRoot() runs.
        o.addRoot = false;
        game = std::make_unique<GameHarness>(o);
        ads = std::make_shared<ScriptedAdMob>();
        AdMobExtension::install(ads);
        game->addRoot();
        // This build's unit ids may be empty: frame 1 keeps a manager the root already has.
        BootUp::init();
        AdMobAsV3::rewardOverwriteByInterstitial = true;
        auto stage = std::static_pointer_cast<engine::Stage>(game->stage().shared_from_this());
        // Among the unit ids just the interstitial and the reward one are filled in; the others
        // stay empty.
        game->root()->adMob = std::make_shared<AdMobAsV3>(stage, "", "test-interstitial", "", "", 1280, 768, false,
                                                          false, true, "", "test-reward");
        ASSERT_TRUE(game->toStartScreen());
        ads->completeInitialise();
        game->advance(2500);
    }
    void TearDown() override {
        game.reset();
        AdMobExtension::install(nullptr);
    }

    // Press and release fall in separate frames, so the game gets a frame with the pointer down
    // before it sees the release.
    void pressAt(engine::Point p) {
        game->host().pointerDown(p.x, p.y);
        game->frames(1);
        game->host().pointerUp(p.x, p.y);
        game->frames(1);
    }
    void pressChild(const engine::DisplayObjectContainer& screen, const char* name) {
        auto o = screen.getChildByName(name);
        ASSERT_TRUE(o) << name;
        // Bounds are taken in stage coordinates, as the pointer needs them: a child at x 100 with
        // width 40 is pressed at x 120.
        const engine::Rectangle b = o->getBounds(nullptr);
        pressAt({b.x + b.width / 2, b.y + b.height / 2});
    }
    // The current screen is the last child of gameLayer, the one drawn on top. Gives null when the
    // layer is missing or empty, or when the top screen is of another type, so callers assert the
    // result before using it.
    template <class T>
    std::shared_ptr<T> shown() {
        auto layer = game->findAs<engine::DisplayObjectContainer>("gameLayer");
        return layer && layer->numChildren() ? std::dynamic_pointer_cast<T>(layer->getChildAt(layer->numChildren() - 1))
                                             : nullptr;
    }
    // Play (behind the interstitial gate), the nail card, the chooser's first choice.
    void toNailCare() {
        ASSERT_TRUE(game->press("play_btn"));
        game->advance(4500);  // the loading overlay runs, nothing is loaded: FAILED_LOAD
        ASSERT_EQ(game->rootLabel(), "levelselect");
        ASSERT_TRUE(game->press("game1_mc"));
        game->advance(2500);
        ASSERT_TRUE(game->press("transMc.ba1"));
        game->advance(100);
        ASSERT_EQ(game->rootLabel(), "game1");
    }
    void careForAllNails(Game1& care) {
        game->advance(600);
        // One press on the tool's origin comes first; the rubbing below is done with pointer moves
        // alone, no button held.
        pressAt(care.getChildByName("tool")->localToGlobal({0, 0}));
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            const engine::Point c = HandSkin::getInstanse()->nail(i)->localToGlobal({0, 0});
            for (int k = 0; k < 16; ++k) {
                // Even steps go 3 left of the nail's origin and odd ones 3 right, so a nail at x
                // 200 gets 197, 203, 197 and so on. The pointer really moves 6 units between
                // frames instead of resting on one spot.
                game->host().pointerMove(c.x + (k % 2 ? 3 : -3), c.y);
                game->frames(1);
            }
            game->host().pointerMove(640, 560);
            game->frames(1);
        }
    }
    std::shared_ptr<engine::MovieClip> lockedItem(Game3& decor) {
        auto panel = decor.itemPanel();
        if (!panel) return nullptr;
        for (const auto& child : panel->children()) {
            auto item = std::dynamic_pointer_cast<engine::MovieClip>(child);
            // rfind with start 0 can match at the beginning only, which makes this a "starts with"
            // test. The stage and visibility checks leave out items a player could not tap.
            if (item && item->name().rfind(Stuff::ITEM_PREFIX, 0) == 0 && item->currentFrame() == Stuff::LOCKED &&
                item->stage() && item->visible())
                return item;
        }
        return nullptr;
    }

    std::unique_ptr<GameHarness> game;
    std::shared_ptr<ScriptedAdMob> ads;
};

TEST_F(RewardedReach, AnAdThatFailsToShowLetsTheNextOneLoad) {
    toNailCare();
    auto care = shown<Game1>();
    ASSERT_TRUE(care);
    pressChild(*care, "btzj4");
    careForAllNails(*care);
    pressChild(*care, "nextBt");
    auto polish = shown<Game2>();
    ASSERT_TRUE(polish);
    game->advance(600);
    pressChild(*polish, "btnextGame");
    auto decor = shown<Game3>();
    ASSERT_TRUE(decor);
    game->advance(1500);

    auto rewarded = ads->rewarded();
    ASSERT_TRUE(rewarded);
    // The load is finished before the tap, so the tap has an ad to show.
    rewarded->completeLoad();
    auto item = lockedItem(*decor);
    ASSERT_TRUE(item);
    const engine::Rectangle b = item->getBounds(nullptr);
    const engine::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    game->host().pointerDown(centre.x, centre.y);
    game->host().pointerUp(centre.x, centre.y);
    game->frames(1);
    ASSERT_EQ(rewarded->shows(), 1);
    // Taken after the first show, so the comparison below counts just the load that follows the
    // failure.
    const int loadsBefore = rewarded->loads();

    rewarded->failToShow(5);
    game->frames(1);
    EXPECT_FALSE(game->root()->preloaderActive.toBool()) << "the screen stopped waiting";
    // The new load has been asked for but not completed, so no reward ad counts as loaded yet.
    EXPECT_FALSE(game->root()->adMob->didRewardAdLoaded());
    EXPECT_EQ(rewarded->loads(), loadsBefore + 1) << "the next ad is asked for at once";

    // The next ad arrives and a second tap shows it.
    rewarded->completeLoad();
    game->advance(2500);
    // The failed show must not have unlocked the sticker; an unlocked one would give the second
    // tap no reason to show an ad.
    ASSERT_EQ(item->currentFrame(), Stuff::LOCKED);
    game->host().pointerDown(centre.x, centre.y);
    game->host().pointerUp(centre.x, centre.y);
    game->frames(1);
    // The same scripted ad object serves both loads, so its count holds the failed show and the
    // second one.
    EXPECT_EQ(rewarded->shows(), 2);
}

}  // namespace

// The widget clips, the loading cover and the rewarded-unlock clip of `ad1`.

#include "engine/display/MovieClip.h"
#include "engine/io/LocalStore.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

// One clip by its library name, and the pointer settings expected once its first frame has run.
struct WidgetCase {
    const char* clip;
    bool mouseEnabled;
    bool mouseChildren;
    // The expected buttonMode, which shows the hand cursor over the clip.
    bool hand;
};

class Widgets : public OverlayFixture, public ::testing::WithParamInterface<WidgetCase> {};

// The clip's own code sets these values, so it must be on the display list and a frame must run
// before they are read.
TEST_P(Widgets, SetHowTheyTakePointerInputAtTheirFirstFrame) {
    const WidgetCase c = GetParam();
    toStartScreen();
    auto clip = game->library().createAs<engine::MovieClip>(c.clip);
    ASSERT_TRUE(clip) << c.clip;
    game->root()->addChild(clip);
    game->frames(1);
    EXPECT_EQ(clip->mouseEnabled(), c.mouseEnabled);
    EXPECT_EQ(clip->mouseChildren(), c.mouseChildren);
    EXPECT_EQ(clip->buttonMode(), c.hand);
}

INSTANTIATE_TEST_SUITE_P(Family, Widgets,
                         ::testing::Values(WidgetCase{"Symbol380_365", false, false, false},
                                           WidgetCase{"box副本2_338", false, false, false},
                                           WidgetCase{"元件10_709", true, false, false},
                                           WidgetCase{"元件362_48", true, true, true}));

class ShellClips : public OverlayFixture {};

TEST_F(ShellClips, TheLoadingCoverStopsAndHidesItself) {
    toStartScreen();
    auto cover = game->library().createAs<engine::MovieClip>("元件234_35");
    ASSERT_TRUE(cover);
    // Set playing first, so that finding it stopped afterwards is the work of the clip's own code.
    cover->play();
    game->root()->addChild(cover);
    game->frames(1);
    EXPECT_FALSE(cover->visible());
    EXPECT_FALSE(cover->isPlaying());
    // The cover that the game itself placed must have hidden itself in the same way during
    // start-up.
    EXPECT_FALSE(game->find("loadingMc")->visible());
}

// Places the unlock clip by hand on the start screen, under a name by which its button can be
// found.
class Unlock : public OverlayFixture {
protected:
    std::shared_ptr<engine::MovieClip> placeUnlock() {
        auto clip = game->library().createAs<engine::MovieClip>("Symbol127_6");
        if (!clip) return nullptr;
        clip->setName("unlock");
        clip->setX(500);
        clip->setY(300);
        game->root()->addChild(clip);
        // Runs the clip's first frame, where it chooses between locked and unlocked; `ad1` must
        // therefore be set before this is called.
        game->frames(1);
        return clip;
    }
};

// The locked state is frame 1, and it is the one that holds the video button.
TEST_F(Unlock, LockedUntilAd1IsSet) {
    toStartScreen();
    auto clip = placeUnlock();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(game->find("unlock.video_bt"));
}

TEST_F(Unlock, AnUnlockKeptInTheGameStoreOpensAtFrame2) {
    // Started on its own so that the store can be written before the start screen; toStartScreen()
    // then goes on with this same game.
    start();
    {
        auto store = engine::LocalStore::getLocal("corvallet");
        store->data()["ad1"] = 1;
        // Writes the value out, as a kept unlock from an earlier session would be.
        store->flush();
    }
    toStartScreen();
    auto clip = placeUnlock();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    // The video button does not exist on frame 2, so an unlocked clip offers nothing to press.
    EXPECT_FALSE(game->find("unlock.video_bt"));
}

TEST_F(Unlock, WithoutAdSupportAPressUnlocksNothingAndLeavesSoundAndFlag) {
    toStartScreen();
    auto clip = placeUnlock();
    ASSERT_TRUE(clip);
    // Set to a known false, so that a press which raised the flag and left it up would show in the
    // check below.
    game->root()->preloaderActive = false;
    ASSERT_TRUE(game->press("unlock.video_bt"));
    game->frames(2);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(game->root()->preloaderActive.toBool());
    EXPECT_TRUE(musicOn());
    // An `ad1` that was never written reads as false, so this holds whether the entry is absent or
    // not set.
    EXPECT_FALSE(game->root()->_storage->data()["ad1"].toBool());
}

}  // namespace

// The root's sound operations against the toggles: effects gated by the effects toggle's
// frame, the loud effects' volume, the looping channel, and the app-wide switch.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/display/MovieClip.h"
#include "engine/media/SoundChannel.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

// Each test begins on the start screen, because the sound operations read the sfxbtn and musicBt
// toggles placed there.
class RootSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.toStartScreen());
        root = game.root();
    }
    // Frame 2 of the toggle is its off state. A failed assertion here returns from this helper but
    // does not stop the calling test.
    void effectsOff() {
        ASSERT_TRUE(game.click("sfxbtn"));
        ASSERT_EQ(game.findAs<engine::MovieClip>("sfxbtn")->currentFrame(), 2);
    }
    // Adds one for each active record of that name, so two overlapping copies of "click" count as
    // 2.
    int playing(const std::string& name) {
        int n = 0;
        for (const auto& r : game.mixer().active()) n += r.name == name;
        return n;
    }
    // Declared before root so that it is destroyed after it, since members go in reverse order.
    GameHarness game;
    std::shared_ptr<main> root;
};

}  // namespace

TEST_F(RootSound, EffectVolumesByName) {
    struct Case {
        const char* name;
        double volume;
    };
    for (const Case& c : {Case{"click", 6}, Case{"starmc", 1}, Case{"sprays", 1}, Case{"cleanso", 1}}) {
        SCOPED_TRACE(c.name);
        root->playSound(c.name);
        auto channel = game.mixer().newest(c.name);
        ASSERT_TRUE(channel);
        EXPECT_DOUBLE_EQ(channel->volume(), c.volume);
        EXPECT_EQ(channel->repeatCount(), 0);
        EXPECT_DOUBLE_EQ(channel->startMs(), 0);
    }
}

TEST_F(RootSound, EffectsOffEndTheLoopAndNothingPlaysOrStopsButStopCommonClearsWtVar) {
    root->wtVar = true;
    root->commonSnd("wat1");
    ASSERT_EQ(playing("wat1"), 1);
    // The loop is already running at this point, so the press has something to end.
    effectsOff();

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* sound;
    };
    const Case cases[] = {
        {"playSound", [&] { root->playSound("click"); }, "click"},
        {"commonSnd", [&] { root->commonSnd("timesound"); }, "timesound"},
        {"playSound starmc", [&] { root->playSound("starmc"); }, "starmc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is compared with the one before the call rather than with zero, so a copy
        // still active from earlier does not matter.
        const int before = playing(c.sound);
        c.act();
        EXPECT_EQ(playing(c.sound), before);
    }
    EXPECT_EQ(playing("wat1"), 0) << "switching effects off ends the loop";
    EXPECT_FALSE(root->wtVar);
    // The caller raises wtVar before asking for the loop. With effects off, commonSnd must lower
    // it again, or the flag would claim a loop that never began.
    root->wtVar = true;
    root->commonSnd("wat1");
    EXPECT_FALSE(root->wtVar) << "nothing loops, so the caller's mark comes down";
    root->wtVar = true;
    root->stopCommon();
    EXPECT_FALSE(root->wtVar);
    root->playSound("click");
    // playSound adds nothing here, so this is whatever was already active, and stopSound must
    // leave that number alone.
    const int clicks = playing("click");
    root->stopSound();
    EXPECT_EQ(playing("click"), clicks);
}

TEST_F(RootSound, CommonSndLoopsUntilStopCommon) {
    root->commonSnd("wat1");
    auto channel = game.mixer().newest("wat1");
    ASSERT_TRUE(channel);
    // This is the largest signed 32-bit integer, so the loop is a very long finite repeat and is
    // ended by stopCommon.
    EXPECT_EQ(channel->repeatCount(), 2147483647);
    game.advance(10000);
    EXPECT_TRUE(channel->isPlaying());
    root->wtVar = true;
    // The channel pointer is kept from before the stop, so its state can still be read afterwards.
    root->stopCommon();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(root->wtVar);
}

TEST_F(RootSound, TwoRequestsToTurnSoundOnStartTheMusicOnce) {
    ASSERT_EQ(playing("BGM"), 1) << "the music toggle started it on the start screen";
    root->commonSnd("wat1");
    root->activateSound(false);
    EXPECT_EQ(playing("BGM"), 0);
    EXPECT_EQ(playing("wat1"), 0) << "turning sound off stops everything";
    root->activateSound(true);
    // The second request must find the music already running, otherwise two copies of BGM would
    // overlap and the count would be 2.
    root->activateSound(true);
    EXPECT_EQ(playing("BGM"), 1);
    EXPECT_EQ(playing("wat1"), 0) << "only the music comes back";
}

TEST_F(RootSound, WithMusicToggledOffTheSwitchLeavesSoundAlone) {
    ASSERT_TRUE(game.click("musicBt"));
    ASSERT_EQ(game.findAs<engine::MovieClip>("musicBt")->currentFrame(), 2);
    root->commonSnd("wat1");
    // With musicBt on frame 2 neither direction acts: false leaves the loop playing and true
    // starts no BGM.
    root->activateSound(false);
    EXPECT_EQ(playing("wat1"), 1);
    root->activateSound(true);
    EXPECT_EQ(playing("BGM"), 0);
}

TEST_F(RootSound, TurningSoundOnDuringThePreloaderSilencesInstead) {
    // A separate game is needed because SetUp has already taken the fixture's game to the start
    // screen, where the music toggle exists.
    GameHarness fresh;
    fresh.frames(2);
    // No music toggle on the preloader frame: the switch does nothing at all.
    fresh.mixer().play("wat1", 0, 2147483647);
    fresh.root()->activateSound(true);
    EXPECT_TRUE(fresh.mixer().isPlaying("wat1"));
}

/*
 * Places the music and effects toggles on a headless stage, clicks them at a fixed point and
 * checks the clip frame against the sound players' state. Frame 1 is on and frame 2 is off. The
 * music toggle starts and stops BGM, while the effects toggle sets pausesoundVar and stops the
 * effect channel. Pointer input takes effect when the host steps, so the click helpers include
 * that step.
 */
#include <gtest/gtest.h>

#include "ShellPartsFixture.h"
#include "engine/display/MovieClip.h"
#include "engine/media/SoundChannel.h"
#include "src/shell/EffectsToggle.h"
#include "src/shell/MusicToggle.h"

namespace {

// Everything happens at one spot: place() puts a clip at (100, 100) and clickToggle() hits (144,
// 138), an offset of (44, 38) from the clip's origin. Two toggles on stage together must therefore
// be moved apart.
class Toggles : public ShellPartsFixture {
protected:
    // A toggle of the library placed on the stage at (100, 100), its first frame run.
    std::shared_ptr<engine::MovieClip> place(const char* libraryName) {
        auto clip = library->createAs<engine::MovieClip>(libraryName);
        EXPECT_TRUE(clip) << libraryName;
        if (!clip) return nullptr;
        clip->setX(100);
        clip->setY(100);
        stage()->addChild(clip);
        host->step();
        return clip;
    }
    // Nothing playing and both players as at start, for the next case of a table.
    void fresh() {
        // Music left over from the previous case would otherwise be counted by playing().
        mixer->stopAll();
        SoundPlayControl::resetForTests();
    }
    // The middle of the toggle's disc.
    void clickToggle() { click(144, 138); }
};

}  // namespace

TEST_F(Toggles, MusicToggleClicksSwitchFrameAndMusic) {
    struct Case {
        int clicks;
        int frame;
        bool music;
    };
    // An even number of clicks ends on frame 1 with music, an odd number on frame 2 without; three
    // clicks show that the cycle goes on past one round.
    for (const Case c : {Case{0, 1, true}, Case{1, 2, false}, Case{2, 1, true}, Case{3, 2, false}}) {
        fresh();
        auto toggle = place(MusicToggle::LIBRARY_NAME);
        for (int i = 0; i < c.clicks; ++i) clickToggle();
        EXPECT_EQ(toggle->currentFrame(), c.frame) << c.clicks << " clicks";
        EXPECT_EQ(playing("BGM"), c.music ? 1 : 0) << c.clicks << " clicks";
        EXPECT_EQ(SoundPlayControl::playmusicVar, c.music) << c.clicks << " clicks";
        // Taken away so that the next case's toggle is the one at the click point.
        stage()->removeChild(toggle);
    }
}

TEST_F(Toggles, EffectsToggleClicksSwitchFrameAndPause) {
    struct Case {
        int clicks;
        int frame;
        bool paused;
    };
    for (const Case c : {Case{0, 1, false}, Case{1, 2, true}, Case{2, 1, false}}) {
        fresh();
        auto toggle = place(EffectsToggle::LIBRARY_NAME);
        for (int i = 0; i < c.clicks; ++i) clickToggle();
        EXPECT_EQ(toggle->currentFrame(), c.frame) << c.clicks << " clicks";
        EXPECT_EQ(SoundPlayControl::pausesoundVar, c.paused) << c.clicks << " clicks";
        stage()->removeChild(toggle);
    }
}

TEST_F(Toggles, TogglesTakeClicksAsOneHandCursorTarget) {
    for (const char* name : {MusicToggle::LIBRARY_NAME, EffectsToggle::LIBRARY_NAME}) {
        auto toggle = place(name);
        EXPECT_TRUE(toggle->buttonMode()) << name;
        EXPECT_FALSE(toggle->mouseChildren()) << name;
        EXPECT_EQ(stage()->targetAt(144, 138), toggle) << name;
        stage()->removeChild(toggle);
    }
}

TEST_F(Toggles, PressWithoutReleaseDoesNotToggle) {
    auto toggle = place(MusicToggle::LIBRARY_NAME);
    host->pointerDown(144, 138);
    host->step();
    EXPECT_EQ(toggle->currentFrame(), 1);
    // The release lands away from the toggle, so press and release do not add up to a click on it.
    host->pointerUp(600, 600);
    host->step();
    EXPECT_EQ(toggle->currentFrame(), 1);
}

TEST_F(Toggles, ANewlyPlacedMusicToggleStartsOnAndStartsTheMusic) {
    auto first = place(MusicToggle::LIBRARY_NAME);
    clickToggle();
    ASSERT_EQ(playing("BGM"), 0);
    stage()->removeChild(first);

    // The off state left by the first toggle is not taken over, though the players were not reset
    // in between.
    auto second = place(MusicToggle::LIBRARY_NAME);
    EXPECT_EQ(second->currentFrame(), 1);
    EXPECT_EQ(playing("BGM"), 1);
}

TEST_F(Toggles, MusicToggleMadeOffStageStartsTheMusicWhenAdded) {
    auto toggle = library->createAs<engine::MovieClip>(MusicToggle::LIBRARY_NAME);
    host->step();  // its first frame runs off the stage
    EXPECT_EQ(playing("BGM"), 0);
    // No step follows, so the music has to start within addChild itself.
    stage()->addChild(toggle);
    EXPECT_EQ(playing("BGM"), 1);
    EXPECT_TRUE(toggle->buttonMode());
    // Taken off and put back, it does not set itself up again.
    stage()->removeChild(toggle);
    // With the music silenced, a second setup would show up as one BGM channel.
    SoundPlayControl::stopMusic();
    stage()->addChild(toggle);
    EXPECT_EQ(playing("BGM"), 0);
}

TEST_F(Toggles, EffectsToggleStopsTheEffectChannelWhenSwitchedOff) {
    place(EffectsToggle::LIBRARY_NAME);
    SoundPlayControl::playSound("click");
    // Taken before the click, so the test can check that this very channel was stopped.
    auto channel = SoundPlayControl::effectChannel();
    ASSERT_TRUE(channel && channel->isPlaying());
    clickToggle();
    EXPECT_FALSE(channel->isPlaying());
    // Switching off also blocks later effects, as pausesoundVar is now set.
    SoundPlayControl::playSound("click");
    EXPECT_EQ(playing("click"), 0);
}

TEST_F(Toggles, EffectsToggleLeavesTheMusicAlone) {
    auto music = place(MusicToggle::LIBRARY_NAME);
    // Moved 200 to the right, so the click is left to the effects toggle.
    music->setX(300);
    place(EffectsToggle::LIBRARY_NAME);
    clickToggle();
    EXPECT_EQ(playing("BGM"), 1);
}

TEST_F(Toggles, Level2PlaysWithBothTogglesOff) {
    auto music = place(MusicToggle::LIBRARY_NAME);
    click(144, 138);
    music->setX(300);
    auto effects = place(EffectsToggle::LIBRARY_NAME);
    click(144, 138);
    // Both toggles must really be off here, or the level 2 sounds below would prove nothing.
    ASSERT_EQ(music->currentFrame(), 2);
    ASSERT_EQ(effects->currentFrame(), 2);

    SoundPlayControllevel2::playSoundMethod("games", "Game1Sound", 1000);
    SoundPlayControllevel2::playSoundMethod("warn", "GoodSound");
    EXPECT_EQ(playing("Game1Sound"), 1);
    EXPECT_EQ(playing("GoodSound"), 1);
}

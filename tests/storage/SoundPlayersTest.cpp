/*
 * Drives the two static sound players and reads the results from a recording mixer, either as the
 * text of its operations or as the number of active channels for a name. SoundPlayControl has a
 * music channel and an effect channel, each with its own flag; SoundPlayControllevel2 has a games
 * channel and a warn channel. A new sound on the effect, games or warn channel takes the place of
 * the old one, while music already playing is left to run.
 */
#include <gtest/gtest.h>

#include "ShellPartsFixture.h"
#include "engine/media/SoundChannel.h"

using SoundPlayers = ShellPartsFixture;

TEST_F(SoundPlayers, MusicPlaysFromOneMillisecondAsAnEndlessLoop) {
    SoundPlayControl::playMusic("BGM");
    ASSERT_EQ(mixer->operations().size(), 1u);
    EXPECT_EQ(mixer->operations()[0], "play BGM start=1 repeats=10000 volume=1");
    EXPECT_TRUE(SoundPlayControl::playmusicVar);
    EXPECT_TRUE(mixer->newest("BGM")->endless());
}

TEST_F(SoundPlayers, PlayMusicTwicePlaysOnce) {
    SoundPlayControl::playMusic("BGM");
    SoundPlayControl::playMusic("BGM");
    EXPECT_EQ(playing("BGM"), 1);
}

TEST_F(SoundPlayers, StopMusicThenPlayMusicPlaysAgain) {
    SoundPlayControl::playMusic("BGM");
    // Keeps the old channel alive so that it can be queried after the stop and compared with the
    // new one.
    auto first = SoundPlayControl::musicChannel();
    SoundPlayControl::stopMusic();
    EXPECT_FALSE(SoundPlayControl::playmusicVar);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(playing("BGM"), 0);

    SoundPlayControl::playMusic("BGM");
    EXPECT_EQ(playing("BGM"), 1);
    EXPECT_NE(SoundPlayControl::musicChannel(), first);
}

TEST_F(SoundPlayers, StoppingChannelsThatNeverPlayedDoesNothing) {
    SoundPlayControl::stopMusic();
    SoundPlayControl::stopSound();
    SoundPlayControllevel2::stopSoundMethod("games");
    SoundPlayControllevel2::stopSoundMethod("warn");
    EXPECT_TRUE(mixer->operations().empty());
}

TEST_F(SoundPlayers, EffectChannelPlaysUnlessPausedAndStopsOnlyItsNewestSound) {
    SoundPlayControl::playSound("click", 2);
    EXPECT_EQ(mixer->operations().back(), "play click start=1 repeats=2 volume=1");
    SoundPlayControl::playSound("starmc");
    SoundPlayControl::stopSound();
    // Replaced, not queued: the older sound goes on.
    EXPECT_EQ(playing("click"), 1);
    EXPECT_EQ(playing("starmc"), 0);

    SoundPlayControl::pausesoundVar = true;
    // Cleared so that the empty log below speaks only for the play call made while paused.
    mixer->clearOperations();
    SoundPlayControl::playSound("click");
    EXPECT_TRUE(mixer->operations().empty());
}

TEST_F(SoundPlayers, Level2ChannelsReplaceTheirOwnSoundOnly) {
    struct Step {
        const char* type;
        const char* name;
        double startMs;
        int repeat;
        const char* operation;  // what the mixer is asked to play
    };
    // The warn row asks for a start at 500 ms but expects start=0: the start time counts on the
    // games channel only. The games row with 1000 keeps its value.
    const Step steps[] = {
        {"games", "Game1Sound", 1000, 0, "play Game1Sound start=1000 repeats=0 volume=1"},
        {"warn", "GoodSound", 500, 1, "play GoodSound start=0 repeats=1 volume=1"},
        {"games", "ClickSound", 0, 0, "play ClickSound start=0 repeats=0 volume=1"},
    };
    for (const Step& s : steps) {
        SoundPlayControllevel2::playSoundMethod(s.type, s.name, s.startMs, s.repeat);
        EXPECT_EQ(mixer->operations().back(), s.operation);
    }
    // The games channel's first sound was stopped by its second; the warn channel kept its own.
    EXPECT_EQ(playing("Game1Sound"), 0);
    EXPECT_EQ(playing("ClickSound"), 1);
    EXPECT_EQ(playing("GoodSound"), 1);
}

TEST_F(SoundPlayers, AnyTypeButGamesIsTheWarnChannel) {
    SoundPlayControllevel2::playSoundMethod("warn", "GoodSound");
    // "alert" is no channel of its own; it pushes out the sound started under "warn".
    SoundPlayControllevel2::playSoundMethod("alert", "starmc");
    EXPECT_EQ(playing("GoodSound"), 0);
    EXPECT_EQ(playing("starmc"), 1);

    SoundPlayControllevel2::playSoundMethod("games", "Game1Sound", 1000);
    SoundPlayControllevel2::stopSoundMethod("anything");
    EXPECT_EQ(playing("starmc"), 0);
    EXPECT_EQ(playing("Game1Sound"), 1);
    SoundPlayControllevel2::stopSoundMethod("games");
    EXPECT_EQ(playing("Game1Sound"), 0);
}

TEST_F(SoundPlayers, UnknownNamesPlayNothingAndCanBeStopped) {
    SoundPlayControllevel2::playSoundMethod("games", "nope");
    SoundPlayControllevel2::stopSoundMethod("games");
    SoundPlayControl::playMusic("nope");
    SoundPlayControl::stopMusic();
    // Looks at every channel the mixer has made, not only the active ones, so an unknown name must
    // not open a channel at all.
    EXPECT_TRUE(mixer->channels().empty());
}

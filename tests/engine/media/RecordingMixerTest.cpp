/*
 * Drives RecordingMixer with a hand-moved clock, so sounds start, loop and end without audio
 * hardware or real waiting. Positions follow the clock at once, but a sound that has run out is
 * ended and its completion event sent only when pump() runs. Tests therefore either call tick(),
 * which does both steps, or advance the clock alone to look at the state in between. Besides the
 * live channels, the mixer keeps a text history of operations, which remains after the channels
 * have stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/media/RecordingMixer.h"
#include "engine/media/Sound.h"

namespace engine {
namespace {

class RecordingMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting away from zero lets a recorded start time be told from one that was left at
        // zero.
        clock.set(10000);
        setAppClock(&clock);
        mixer.addSound("pop", 500);
        mixer.addSound("tune", 3000);
        mixer.addSound("hum");  // length unknown
    }
    // The global clock pointer refers to a member of this fixture, so it must be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { setAppClock(nullptr); }

    // Advances the clock and runs the host's pump, as one tick would.
    void tick(double ms) {
        // The clock moves first, so that pump() sees the new time and can end what has just run
        // out.
        clock.advance(ms);
        mixer.pump();
    }

    ManualClock clock;
    RecordingMixer mixer;
};

TEST_F(RecordingMixerTest, UnknownNamePlaysNothingAndLogsOnce) {
    LogCapture logs;
    auto a = mixer.play("nope");
    auto b = mixer.play("nope", 0, 5, 2);
    // An unknown name yields a real object that reports isNull(), not an empty pointer, so callers
    // can use the result unchecked.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isNull());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(mixer.channels().empty());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("nope"));
    // Everything on a null channel is allowed.
    b->setVolume(3);
    b->stop();
    EXPECT_EQ(b->volume(), 3);
    // Both attempts enter the history although only the first one is logged.
    EXPECT_EQ(mixer.operations(), (std::vector<std::string>{"unknown nope", "unknown nope"}));
}

TEST_F(RecordingMixerTest, RecordsWhatWasAsked) {
    auto ch = mixer.play("tune", 1000, 3, 1.7);
    auto rec = mixer.active();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].name, "tune");
    EXPECT_DOUBLE_EQ(rec[0].volume, 1.7);
    EXPECT_DOUBLE_EQ(rec[0].startMs, 1000);
    EXPECT_EQ(rec[0].repeatCount, 3);
    EXPECT_FALSE(rec[0].endless);
    EXPECT_DOUBLE_EQ(rec[0].startedAtMs, 10000);
    // The record keeps the 1.7 that was asked for, while the volume heard is capped at 1.
    EXPECT_DOUBLE_EQ(ch->playedVolume(), 1.0);
    EXPECT_EQ(mixer.operations().back(), "play tune start=1000 repeats=3 volume=1.7");
}

TEST_F(RecordingMixerTest, VolumeChangesAreKeptAsAskedAndHeardClamped) {
    struct Case {
        double asked, heard;
    };
    for (Case c : {Case{6, 1}, Case{1.7, 1}, Case{0.25, 0.25}, Case{0, 0}, Case{-2, 0}}) {
        auto ch = mixer.play("pop");
        ch->setVolume(c.asked);
        // Each round stops its channel at the end, so the newest "pop" is the one just started.
        EXPECT_DOUBLE_EQ(mixer.newest("pop")->volume(), c.asked);
        EXPECT_DOUBLE_EQ(ch->playedVolume(), c.heard) << c.asked;
        ch->stop();
    }
    EXPECT_NE(std::find(mixer.operations().begin(), mixer.operations().end(), "volume pop 6"),
              mixer.operations().end());
}

TEST_F(RecordingMixerTest, HugeRepeatCountsLoopUntilStopped) {
    struct Case {
        std::int64_t repeats;
        bool endless;
    };
    // The threshold is 10000: from there on a count means endless, while 9999 is still a finite
    // number of passes.
    for (Case c : {Case{2147483647, true}, Case{10000, true}, Case{9999, false}, Case{0, false}, Case{1, false}}) {
        auto ch = mixer.play("pop", 0, c.repeats);
        EXPECT_EQ(ch->endless(), c.endless) << c.repeats;
        EXPECT_EQ(mixer.active().back().endless, c.endless);
        ch->stop();
    }
    auto loop = mixer.play("pop", 0, 2147483647);
    // One day is 86,400,000 ms, or 172,800 passes of the 500 ms sound.
    tick(24.0 * 3600 * 1000);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(mixer.isPlaying("pop"));
}

TEST_F(RecordingMixerTest, StopEndsOneChannelWithoutCompletion) {
    auto a = mixer.play("pop");
    auto b = mixer.play("pop");
    int completions = 0;
    a->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // No pump here: position() must follow the clock by itself, and stop() then freezes it at 200.
    clock.advance(200);
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_DOUBLE_EQ(a->position(), 200);
    ASSERT_EQ(mixer.channels().size(), 1u);
    EXPECT_EQ(mixer.channels()[0], b);
    a->stop();  // again: nothing
    // Passes the 500 ms at which the stopped channel would have ended, to show that no late
    // completion is sent.
    tick(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_DOUBLE_EQ(a->position(), 200);
}

TEST_F(RecordingMixerTest, StopAllEndsEveryChannelWithoutCompletion) {
    int completions = 0;
    for (const char* name : {"pop", "tune", "hum"}) {
        // The local pointer goes away after each round, so the mixer itself has to keep the
        // channel alive.
        auto ch = mixer.play(name, 0, 2147483647);
        ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    }
    // Fetched before stopAll() empties the list, so that the stopped channel can still be
    // questioned.
    auto held = mixer.newest("tune");
    mixer.stopAll();
    EXPECT_TRUE(mixer.channels().empty());
    EXPECT_FALSE(held->isPlaying());
    tick(5000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(mixer.operations().back(), "stopAll");
}

TEST_F(RecordingMixerTest, ChannelEndsAfterItsLengthAndCompletesFromThePump) {
    auto ch = mixer.play("pop");
    std::vector<bool> seenPlaying;
    // The channel is captured by reference; a copied shared pointer inside its own listener would
    // keep the channel alive forever.
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event& e) {
        EXPECT_EQ(e.target(), ch.get());
        // One list records both how often the event came and whether the channel still counted as
        // playing at that moment.
        seenPlaying.push_back(ch->isPlaying());
    });
    tick(499);
    EXPECT_TRUE(ch->isPlaying());
    clock.advance(1);
    EXPECT_TRUE(seenPlaying.empty()) << "delivered only from pump()";
    mixer.pump();
    ASSERT_EQ(seenPlaying.size(), 1u);
    EXPECT_FALSE(seenPlaying[0]);
    EXPECT_TRUE(mixer.channels().empty());
    EXPECT_DOUBLE_EQ(ch->position(), 500);
    tick(1000);
    EXPECT_EQ(seenPlaying.size(), 1u);
}

TEST_F(RecordingMixerTest, EndTimeFollowsOffsetAndRepeats) {
    struct Case {
        double startMs;
        std::int64_t repeats;
        // Expected time is (3000 - startMs) times the repeats, with 0 and 1 both meaning one pass.
        // From 1000 with 3 repeats that is 2000 * 3 = 6000, and from 2999 with 2 it is 1 * 2 = 2.
        double lastsMs;
    };
    // "tune" is 3000 ms long; each repeat goes back to the start offset.
    for (Case c : {Case{0, 0, 3000}, Case{0, 1, 3000}, Case{1000, 0, 2000}, Case{1000, 3, 6000}, Case{2999, 2, 2}}) {
        auto ch = mixer.play("tune", c.startMs, c.repeats);
        tick(c.lastsMs - 1);
        EXPECT_TRUE(ch->isPlaying()) << c.startMs << " x" << c.repeats;
        tick(1);
        EXPECT_FALSE(ch->isPlaying()) << c.startMs << " x" << c.repeats;
    }
}

TEST_F(RecordingMixerTest, PositionRunsFromTheOffsetAndWrapsWhenLooping) {
    auto ch = mixer.play("tune", 1000, 10000);
    clock.advance(500);
    EXPECT_DOUBLE_EQ(ch->position(), 1500);
    clock.advance(2000);  // 2500 into a 2000 ms span
    // The position is the offset plus the rest within the span: 1000 + (2500 - 2000) = 1500.
    EXPECT_DOUBLE_EQ(ch->position(), 1500);
}

TEST_F(RecordingMixerTest, StartPastTheEndCompletesAtTheNextPump) {
    auto ch = mixer.play("pop", 800);
    int completions = 0;
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    // Completion waits for the pump even though nothing is left to play, which gives the caller
    // time to attach a listener after play().
    EXPECT_EQ(completions, 0);
    mixer.pump();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(mixer.channels().empty());
}

TEST_F(RecordingMixerTest, UnknownLengthPlaysUntilStopped) {
    auto ch = mixer.play("hum");
    tick(60 * 60 * 1000);
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_DOUBLE_EQ(ch->position(), 60 * 60 * 1000);
}

TEST_F(RecordingMixerTest, CompletionListenerMayStartAndStopSounds) {
    auto first = mixer.play("pop");
    auto other = mixer.play("pop", 0, 2);  // ends later
    std::shared_ptr<SoundChannel> next;
    // The listener adds and removes channels while pump() is still delivering, so the pump must
    // tolerate its channel list changing under it.
    first->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) {
        next = mixer.play("tune");
        other->stop();
    });
    tick(500);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    ASSERT_EQ(mixer.channels().size(), 1u);
    EXPECT_EQ(mixer.channels()[0], next);
}

TEST_F(RecordingMixerTest, ChannelsOutliveTheMixer) {
    std::shared_ptr<SoundChannel> ch;
    {
        RecordingMixer local;
        local.addSound("x", 100);
        // The channel leaves the scope while its mixer is destroyed, so later calls must work
        // without a mixer behind them.
        ch = local.play("x");
    }
    EXPECT_FALSE(ch->isPlaying());
    ch->stop();
    ch->setVolume(2);
}

TEST(SoundGlobal, DefaultIsSilentAndInstallReplacesIt) {
    EXPECT_TRUE(Sound::mixer().play("BGM")->isNull());
    auto rec = std::make_shared<RecordingMixer>();
    rec->addSound("BGM", 1000);
    Sound::install(rec);
    EXPECT_EQ(&Sound::mixer(), rec.get());
    EXPECT_FALSE(Sound::mixer().play("BGM")->isNull());
    // Installing null brings back some other mixer, not an empty slot, and keeps this test's
    // recorder out of later tests.
    Sound::install(nullptr);
    EXPECT_NE(&Sound::mixer(), rec.get());
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/media/SdlMixer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Real SDL_mixer on SDL's dummy driver: no sound device needed, and the audio
// thread runs, so these tests check that real files decode and play without
// crashing, not what is heard.
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixer::open(fs::path(VAY_SOURCE_DIR) / "assets" / "sounds");
        if (!mixer) GTEST_SKIP() << "SDL audio can't open, not even with the dummy driver";
    }
    std::unique_ptr<SdlMixer> mixer;
};

TEST_F(SdlMixerTest, OpensOnTheDummyDriver) { EXPECT_EQ(mixer->driver(), "dummy"); }

TEST_F(SdlMixerTest, OnlyOneMixerAtATime) {
    EXPECT_EQ(SdlMixer::open(fs::path(VAY_SOURCE_DIR) / "assets" / "sounds"), nullptr);
}

TEST_F(SdlMixerTest, PlaysRealFilesAndStopsThem) {
    auto click = mixer->play("click", 0, 0, 6);
    ASSERT_FALSE(click->isNull());
    EXPECT_TRUE(click->isPlaying());
    EXPECT_DOUBLE_EQ(click->volume(), 6);
    auto music = mixer->play("BGM", 1, 10000);
    ASSERT_FALSE(music->isNull());
    EXPECT_TRUE(music->endless());
    auto game = mixer->play("Game1Sound", 1000);
    ASSERT_FALSE(game->isNull());
    game->setVolume(0.5);

    int completions = 0;
    music->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    music->stop();
    mixer->pump();  // the halt's report from SDL_mixer is not an end
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(music->isPlaying());

    mixer->stopAll();
    mixer->pump();
    EXPECT_TRUE(mixer->channels().empty());
}

TEST_F(SdlMixerTest, UnknownNamesAndOffsetsPastTheEnd) {
    EXPECT_TRUE(mixer->play("nope")->isNull());
    auto late = mixer->play("click", 60000);
    int completions = 0;
    late->addEventListener(SoundChannel::SOUND_COMPLETE, [&](Event&) { ++completions; });
    mixer->pump();
    EXPECT_EQ(completions, 1);
}

TEST_F(SdlMixerTest, ManyChannelsAtOnce) {
    for (int i = 0; i < 80; ++i) EXPECT_FALSE(mixer->play("starmc", 0, 10000)->isNull()) << i;
    EXPECT_EQ(mixer->channels().size(), 80u);
    mixer->stopAll();
}

// Loops must decode to their full length: a resampled file loses a few ms at
// its end, heard as a hiccup at every repeat.
TEST_F(SdlMixerTest, LoopsDecodeToTheirFullLength) {
    for (const char* name : {"BGM", "wat1", "PaoPaoSound", "timesound"}) {
        double header = mixer->soundLengthMs(name);
        ASSERT_TRUE(mixer->preload(name)) << name;
        EXPECT_NEAR(mixer->soundLengthMs(name), header, 0.1) << name;
    }
}

}  // namespace
}  // namespace engine

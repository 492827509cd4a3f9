/*
 * Keeps one music channel and one effect channel in function-local statics and starts both through
 * the shared mixer. Two public flags gate the starts: playmusicVar holds back a second playMusic
 * until stopMusic clears it, and pausesoundVar holds back new effects without stopping one that is
 * already playing.
 */
#include "src/shell/SoundPlayControl.h"

#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"

namespace {

// The music starts 1 ms in and repeats often enough to count as endless.
constexpr double kStartMs = 1;
constexpr int kMusicRepeats = 10000;

std::shared_ptr<engine::SoundChannel>& musicSlot() {
    static std::shared_ptr<engine::SoundChannel> channel;
    return channel;
}

std::shared_ptr<engine::SoundChannel>& effectSlot() {
    static std::shared_ptr<engine::SoundChannel> channel;
    return channel;
}

}  // namespace

void SoundPlayControl::playMusic(const std::string& name) {
    if (playmusicVar) return;
    playmusicVar = true;
    musicSlot() = engine::Sound::mixer().play(name, kStartMs, kMusicRepeats);
}

void SoundPlayControl::stopMusic() {
    // Null until the first playMusic. The stopped channel stays in its slot until the next start
    // replaces it.
    if (musicSlot()) musicSlot()->stop();
    playmusicVar = false;
}

void SoundPlayControl::stopSound() {
    if (effectSlot()) effectSlot()->stop();
}

void SoundPlayControl::playSound(const std::string& name, int repeat) {
    if (pausesoundVar) return;
    effectSlot() = engine::Sound::mixer().play(name, kStartMs, repeat);
}

const std::shared_ptr<engine::SoundChannel>& SoundPlayControl::musicChannel() { return musicSlot(); }

const std::shared_ptr<engine::SoundChannel>& SoundPlayControl::effectChannel() { return effectSlot(); }

void SoundPlayControl::resetForTests() {
    musicSlot().reset();
    effectSlot().reset();
    playmusicVar = false;
    pausesoundVar = false;
}

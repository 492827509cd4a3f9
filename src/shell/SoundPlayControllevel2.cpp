/*
 * Plays sounds on two slots picked by a type string. Starting a sound first stops the one held in
 * the same slot, while the other slot plays on, so a warning does not cut off a game sound.
 */
#include "src/shell/SoundPlayControllevel2.h"

#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"

namespace {

std::shared_ptr<engine::SoundChannel>& gamesSlot() {
    static std::shared_ptr<engine::SoundChannel> channel;
    return channel;
}

std::shared_ptr<engine::SoundChannel>& warnSlot() {
    static std::shared_ptr<engine::SoundChannel> channel;
    return channel;
}

// An exact match: "games" picks the games slot, and any other string, the empty one included,
// picks the warn slot.
std::shared_ptr<engine::SoundChannel>& slotFor(const std::string& type) {
    return type == SoundPlayControllevel2::GAMES ? gamesSlot() : warnSlot();
}

}  // namespace

void SoundPlayControllevel2::playSoundMethod(const std::string& type, const std::string& name, double startMs,
                                             int repeat) {
    // A reference, so the assignment below replaces the stored channel itself.
    auto& slot = slotFor(type);
    if (slot) slot->stop();
    // Only the games channel honours a start time; warnings always play whole.
    double from = type == GAMES ? startMs : 0;
    slot = engine::Sound::mixer().play(name, from, repeat);
}

void SoundPlayControllevel2::stopSoundMethod(const std::string& type) {
    if (auto& slot = slotFor(type)) slot->stop();
}

const std::shared_ptr<engine::SoundChannel>& SoundPlayControllevel2::gamesChannel() { return gamesSlot(); }

const std::shared_ptr<engine::SoundChannel>& SoundPlayControllevel2::warnChannel() { return warnSlot(); }

void SoundPlayControllevel2::resetForTests() {
    gamesSlot().reset();
    warnSlot().reset();
}

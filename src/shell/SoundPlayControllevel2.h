#pragma once
// The mini-games' player: a "games" channel and a "warn" channel, each holding the last sound
// started on it. Neither toggle affects it.

#include <memory>
#include <string>

namespace engine {
class SoundChannel;
}

class SoundPlayControllevel2 {
public:
    static constexpr const char* GAMES = "games";

    // "games": replaces the games channel's sound, playing from `startMs`; any other type
    // replaces the warn channel's, always from the start.
    static void playSoundMethod(const std::string& type, const std::string& name, double startMs = 0, int repeat = 0);
    static void stopSoundMethod(const std::string& type);

    static const std::shared_ptr<engine::SoundChannel>& gamesChannel();
    static const std::shared_ptr<engine::SoundChannel>& warnChannel();

    static void resetForTests();
};

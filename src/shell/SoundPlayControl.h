#pragma once
// The music-and-effects player: the background music for the music toggle and one effect
// channel. Everything is static; the channels live for the run.

#include <memory>
#include <string>

namespace engine {
class SoundChannel;
}

class SoundPlayControl {
public:
    // The music is playing: keeps a second playMusic from starting a second copy.
    static inline bool playmusicVar = false;
    // Effects paused by the effects toggle.
    static inline bool pausesoundVar = false;

    // Plays `name` from 1 ms, looping, unless the music is already playing.
    static void playMusic(const std::string& name);
    static void stopMusic();
    // Stops the effect channel.
    static void stopSound();
    // Plays `name` on the effect channel from 1 ms unless effects are paused.
    static void playSound(const std::string& name, int repeat = 0);

    static const std::shared_ptr<engine::SoundChannel>& musicChannel();
    static const std::shared_ptr<engine::SoundChannel>& effectChannel();

    // Forgets the channels and flags, as a new run starts.
    static void resetForTests();
};

#pragma once
// One playing sound, as the game holds it: stop it, change its volume, read its
// position, and hear about its end (SOUND_COMPLETE, delivered from the mixer's
// pump on the main thread). A channel for a sound that doesn't exist is a null
// channel: every operation on it is allowed and does nothing.

#include <cstdint>
#include <string>

#include "engine/core/EventDispatcher.h"

namespace engine {

class SoundMixer;

class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    SoundChannel(SoundMixer* mixer, std::uint64_t id, std::string name, double startMs, std::int64_t repeatCount,
                 double volume, double startedAtMs, double lengthMs);
    ~SoundChannel() override = default;

    // A null channel: no mixer, no sound.
    static std::shared_ptr<SoundChannel> makeNull(std::string name, double volume);

    bool isNull() const { return id_ == 0; }
    bool isPlaying() const { return playing_; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    double startMs() const { return startMs_; }
    std::int64_t repeatCount() const { return repeatCount_; }
    bool endless() const;
    double startedAtMs() const { return startedAtMs_; }
    // Length of the whole sound in ms; negative when unknown.
    double lengthMs() const { return lengthMs_; }
    // Times the sound plays from the start offset: at least once.
    std::int64_t plays() const { return repeatCount_ < 1 ? 1 : repeatCount_; }
    // App-clock time at which the last play ends; negative for endless or unknown lengths.
    double endsAtMs() const;

    // Volume as asked (1 = normal; above 1 is kept), and as it is heard (0..1).
    double volume() const { return volume_; }
    double playedVolume() const;
    void setVolume(double volume);

    // Milliseconds into the sound of the current play; frozen once the channel ends.
    double position() const;

    // Ends the channel without SOUND_COMPLETE; nothing when it has ended already.
    void stop();

    // Backend bookkeeping (the SDL channel number, for instance).
    int backendSlot() const { return slot_; }
    void setBackendSlot(int slot) { slot_ = slot; }

private:
    friend class SoundMixer;
    double positionAt(double nowMs) const;
    void markEnded(double nowMs);

    SoundMixer* mixer_;
    std::uint64_t id_;
    std::string name_;
    double startMs_;
    std::int64_t repeatCount_;
    double volume_;
    double startedAtMs_;
    double lengthMs_;
    bool playing_ = false;
    double endedPosition_ = 0;
    int slot_ = -1;
};

}  // namespace engine

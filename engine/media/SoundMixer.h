#pragma once
// Sound playback by library name. The game asks for a sound by its name (the
// file stem in assets/sounds), from a start offset, with a repeat count and a
// volume, and gets a channel. The backend (SDL_mixer, or the recording mixer
// of headless runs and tests) only starts, stops and re-levels channels and
// reports which ones ended; the bookkeeping the game sees is shared here.
//
// Repeat counts: the sound plays max(1, count) times, each time from the start
// offset; counts of kEndlessRepeats and more (the game uses 10000 and 2^31 - 1)
// loop until stopped.
//
// pump() is called by the host once per tick; channel ends are delivered from
// there, never from inside play() or from the audio thread.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SoundChannel.h"

namespace engine {

class SoundMixer {
public:
    static constexpr std::int64_t kEndlessRepeats = 10000;
    static bool isEndless(std::int64_t repeatCount) { return repeatCount >= kEndlessRepeats; }

    SoundMixer() = default;
    virtual ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // A new channel playing `name`; a null channel (logged once per name) when
    // there is no such sound or the backend can't play it.
    std::shared_ptr<SoundChannel> play(std::string_view name, double startMs = 0, std::int64_t repeatCount = 0,
                                       double volume = 1.0);
    // Ends every channel, without SOUND_COMPLETE.
    void stopAll();
    // Delivers SOUND_COMPLETE for channels that ended since the last pump.
    void pump();

    virtual bool hasSound(std::string_view name) const = 0;
    // Length of the named sound in ms; negative when unknown (such channels last until stopped).
    virtual double soundLengthMs(std::string_view name) = 0;

    // Channels still playing, oldest first.
    const std::vector<std::shared_ptr<SoundChannel>>& channels() const { return active_; }
    bool isPlaying(std::string_view name) const;

protected:
    // Starts the backend's playback of a channel; false when it can't.
    virtual bool startChannel(SoundChannel& channel) = 0;
    virtual void stopChannel(SoundChannel& channel) = 0;
    virtual void applyVolume(SoundChannel& channel) = 0;
    virtual void stopAllChannels() = 0;
    // Appends the ids of channels that ended on their own since the last call.
    virtual void collectFinished(std::vector<std::uint64_t>& ids) = 0;
    // Told about a request for a name without a sound.
    virtual void onUnknown(std::string_view name) {}

private:
    friend class SoundChannel;
    void stop(SoundChannel& channel);
    void changeVolume(SoundChannel& channel);
    void release(std::uint64_t id);

    std::vector<std::shared_ptr<SoundChannel>> active_;
    std::vector<std::uint64_t> finished_;
    std::vector<std::uint64_t> endedAtStart_;  // started past the sound's end
    std::set<std::string, std::less<>> unknownLogged_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine

/*
 * Keeps the list of playing channels and turns backend reports into events. play() adds a channel,
 * stop() and stopAll() remove it silently, and pump() removes finished ones and dispatches
 * SOUND_COMPLETE. The list shares ownership, so a sound plays on even when the game drops its
 * channel. Channels are matched by id, which starts at 1 because 0 marks a null channel.
 */
#include "engine/media/SoundMixer.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

// The derived backend is already destroyed at this point, so its virtual methods can't be called;
// only the channels' own state is changed.
SoundMixer::~SoundMixer() {
    // Channels the game still holds outlive us: detach them so they no longer call back.
    double now = appClock().nowMs();
    for (auto& ch : active_) {
        ch->markEnded(now);
        ch->mixer_ = nullptr;
    }
}

std::shared_ptr<SoundChannel> SoundMixer::play(std::string_view name, double startMs, std::int64_t repeatCount,
                                               double volume) {
    if (!hasSound(name)) {
        if (unknownLogged_.find(name) == unknownLogged_.end()) {
            unknownLogged_.emplace(name);
            log("[SOUND] no sound named \"" + std::string(name) + "\"");
        }
        onUnknown(name);
        return SoundChannel::makeNull(std::string(name), volume);
    }
    double length = soundLengthMs(name);
    startMs = std::max(0.0, startMs);
    auto ch = std::make_shared<SoundChannel>(this, nextId_++, std::string(name), startMs, repeatCount, volume,
                                             appClock().nowMs(), length);
    if (length >= 0 && startMs >= length) {
        // Nothing left to hear: the channel ends at the next pump, as a finished one would.
        ch->playing_ = true;
        active_.push_back(ch);
        endedAtStart_.push_back(ch->id());
        return ch;
    }
    // The channel is listed and marked as playing only after the backend accepts it, so a failed
    // start leaves nothing to clean up.
    if (!startChannel(*ch)) {
        log("[SOUND] can't play \"" + std::string(name) + "\"");
        return SoundChannel::makeNull(std::string(name), volume);
    }
    ch->playing_ = true;
    active_.push_back(ch);
    return ch;
}

// Also reached for a channel that began past its sound's end and never went through
// startChannel(), so stopChannel() must accept one without a backend slot. The release comes last
// because it may drop the list's reference.
void SoundMixer::stop(SoundChannel& channel) {
    stopChannel(channel);
    channel.markEnded(appClock().nowMs());
    release(channel.id());
}

void SoundMixer::changeVolume(SoundChannel& channel) { applyVolume(channel); }

void SoundMixer::release(std::uint64_t id) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const auto& ch) { return ch->id() == id; });
    if (it != active_.end()) active_.erase(it);
}

void SoundMixer::stopAll() {
    stopAllChannels();
    double now = appClock().nowMs();
    auto ended = std::move(active_);
    active_.clear();
    // Otherwise these ids would linger until the next pump, though their channels are gone.
    endedAtStart_.clear();
    for (auto& ch : ended) ch->markEnded(now);
}

void SoundMixer::pump() {
    finished_.clear();
    collectFinished(finished_);
    finished_.insert(finished_.end(), endedAtStart_.begin(), endedAtStart_.end());
    // Emptied before any listener runs, so a sound that a listener starts past its end waits for
    // the next pump.
    endedAtStart_.clear();
    if (finished_.empty()) return;

    // Take every ended channel off the list first: listeners may play or stop others.
    std::vector<std::shared_ptr<SoundChannel>> ended;
    double now = appClock().nowMs();
    for (std::uint64_t id : finished_) {
        auto it = std::find_if(active_.begin(), active_.end(), [id](const auto& ch) { return ch->id() == id; });
        // The channel was stopped after the backend had finished it but before this pump, so it
        // gets no event.
        if (it == active_.end()) continue;
        auto ch = *it;
        active_.erase(it);
        // The backend may finish slightly ahead of the app clock. If the end is due at 5000 and
        // now is 4990, using 5000 freezes the position at the full length rather than just short
        // of it. Endless or unknown lengths give -1, so now is used.
        ch->markEnded(std::max(now, ch->endsAtMs()));
        ended.push_back(std::move(ch));
    }
    for (auto& ch : ended) ch->dispatchEvent(Event(SoundChannel::SOUND_COMPLETE));
}

bool SoundMixer::isPlaying(std::string_view name) const {
    return std::any_of(active_.begin(), active_.end(), [name](const auto& ch) { return ch->name() == name; });
}

}  // namespace engine

/*
 * Holds the state of one sound and computes its position from the app clock instead of asking the
 * backend. Stopping and volume changes go through the owning mixer, which also sets playing_ and
 * calls markEnded(). Once mixer_ is null, as in a null channel or after the mixer's destruction,
 * those calls touch no backend.
 */
#include "engine/media/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/media/SoundMixer.h"

namespace engine {

SoundChannel::SoundChannel(SoundMixer* mixer, std::uint64_t id, std::string name, double startMs,
                           std::int64_t repeatCount, double volume, double startedAtMs, double lengthMs)
    : mixer_(mixer),
      id_(id),
      name_(std::move(name)),
      startMs_(startMs),
      repeatCount_(repeatCount),
      volume_(volume),
      startedAtMs_(startedAtMs),
      lengthMs_(lengthMs),
      endedPosition_(startMs) {}

std::shared_ptr<SoundChannel> SoundChannel::makeNull(std::string name, double volume) {
    return std::make_shared<SoundChannel>(nullptr, 0, std::move(name), 0, 0, volume, appClock().nowMs(), -1);
}

bool SoundChannel::endless() const { return SoundMixer::isEndless(repeatCount_); }

double SoundChannel::endsAtMs() const {
    if (endless() || lengthMs_ < 0) return -1;
    double span = std::max(0.0, lengthMs_ - startMs_);
    return startedAtMs_ + static_cast<double>(plays()) * span;
}

double SoundChannel::playedVolume() const {
    if (!(volume_ > 0)) return 0;  // also NaN
    return std::min(volume_, 1.0);
}

void SoundChannel::setVolume(double volume) {
    volume_ = volume;
    if (mixer_ && playing_) mixer_->changeVolume(*this);
}

// With start 1000, length 5000 and two plays, the span is 4000: 5000 ms after the start the second
// play is at 2000, and from 8000 ms on the answer stays 5000. An unknown length can't be wrapped,
// so the position just keeps growing.
double SoundChannel::positionAt(double nowMs) const {
    double elapsed = std::max(0.0, nowMs - startedAtMs_);
    if (lengthMs_ < 0) return startMs_ + elapsed;
    double span = lengthMs_ - startMs_;
    if (span <= 0) return lengthMs_;
    if (!endless() && elapsed >= static_cast<double>(plays()) * span) return lengthMs_;
    return startMs_ + std::fmod(elapsed, span);
}

double SoundChannel::position() const { return playing_ ? positionAt(appClock().nowMs()) : endedPosition_; }

// Only the first call counts, so the frozen position survives a later one.
void SoundChannel::markEnded(double nowMs) {
    if (!playing_) return;
    endedPosition_ = positionAt(nowMs);
    playing_ = false;
}

void SoundChannel::stop() {
    if (mixer_ && playing_) mixer_->stop(*this);
}

}  // namespace engine

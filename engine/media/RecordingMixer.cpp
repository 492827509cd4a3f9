/*
 * Stands in for an audio backend by keeping a table of known sounds and appending a text line for
 * each operation the base mixer asks for. Channels live in the base class; this code reads them
 * through channels() to take snapshots, find one by name and decide which have run out against the
 * app clock. Sound lengths are read from the files on first request and then kept.
 */
#include "engine/media/RecordingMixer.h"

#include <sstream>

#include "engine/core/Clock.h"

namespace engine {
namespace {

// Ten significant digits keep a value such as 1234567 readable; the stream's default of six would
// log 1.23457e+06.
std::string number(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

}  // namespace

RecordingMixer::RecordingMixer(const std::filesystem::path& soundsFolder) {
    SoundFiles files(soundsFolder);
    // Length -1 with lengthRead false is a placeholder, so building the mixer opens no sound file
    // for its length.
    for (const auto& [name, path] : files.all()) sounds_[name] = Known{path, -1, false};
}

void RecordingMixer::addSound(std::string name, double lengthMs) {
    // Marked as read because there is no file to ask. An existing entry of the same name is
    // replaced.
    sounds_[std::move(name)] = Known{{}, lengthMs, true};
}

bool RecordingMixer::hasSound(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

double RecordingMixer::soundLengthMs(std::string_view name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return -1;
    Known& k = it->second;
    if (!k.lengthRead) {
        k.lengthMs = SoundFiles::readLengthMs(k.file);
        // Set whatever the result, so a file whose length can't be read isn't opened again.
        k.lengthRead = true;
    }
    return k.lengthMs;
}

std::vector<RecordingMixer::Record> RecordingMixer::active() const {
    std::vector<Record> out;
    out.reserve(channels().size());
    for (const auto& ch : channels())
        out.push_back(Record{ch->id(), ch->name(), ch->volume(), ch->startMs(), ch->repeatCount(), ch->endless(),
                             ch->startedAtMs()});
    return out;
}

std::shared_ptr<SoundChannel> RecordingMixer::newest(std::string_view name) const {
    // Searches from the back, relying on channels() being in start order.
    for (auto it = channels().rbegin(); it != channels().rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

bool RecordingMixer::startChannel(SoundChannel& ch) {
    operations_.push_back("play " + ch.name() + " start=" + number(ch.startMs()) +
                          " repeats=" + std::to_string(ch.repeatCount()) + " volume=" + number(ch.volume()));
    // There is no device that could refuse the sound.
    return true;
}

void RecordingMixer::stopChannel(SoundChannel& ch) { operations_.push_back("stop " + ch.name()); }

void RecordingMixer::applyVolume(SoundChannel& ch) {
    operations_.push_back("volume " + ch.name() + " " + number(ch.volume()));
}

// Logs a single line, with no "stop" line for each channel.
void RecordingMixer::stopAllChannels() { operations_.push_back("stopAll"); }

void RecordingMixer::collectFinished(std::vector<std::uint64_t>& ids) {
    double now = appClock().nowMs();
    for (const auto& ch : channels()) {
        double end = ch->endsAtMs();
        // A negative end means the channel has no known end. One that ends exactly now counts as
        // finished. Only ids are gathered here; channels() isn't changed while it is being walked.
        if (end >= 0 && end <= now) {
            ids.push_back(ch->id());
            operations_.push_back("end " + ch->name());
        }
    }
}

void RecordingMixer::onUnknown(std::string_view name) { operations_.push_back("unknown " + std::string(name)); }

}  // namespace engine

#pragma once
// The mixer of headless runs and tests: plays nothing, remembers everything.
// It keeps the channels that are playing (name, volume as asked, start offset,
// repeats, the app-clock time they started) and a log of operations, and ends
// each channel when its sound's length has passed on the app clock (lengths
// come from the files' headers; a sound of unknown length plays until stopped).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SoundFiles.h"
#include "engine/media/SoundMixer.h"

namespace engine {

class RecordingMixer : public SoundMixer {
public:
    struct Record {
        std::uint64_t id;
        std::string name;
        double volume;  // as asked, above 1 included
        double startMs;
        std::int64_t repeatCount;
        bool endless;
        double startedAtMs;
    };

    RecordingMixer() = default;
    // Knows the sounds of a folder, by file stem.
    explicit RecordingMixer(const std::filesystem::path& soundsFolder);
    ~RecordingMixer() override = default;

    // Makes a sound known without a file; a negative length plays until stopped.
    void addSound(std::string name, double lengthMs = -1);

    bool hasSound(std::string_view name) const override;
    double soundLengthMs(std::string_view name) override;

    std::vector<Record> active() const;
    // The newest playing channel of that name, if any.
    std::shared_ptr<SoundChannel> newest(std::string_view name) const;

    // Lines such as "play BGM start=1 repeats=10000 volume=1", "volume click 6",
    // "stop wat1", "stopAll", "end starmc", "unknown nope".
    const std::vector<std::string>& operations() const { return operations_; }
    void clearOperations() { operations_.clear(); }

protected:
    bool startChannel(SoundChannel& channel) override;
    void stopChannel(SoundChannel& channel) override;
    void applyVolume(SoundChannel& channel) override;
    void stopAllChannels() override;
    void collectFinished(std::vector<std::uint64_t>& ids) override;
    void onUnknown(std::string_view name) override;

private:
    struct Known {
        std::filesystem::path file;  // empty for sounds added by hand
        double lengthMs = -1;
        bool lengthRead = false;
    };
    std::map<std::string, Known, std::less<>> sounds_;
    std::vector<std::string> operations_;
};

}  // namespace engine

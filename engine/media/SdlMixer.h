#pragma once
// Sound through SDL2_mixer. Every sound is a decoded chunk (music streams can't
// start at an offset per channel or overlap, and the game's longest sound, the
// background tune, is small enough to keep decoded), cached by name on first
// play or by preload(). A start offset plays a view into the decoded chunk, so
// repeats go back to the offset as the game expects.
//
// SDL_mixer reports finished channels on its audio thread; they are queued
// under a lock and turned into SOUND_COMPLETE by pump() on the main thread.
// SDL_mixer is process-wide, so only one SdlMixer can be open at a time.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/SoundFiles.h"
#include "engine/media/SoundMixer.h"

struct Mix_Chunk;

namespace engine {

class SdlMixer : public SoundMixer {
public:
    struct Options {
        int frequency = 44100;
        int outputChannels = 2;
        int bufferFrames = 1024;
        int mixChannels = 32;  // grown on demand up to 256
    };

    // Opens the audio device; when none opens, SDL's "dummy" driver instead.
    // Null when even that fails or another SdlMixer is open.
    static std::unique_ptr<SdlMixer> open(const std::filesystem::path& soundsFolder);
    static std::unique_ptr<SdlMixer> open(const std::filesystem::path& soundsFolder, const Options& options);
    ~SdlMixer() override;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

    // Decodes a sound now rather than at its first play; false when it can't.
    bool preload(std::string_view name);

    bool hasSound(std::string_view name) const override { return files_.has(name); }
    double soundLengthMs(std::string_view name) override;

protected:
    bool startChannel(SoundChannel& channel) override;
    void stopChannel(SoundChannel& channel) override;
    void applyVolume(SoundChannel& channel) override;
    void stopAllChannels() override;
    void collectFinished(std::vector<std::uint64_t>& ids) override;

private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        double lengthMs = -1;
        std::map<std::uint32_t, Mix_Chunk*> views;  // by start offset in bytes
    };

    SdlMixer(std::filesystem::path folder, std::string driver, int frequency, int bytesPerFrame, int mixChannels);
    Decoded* decoded(std::string_view name);
    Mix_Chunk* chunkFrom(Decoded& d, double startMs);
    int freeSlot();

    SoundFiles files_;
    std::string driver_;
    int frequency_;
    int bytesPerFrame_;
    std::map<std::string, Decoded, std::less<>> decoded_;
    std::map<std::string, double, std::less<>> headerLengths_;
    std::vector<std::uint64_t> slots_;  // SDL channel -> our channel id (0 = free)
    std::vector<int> finishedSlots_;
};

}  // namespace engine

/*
 * Plays named sounds through SDL_mixer, whose functions are bound at run time and reached through
 * mix(). open() claims the process-wide gOpen flag, opens a device and hands its real format to
 * the constructor. Starting a channel runs from decoded() through chunkFrom() and freeSlot() to
 * playChannel, after which slots_ ties the SDL channel to the channel's id. Ends travel back
 * through gFinished, which onChannelFinished() fills and collectFinished() drains.
 */
#include "engine/media/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxMixChannels = 256;

// SDL_mixer, with the codec libraries it brings, is loaded when a mixer first opens rather
// than with the program, so the window's first frame does not wait for them.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The pointer types come from SDL_mixer's own header. A new entry also needs a bind in
// loadMixerLibrary(), or it stays null.
struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) channelFinished = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_LoadWAV) loadWAV = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoad_RAW = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
};

// The library's functions; null (and a log line) when it cannot be loaded.
const MixerLibrary* loadMixerLibrary() {
    return lateTable<MixerLibrary>(kMixerLibrary, "[SOUND]", [](LateLibrary& library, MixerLibrary& table) {
        library.bind(table.init, "Mix_Init");
        library.bind(table.quit, "Mix_Quit");
        library.bind(table.openAudio, "Mix_OpenAudio");
        library.bind(table.closeAudio, "Mix_CloseAudio");
        library.bind(table.querySpec, "Mix_QuerySpec");
        library.bind(table.allocateChannels, "Mix_AllocateChannels");
        library.bind(table.channelFinished, "Mix_ChannelFinished");
        library.bind(table.haltChannel, "Mix_HaltChannel");
        library.bind(table.freeChunk, "Mix_FreeChunk");
        library.bind(table.loadWAV, "Mix_LoadWAV");
        library.bind(table.quickLoad_RAW, "Mix_QuickLoad_RAW");
        library.bind(table.playing, "Mix_Playing");
        library.bind(table.volume, "Mix_Volume");
        library.bind(table.playChannel, "Mix_PlayChannel");
    });
}

// Only called once a mixer is open, which needed the library.
const MixerLibrary& mix() { return *loadMixerLibrary(); }

// Filled on SDL_mixer's audio thread, drained by pump().
std::mutex gFinishedMutex;
std::vector<int> gFinished;
std::atomic<bool> gOpen{false};

// SDL_mixer passes just the channel number, so the queue lives outside the class. No SDL_mixer
// function may be called from this callback.
void onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(gFinishedMutex);
    gFinished.push_back(channel);
}

bool openDevice(const SdlMixer::Options& o) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mix().openAudio(o.frequency, MIX_DEFAULT_FORMAT, o.outputChannels, o.bufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlMixer> SdlMixer::open(const std::filesystem::path& soundsFolder) {
    return open(soundsFolder, Options{});
}

std::unique_ptr<SdlMixer> SdlMixer::open(const std::filesystem::path& soundsFolder, const Options& options) {
    if (!loadMixerLibrary()) return nullptr;
    // exchange() tests and claims the flag in one step; the failure path below and the destructor
    // give it back.
    if (gOpen.exchange(true)) {
        log("[SOUND] a mixer is already open");
        return nullptr;
    }
    if (!openDevice(options)) {
        log(std::string("[SOUND] no audio device (") + SDL_GetError() + "), using the dummy driver");
        // The override priority makes the hint win over a driver chosen in the environment, which
        // may be the one that just failed.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice(options)) {
            log(std::string("[SOUND] can't open audio: ") + SDL_GetError());
            gOpen = false;
            return nullptr;
        }
    }
    mix().init(MIX_INIT_OGG);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix().querySpec(&frequency, &format, &channels);
    // Offsets and lengths are computed in the format the device reports, as loaded chunks are
    // converted to it: 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
    int bytesPerFrame = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    int mixChannels = std::clamp(options.mixChannels, 1, kMaxMixChannels);
    return std::unique_ptr<SdlMixer>(
        new SdlMixer(soundsFolder, driver ? driver : "", frequency, bytesPerFrame, mixChannels));
}

SdlMixer::SdlMixer(std::filesystem::path folder, std::string driver, int frequency, int bytesPerFrame, int mixChannels)
    : files_(folder), driver_(std::move(driver)), frequency_(frequency), bytesPerFrame_(bytesPerFrame) {
    mix().allocateChannels(mixChannels);
    slots_.assign(std::size_t(mixChannels), 0);
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
        gFinished.reserve(kMaxMixChannels * 2);  // no allocation on the audio thread in normal use
    }
    finishedSlots_.reserve(kMaxMixChannels * 2);
    mix().channelFinished(onChannelFinished);
}

SdlMixer::~SdlMixer() {
    // The order matters: the callback goes first so the halt queues nothing, playback stops before
    // its samples are freed, and gOpen is released last, once the device is closed.
    mix().channelFinished(nullptr);
    mix().haltChannel(-1);
    for (auto& [name, d] : decoded_) {
        for (auto& [offset, view] : d.views) mix().freeChunk(view);
        mix().freeChunk(d.chunk);
    }
    decoded_.clear();
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
    }
    gOpen = false;
}

// The returned pointer stays valid while the mixer lives: map nodes don't move, and entries are
// erased only in the destructor, which frees their chunks.
SdlMixer::Decoded* SdlMixer::decoded(std::string_view name) {
    auto it = decoded_.find(name);
    if (it != decoded_.end()) return it->second.chunk ? &it->second : nullptr;
    Decoded d;
    if (const auto* file = files_.find(name)) {
        d.chunk = mix().loadWAV(file->string().c_str());
        if (!d.chunk) log("[SOUND] can't decode \"" + file->string() + "\": " + SDL_GetError());
    }
    // At 44100 Hz and 4 bytes per frame, 176400 bytes are 44100 frames, or 1000 ms. Without a
    // chunk the length stays -1.
    if (d.chunk && bytesPerFrame_ > 0 && frequency_ > 0)
        d.lengthMs = double(d.chunk->alen / Uint32(bytesPerFrame_)) * 1000.0 / frequency_;
    // A failed decode is remembered too, so it is tried (and logged) once.
    auto& slot = decoded_[std::string(name)] = d;
    return slot.chunk ? &slot : nullptr;
}

bool SdlMixer::preload(std::string_view name) { return decoded(name) != nullptr; }

// Prefers the decoded length, else reads the headers without decoding. An unknown length is cached
// as -1 too.
double SdlMixer::soundLengthMs(std::string_view name) {
    if (auto it = decoded_.find(name); it != decoded_.end()) return it->second.lengthMs;
    auto it = headerLengths_.find(name);
    if (it == headerLengths_.end()) {
        const auto* file = files_.find(name);
        double len = file ? SoundFiles::readLengthMs(*file) : -1;
        it = headerLengths_.emplace(std::string(name), len).first;
    }
    return it->second;
}

Mix_Chunk* SdlMixer::chunkFrom(Decoded& d, double startMs) {
    // Rounding down to whole frames keeps the samples aligned. At 44100 Hz and 4 bytes per frame,
    // 1 ms is 44.1 frames, so 44 frames or 176 bytes; an offset under one frame plays the whole
    // chunk.
    auto frames = std::uint64_t(std::floor(startMs * frequency_ / 1000.0));
    std::uint64_t bytes = frames * std::uint64_t(bytesPerFrame_);
    if (bytes == 0) return d.chunk;
    // Nothing is left to play, so startChannel() refuses. Past this check the offset fits 32 bits,
    // because alen does.
    if (bytes >= d.chunk->alen) return nullptr;
    auto offset = std::uint32_t(bytes);
    auto it = d.views.find(offset);
    if (it != d.views.end()) return it->second;
    // A view into the decoded samples; freeing it leaves the samples alone.
    Mix_Chunk* view = mix().quickLoad_RAW(d.chunk->abuf + offset, d.chunk->alen - offset);
    if (view) d.views.emplace(offset, view);
    return view;
}

// A slot whose sound has ended keeps its id until collectFinished() sees it, so it isn't reused
// before its end is reported. With none free the count doubles, 32 to 64 and so on up to 256; at
// 256 the answer is -1.
int SdlMixer::freeSlot() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == 0 && !mix().playing(int(i))) return int(i);
    if (slots_.size() >= std::size_t(kMaxMixChannels)) return -1;
    auto grown = std::min<std::size_t>(slots_.size() * 2, kMaxMixChannels);
    int first = int(slots_.size());
    mix().allocateChannels(int(grown));
    slots_.resize(grown, 0);
    return first;
}

bool SdlMixer::startChannel(SoundChannel& ch) {
    Decoded* d = decoded(ch.name());
    if (!d) return false;
    Mix_Chunk* chunk = chunkFrom(*d, ch.startMs());
    if (!chunk) return false;
    int slot = freeSlot();
    if (slot < 0) return false;
    // SDL_mixer counts the repeats after the first play: 3 plays become 2 loops, a single play 0,
    // and -1 loops until halted. The cap keeps a large count within int.
    std::int64_t extra = std::min<std::int64_t>(ch.plays() - 1, INT_MAX);
    int loops = ch.endless() ? -1 : int(extra);
    // Set before the start, so the first samples are already at the right level: a played volume
    // of 0.5 becomes 64 of 128.
    mix().volume(slot, int(std::lround(ch.playedVolume() * MIX_MAX_VOLUME)));
    if (mix().playChannel(slot, chunk, loops) < 0) return false;
    // Recorded after playChannel succeeded, so a failed start leaves the slot free.
    slots_[std::size_t(slot)] = ch.id();
    ch.setBackendSlot(slot);
    return true;
}

void SdlMixer::stopChannel(SoundChannel& ch) {
    // The slot may have passed to another sound since this channel ended; the id comparison keeps
    // a stale channel from halting it.
    int slot = ch.backendSlot();
    if (slot < 0 || std::size_t(slot) >= slots_.size() || slots_[std::size_t(slot)] != ch.id()) return;
    // Free the slot first: the halt reports it as finished, and pump() must not take that for an end.
    slots_[std::size_t(slot)] = 0;
    mix().haltChannel(slot);
}

void SdlMixer::applyVolume(SoundChannel& ch) {
    int slot = ch.backendSlot();
    if (slot < 0 || std::size_t(slot) >= slots_.size() || slots_[std::size_t(slot)] != ch.id()) return;
    mix().volume(slot, int(std::lround(ch.playedVolume() * MIX_MAX_VOLUME)));
}

void SdlMixer::stopAllChannels() {
    std::fill(slots_.begin(), slots_.end(), 0);
    mix().haltChannel(-1);
}

void SdlMixer::collectFinished(std::vector<std::uint64_t>& ids) {
    finishedSlots_.clear();
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        finishedSlots_.assign(gFinished.begin(), gFinished.end());
        gFinished.clear();  // keeps its reserve, so the audio thread doesn't allocate
    }
    for (int slot : finishedSlots_) {
        if (slot < 0 || std::size_t(slot) >= slots_.size()) continue;
        auto& id = slots_[std::size_t(slot)];
        // A report for a slot that was stopped and has started a new sound since is stale.
        if (id != 0 && !mix().playing(slot)) {
            // Zeroing the id frees the slot and makes a second report for it in the same batch
            // count for nothing.
            ids.push_back(id);
            id = 0;
        }
    }
}

}  // namespace engine

// Clip definitions: any JSON text loads without aborting, and every item it leaves in the
// library can be made and played through its first frames in bounded time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/display/MovieClip.h"
#include "engine/library/Library.h"

namespace {

// An asset root with no pictures: placed pictures are looked for and not found.
std::filesystem::path emptyAssets() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / "vay-fuzz-clips";
        std::filesystem::create_directories(dir / "pictures");
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;
    engine::Library library(emptyAssets());
    library.registerClass<engine::MovieClip>("CodeClip");
    library.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    int made = 0;
    for (const auto& name : library.names()) {
        if (++made > 64) break;
        auto object = library.create(name);
        auto clip = std::dynamic_pointer_cast<engine::MovieClip>(object);
        if (!clip) continue;
        const int frames = std::min(clip->totalFrames(), 8);
        for (int f = 1; f <= frames; ++f) clip->gotoAndStop(f);
        clip->gotoAndPlay(1);
        if (clip->currentFrame() < 1 || clip->currentFrame() > clip->totalFrames()) std::abort();
    }
    return 0;
}

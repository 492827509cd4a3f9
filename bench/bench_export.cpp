// Picture export: a 1280 × 768 frame of the stage drawn into a bitmap and written as a
// baseline JPEG at quality 80, as the result screen saves it.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <turbojpeg.h>

#include <memory>
#include <string>

#include "engine/display/BitmapData.h"
#include "engine/display/Picture.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"
#include "engine/render/Render.h"

using namespace engine;

namespace {

// Render::init comes before the picture is loaded, and the picture path is built from the source
// folder given at build time, so the working directory does not matter.
std::shared_ptr<Stage> scene() {
    Render::init(std::string(VAY_SOURCE_DIR) + "/assets");
    auto stage = std::make_shared<Stage>();
    // A picture that does not load is left out, and the benchmark then measures an empty stage.
    if (auto bg = Picture::load(std::string(VAY_SOURCE_DIR) + "/assets/pictures/shell/bg_start.svg"))
        stage->addChild(bg);
    return stage;
}

void BM_JpegOfFrame(benchmark::State& state) {
    auto stage = scene();
    auto frame = Render::renderer().snapshot(*stage);
    for (auto _ : state) {
        // As the result screen saves it: its bitmap holds no transparency.
        auto bytes = JpegCodec::encode(frame->pixels().data(), frame->width(), frame->height(), frame->width() * 4, 80,
                                       0xFFFFFF, !frame->transparent());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_JpegOfFrame)->Unit(benchmark::kMillisecond);

// The floor for the export: libjpeg-turbo alone on the same frame's pixels, as they lie.
void BM_RawTurboJpegOfFrame(benchmark::State& state) {
    auto stage = scene();
    auto frame = Render::renderer().snapshot(*stage);
    tjhandle tj = tjInitCompress();
    for (auto _ : state) {
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(tj, reinterpret_cast<const unsigned char*>(frame->pixels().data()), frame->width(),
                    frame->width() * 4, frame->height(), TJPF_BGRX, &jpeg, &size, TJSAMP_420, 80, 0);
        benchmark::DoNotOptimize(jpeg);
        tjFree(jpeg);
    }
    tjDestroy(tj);
}
BENCHMARK(BM_RawTurboJpegOfFrame)->Unit(benchmark::kMillisecond);

// Here the snapshot is inside the loop, so the gap to BM_JpegOfFrame is the cost of drawing.
void BM_SnapshotAndJpeg(benchmark::State& state) {
    auto stage = scene();
    for (auto _ : state) {
        auto frame = Render::renderer().snapshot(*stage);
        auto bytes = JpegCodec::encode(frame->pixels().data(), frame->width(), frame->height(), frame->width() * 4, 80);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SnapshotAndJpeg)->Unit(benchmark::kMillisecond);

void BM_PngOfFrameFastLevel(benchmark::State& state) {
    auto stage = scene();
    auto frame = Render::renderer().snapshot(*stage);
    for (auto _ : state) {
        // The last argument is the compression level 1, not a quality as in the JPEG calls.
        auto bytes = PngCodec::encode(frame->pixels().data(), frame->width(), frame->height(), frame->width() * 4, 1);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PngOfFrameFastLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

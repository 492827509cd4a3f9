// Frame time of a representative 1280 × 768 screen: a gradient backdrop, cached SVG
// pictures, captions in several scripts and one glowing, shadowed button.
//   bench_render --benchmark_filter=Frame

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/Fonts.h"
#include "engine/render/Render.h"

namespace {

using namespace engine;

// Flat art in the game's style, written once to a temporary folder.
const char* const kPictures[][2] = {
    {"bottle.svg",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="220">
        <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stop-color="#F7A8C4"/><stop offset="1" stop-color="#E75A9A"/></linearGradient></defs>
        <rect x="40" y="0" width="40" height="60" rx="10" fill="#5B3A55"/>
        <rect x="10" y="50" width="100" height="165" rx="24" fill="url(#g)" stroke="#B03A78" stroke-width="4"/>
        <ellipse cx="45" cy="90" rx="16" ry="28" fill="#fff" fill-opacity="0.45"/></svg>)svg"},
    {"nail.svg",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="110">
        <path d="M10 50 C10 10 80 10 80 50 L80 100 Q45 110 10 100 Z" fill="#F9D7C3" stroke="#C98E62" stroke-width="4"/>
        <path d="M20 50 C20 22 70 22 70 50 L70 70 L20 70 Z" fill="#9BE3C8"/></svg>)svg"},
    {"star.svg",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
        <polygon points="50,5 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38" fill="#FFD166"
          stroke="#C9962E" stroke-width="4" stroke-linejoin="round"/></svg>)svg"},
    {"foot.svg",
     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="420">
        <path d="M80 400 C10 330 20 180 60 120 C100 60 200 50 240 110 C280 170 280 320 220 400 Z"
          fill="#EDB892" stroke="#9A6440" stroke-width="4"/>
        <circle cx="90" cy="80" r="34" fill="#EDB892" stroke="#9A6440" stroke-width="4"/>
        <circle cx="150" cy="55" r="28" fill="#EDB892" stroke="#9A6440" stroke-width="4"/>
        <circle cx="200" cy="60" r="24" fill="#EDB892" stroke="#9A6440" stroke-width="4"/>
        <circle cx="240" cy="80" r="20" fill="#EDB892" stroke="#9A6440" stroke-width="4"/></svg>)svg"},
};

// The shared test screen. The constructor writes the art to disk, builds the display tree from
// back to front and draws it once; the destructor removes the folder again.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    // The foot picture, kept so that a benchmark can move one object without searching the tree.
    std::shared_ptr<DisplayObject> mover;
    // One target surface for all frames, so that allocating it is never part of a measured time.
    SurfacePtr frame = makeImageSurface(1280, 768);
    std::filesystem::path dir;

    Scene() {
        Render::init(std::string(VAY_SOURCE_DIR) + "/assets");
        Fonts::warmUp();
        dir = std::filesystem::temp_directory_path() / "vay-bench-render";
        std::filesystem::create_directories(dir);
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete on disk before Picture::load opens it below.
        for (const auto& p : kPictures) std::ofstream(dir / p[0]) << p[1];

        auto backdrop = std::make_shared<Shape>();
        // The three lists run in parallel: colour, alpha and position on a scale of 0 to 255,
        // where 128 is about the middle. The quarter turn makes the gradient run from top to
        // bottom instead of left to right.
        backdrop->graphics().beginGradientFill(GradientType::Linear, {0xFFF4E6, 0xF7A8C4, 0xB9A3E3}, {1, 1, 1},
                                               {0, 128, 255}, createGradientBox(1280, 768, M_PI / 2));
        backdrop->graphics().drawRect(0, 0, 1280, 768);
        stage->addChild(backdrop);

        auto shelf = std::make_shared<Shape>();
        // The gradient box has the same size and offset as the rectangle drawn next (600 × 200 at
        // 340, 540). If one is moved, the other must follow, or the gradient is no longer centred
        // on the shelf.
        shelf->graphics().beginGradientFill(GradientType::Radial, {0x8FD3F4, 0x5B3A55}, {1, 0.6}, {0, 255},
                                            createGradientBox(600, 200, 0, 340, 540));
        shelf->graphics().drawRoundRect(340, 540, 600, 200, 48);
        stage->addChild(shelf);

        // Twelve bottles from x = 60 to 1160, alternating between y = 40 and y = 70, all from one
        // file at one scale.
        for (int i = 0; i < 12; ++i) {
            auto bottle = Picture::load(dir / "bottle.svg");
            bottle->setX(60 + i * 100);
            bottle->setY(40 + (i % 2) * 30);
            bottle->setScaleX(0.7);
            bottle->setScaleY(0.7);
            stage->addChild(bottle);
        }
        // Ten nails from x = 380 to 875, each turned differently, from -20 to 16 degrees, so that
        // the frame also contains rotated pictures.
        for (int i = 0; i < 10; ++i) {
            auto nail = Picture::load(dir / "nail.svg");
            nail->setX(380 + i * 55);
            nail->setY(300);
            nail->setRotation(-20 + i * 4);
            stage->addChild(nail);
        }
        auto foot = Picture::load(dir / "foot.svg");
        foot->setX(520);
        foot->setY(220);
        foot->setScaleX(1.3);
        foot->setScaleY(1.3);
        stage->addChild(foot);
        mover = foot;

        // The texts cover Latin, Cyrillic, Arabic, Chinese, Japanese, Korean, Thai and Devanagari,
        // which brings right-to-left text, joined letters and stacked marks into the measurement.
        // The loop below counts to 8 and must match this list.
        const char* captions[] = {"Play more games",  "Играть ещё", "العب مرة أخرى", "继续游戏",
                                  "ゲームをつづける", "다시 하기",  "เล่นอีกครั้ง",      "फिर से खेलें"};
        for (int i = 0; i < 8; ++i) {
            auto field = std::make_shared<TextField>();
            TextFormat f;
            f.size = 26;
            f.bold = true;
            f.color = 0x5B3A55;
            f.align = "center";
            field->setDefaultTextFormat(f);
            field->setText(captions[i]);
            field->setBoxWidth(260);
            field->setBoxHeight(44);
            // Four columns and two rows: caption 5 lands at x = 20 + 1 × 310 = 330 and y = 620 + 1
            // × 60 = 680. The 310 step leaves 50 between boxes that are 260 wide.
            field->setX(20 + (i % 4) * 310);
            field->setY(620 + (i / 4) * 60);
            stage->addChild(field);
        }

        // A pill button with a glow and a drop shadow, as the game's buttons have.
        auto button = std::make_shared<Sprite>();
        button->graphics().beginFill(0xE75A9A);
        // The corner value equals the height of 80, which rounds the short sides completely.
        button->graphics().drawRoundRect(0, 0, 240, 80, 80);
        auto star = Picture::load(dir / "star.svg");
        star->setX(12);
        star->setY(10);
        star->setScaleX(0.6);
        star->setScaleY(0.6);
        // The star and the label are children of the button, so their positions are relative to it
        // and the filters set below apply to the whole group.
        button->addChild(star);
        auto label = std::make_shared<TextField>();
        TextFormat lf;
        lf.size = 30;
        lf.bold = true;
        lf.color = 0xFFFFFF;
        lf.align = "center";
        label->setDefaultTextFormat(lf);
        label->setText("Next");
        label->setBoxWidth(160);
        label->setBoxHeight(50);
        label->setX(70);
        label->setY(14);
        button->addChild(label);
        GlowFilter glow;
        glow.color = 0xFFFFFF;
        glow.blurX = glow.blurY = 10;
        DropShadowFilter shadow;
        shadow.color = 0x5B3A55;
        shadow.alpha = 0.3;
        button->setFilters({glow, shadow});
        button->setX(1000);
        button->setY(430);
        stage->addChild(button);

        Render::renderer().renderStage(*stage, frame.get());  // warm every cache
    }
    ~Scene() { std::filesystem::remove_all(dir); }
};

// Built on the first call and then shared by all benchmarks here. Callers fetch it before their
// loop, so building is not timed. State carries over from one benchmark to the next, including the
// position of the mover and the filled caches.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_FrameNothingChanged(benchmark::State& state) {
    Scene& s = scene();
    Renderer& r = Render::renderer();
    // Takes up any change still pending from an earlier benchmark, so that the loop measures only
    // the case where nothing has changed.
    r.renderIfChanged(*s.stage, s.frame.get());
    for (auto _ : state) benchmark::DoNotOptimize(r.renderIfChanged(*s.stage, s.frame.get()));
}
BENCHMARK(BM_FrameNothingChanged)->Unit(benchmark::kMicrosecond);

// The whole frame drawn again from warm caches, as after any change without dirty regions.
void BM_FrameRedrawnFromCaches(benchmark::State& state) {
    Scene& s = scene();
    // renderStage is called directly, because renderIfChanged could skip an unchanged stage.
    for (auto _ : state) Render::renderer().renderStage(*s.stage, s.frame.get());
}
BENCHMARK(BM_FrameRedrawnFromCaches)->Unit(benchmark::kMillisecond);

void BM_FrameOneObjectMoved(benchmark::State& state) {
    Scene& s = scene();
    int step = 0;
    for (auto _ : state) {
        // The offset cycles through 0.75, 1.5 and so on up to 29.25, then back to 0, so x differs
        // from the previous iteration every time. A constant value would leave nothing to redraw.
        // Most steps land on fractions of a pixel.
        s.mover->setX(520 + (++step % 40) * 0.75);
        benchmark::DoNotOptimize(Render::renderer().renderIfChanged(*s.stage, s.frame.get()));
    }
}
BENCHMARK(BM_FrameOneObjectMoved)->Unit(benchmark::kMillisecond);

// The first frame of a screen: every picture rasterised, every caption shaped.
void BM_FrameColdCaches(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // The clearing has to be inside the loop, since the render that follows fills the cache
        // again. Its own cost is therefore part of the result.
        Render::pictures().clear();
        Render::renderer().renderStage(*s.stage, s.frame.get());
    }
}
BENCHMARK(BM_FrameColdCaches)->Unit(benchmark::kMillisecond);

// One step of caption fitting: a format change and a measure, as the localizer does per
// size and per character.
void BM_MeasureCaption(benchmark::State& state) {
    // Called only for its side effect: the first call initialises rendering and warms the fonts,
    // which would otherwise fall into the timed part.
    scene();
    TextField field;
    field.setBoxWidth(300);
    field.setText("Rate us if you like this game, please!");
    TextFormat f;
    f.bold = true;
    int size = 10;
    for (auto _ : state) {
        // Sizes cycle through 10 to 29, starting at 10 + 11 = 21. Two measures in a row never use
        // the same size, so a result kept for the last format cannot answer the next one.
        f.size = 10 + (++size % 20);
        field.setTextFormat(f);
        benchmark::DoNotOptimize(field.textWidth());
    }
}
BENCHMARK(BM_MeasureCaption)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which reads the benchmark flags and runs everything registered above.
BENCHMARK_MAIN();

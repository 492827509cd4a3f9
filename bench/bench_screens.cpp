// Frame times of the game's own screens, played through the root as a player would.
//
//   bench_screens          one row a screen: p50 / p99 of the frames while the player acts
//                          (tick + render), the screen's floor measured in the same run, the
//                          ratio, and the idle frame once nothing visible changes
//   bench_screens --tour   visits every screen once, then prints the resident memory and the
//                          picture cache's size
//
// Rows are tab-separated so scripts/bench can lay them out as one table.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScreenFrames.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "tests/frames/ScreenDrivers.h"
#include "tests/support/GameHarness.h"

namespace {

using bench::FrameRecorder;
using bench::Percentiles;

struct Row {
    std::string screen;
    Percentiles active, idle;
    double floor = 0;
};

std::vector<Row> rows;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 150 frames at 30 per second.
constexpr int kIdleMs = 5000;

// Times `act` (the player at work), then a second and a half of nothing happening.
void measure(const std::string& screen, GameHarness& game, FrameRecorder& rec, const std::function<void()>& act) {
    Row row;
    row.screen = screen;
    if (act) {
        rec.start();
        act();
        rec.stop();
        row.active = bench::percentiles(rec.take());
        row.floor = median(rec.takeFloors());
    }
    // Let what the last action started come to rest, then time the still frames: enough of them
    // that the 99th percentile is not simply the slowest. No floor is measured among them (its
    // passes over three full-frame layers would be felt by the frame after); the screen is still,
    // so one floor after them is its floor.
    game.advance(3000);
    rec.start(0);
    game.advance(kIdleMs);
    rec.stop();
    row.idle = bench::percentiles(rec.take());
    if (!act) row.floor = rec.floorNow();
    rows.push_back(row);
    std::fprintf(stderr, "  %s done\n", screen.c_str());
}

using drivers::centre;
using drivers::moveTo;
using drivers::overNails;
using drivers::placeSticker;
using drivers::shown;
using drivers::tap;
using drivers::tapChild;
using MachineRun = drivers::Decoration;
using SpaRun = drivers::Spa;

void colourMachine() {
    MachineRun m;
    FrameRecorder rec(m.game.host());
    if (!m.openMachine()) {
        std::fprintf(stderr, "the colour machine did not open\n");
        return;
    }
    m.assemble();
    measure("colour machine, mixing", m.game, rec, [&] { m.mix(1, 3, 4); });
}

void decoration(int stickers) {
    MachineRun m;
    FrameRecorder rec(m.game.host());
    for (int k = 0; k < stickers; ++k) placeSticker(m, k, 0);
    m.game.advance(1000);
    measure("decoration, " + std::to_string(stickers) + " stickers", m.game, rec,
            [&] { placeSticker(m, stickers, 90); });
}

void pauseOverlay() {
    MachineRun m;
    FrameRecorder rec(m.game.host());
    for (int i = 0; i < 100 && m.game.root()->preloaderActive.toBool(); ++i) m.game.advance(100);
    // The screen beneath is drawn before focus goes: the overlay's frames are what is timed.
    m.game.advance(1000);
    measure("pause overlay", m.game, rec, [&] {
        m.game.focus(false);
        m.game.advance(2000);
    });
}

void studioChain() {
    GameHarness game;
    FrameRecorder rec(game.host());
    if (!game.toStartScreen()) return;
    game.root()->gotoAndStop("game1");
    game.frames(1);
    auto care = shown<Game1>(game);
    if (!care) return;
    tapChild(game, *care, "btzj4");
    game.advance(600);
    measure("nail care", game, rec, [&] {
        tap(game, care->getChildByName("tool")->localToGlobal({0, 0}));
        overNails(game, 16);
    });
    tapChild(game, *care, "nextBt");
    auto polish = shown<Game2>(game);
    if (!polish) return;
    game.advance(600);
    measure("polish", game, rec, [&] {
        for (int bottle : {6, 3, 9}) {
            if (auto box = polish->getChildAs<engine::MovieClip>("colorBox"))
                if (auto b = box->getChildByName("btid" + std::to_string(bottle))) tap(game, centre(*b));
            overNails(game, 6);
        }
    });
}

void spaRubbing() {
    SpaRun s;
    s.SetUp();
    FrameRecorder rec(s.game.host());
    s.playUntil(4);
    if (!s.waitArmed(4) || !s.pick(4)) return;
    measure("spa, rubbing", s.game, rec, [&] { s.rub(centre(*s.leg("place41")), 150); });
}

void startScreen() {
    GameHarness game;
    FrameRecorder rec(game.host());
    if (!game.toStartScreen()) return;
    measure("start (idle only)", game, rec, nullptr);
}

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

int tour() {
    MachineRun m;  // the start screen, the chain's host and the decoration screen
    GameHarness& game = m.game;
    FrameRecorder rec(game.host());
    // Every page of the item panel, then the colour machine put together.
    drivers::everyPanelPage(m);
    if (m.openMachine()) m.assemble();
    auto root = game.root();
    for (const char* screen : {"Game1", "Game2", "Game3", "ShowSkin"}) {
        root->addGameContent(screen);
        game.advance(2500);
    }
    for (const char* label : {"levelselect", "game2", "game2_level1", "game2_level2", "game2", "levelselect"}) {
        root->gotoAndStop(label);
        game.advance(2500);
    }
    root->gotoAndStop("start");
    m.screen.reset();  // the driver's own hold on the decoration screen: the game keeps none
    game.advance(3000);
    engine::Render::renderer().collectGarbage();
    std::printf("rss after tour\t%.1f MB\tpicture cache %.1f MB in %zu rasters\n", residentKb() / 1024.0,
                engine::Render::pictures().bytes() / 1048576.0, engine::Render::pictures().rasterCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Render::init(GameHarness::assetRoot().string());
    if (argc > 1 && std::strcmp(argv[1], "--tour") == 0) return tour();
    std::string only = argc > 2 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : "";
    auto want = [&](const char* name) { return only.empty() || only == name; };

    if (want("machine")) colourMachine();
    if (want("decoration")) {
        decoration(0);
        decoration(20);
        decoration(100);
    }
    if (want("studio")) studioChain();
    if (want("spa")) spaRubbing();
    if (want("pause")) pauseOverlay();
    if (want("start")) startScreen();

    double layer = 0;
    {
        GameHarness game;
        FrameRecorder rec(game.host());
        layer = rec.layerMs();
    }
    std::printf("layer\t%.3f\n", layer);
    for (const Row& r : rows)
        std::printf("screen\t%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t%.3f\t%zu\n", r.screen.c_str(), r.active.p50,
                    r.active.p99, r.floor, r.floor > 0 ? r.active.p99 / r.floor : 0.0, r.idle.p50, r.idle.p99,
                    r.active.count);
    return 0;
}

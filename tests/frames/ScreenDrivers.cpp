/*
 * Plays the screens by handing pointer events to the headless host and stepping frames, so each
 * move has been run by the game before the next. The longer drivers are built from tap, which is
 * built from moveTo; a target that isn't found is mostly passed over without a word, so callers
 * check the outcome. WindowFrames wraps the host's frames to draw them and count rasters.
 */
#include "tests/frames/ScreenDrivers.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"

namespace drivers {

WindowFrames::WindowFrames(engine::HeadlessHost& host, bool settleFirst)
    : host_(host), window_(engine::makeImageSurface(1280, 768)) {
    engine::Render::renderer().forgetFrame();
    host_.setFrameWrapper([this, settleFirst](const std::function<void()>& tick) {
        engine::PictureCache& cache = engine::Render::pictures();
        if (settleFirst) cache.settle();
        // Read after settle(), so rasters finished there don't count towards this frame.
        const auto renders = cache.renderCount(), ahead = cache.prefetchCount();
        tick();
        engine::Render::renderer().renderIfChanged(*host_.stage(), window_.get());
        // Rasters prefetched during the frame raise both counts and cancel out: 5 renders with 3
        // prefetched record 2.
        madeHere_.push_back(int((cache.renderCount() - renders) - (cache.prefetchCount() - ahead)));
    });
}

// The wrapper holds `this`, so it must go before the members do; the host has to outlive this
// object.
WindowFrames::~WindowFrames() { host_.setFrameWrapper(nullptr); }

int WindowFrames::madeHere() const { return std::accumulate(madeHere_.begin(), madeHere_.end(), 0); }

engine::Point centre(const engine::DisplayObject& o) {
    auto b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void moveTo(GameHarness& game, engine::Point p) {
    game.host().pointerMove(p.x, p.y);
    game.frames(1);
}

void tap(GameHarness& game, engine::Point p) {
    // Moving first gives the game a frame with the pointer on the target before the press; a tap
    // takes three frames.
    moveTo(game, p);
    game.host().pointerDown(p.x, p.y);
    game.frames(1);
    game.host().pointerUp(p.x, p.y);
    game.frames(1);
}

void tapChild(GameHarness& game, const engine::DisplayObjectContainer& screen, const char* name) {
    if (auto o = screen.getChildByName(name)) tap(game, centre(*o));
}

void placeSticker(Decoration& d, int k, int wander) {
    auto panel = d.screen->itemPanel();
    auto item = panel ? panel->getChildByName("btid" + std::to_string(k % 6 + 1)) : nullptr;
    if (!item) item = panel ? panel->getChildByName("btid1") : nullptr;
    if (!item) return;
    tap(d.game, centre(*item));
    // The pick zooms the feet, so their bounds are read only after this wait.
    d.game.advance(600);
    auto skin = HandSkin::getInstanse()->handColorMc()->getBounds(nullptr);
    // Ten columns 22 apart, ten rows 18 apart, repeating after 100: k = 23 lands 44 left of the
    // feet's centre, at y 266.
    engine::Point at{skin.x + skin.width / 2 + (k % 10 - 5) * 22.0, 230 + (k / 10 % 10) * 18.0};
    for (int i = 0; i < wander; ++i) moveTo(d.game, {at.x + 120 * std::sin(i / 9.0), at.y + 60 * std::cos(i / 7.0)});
    tap(d.game, at);
}

std::shared_ptr<Game1> openNailCare(GameHarness& game) {
    if (!game.toStartScreen()) return nullptr;
    game.root()->gotoAndStop("game1");
    game.frames(1);
    auto care = shown<Game1>(game);
    if (!care) return nullptr;
    tapChild(game, *care, "btzj4");
    game.advance(600);
    return care;
}

void overNails(GameHarness& game, int movesPerNail) {
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        engine::Point c = HandSkin::getInstanse()->nail(i)->localToGlobal({0, 0});
        // Alternating 3 either side makes every frame a real move.
        for (int k = 0; k < movesPerNail; ++k) moveTo(game, {c.x + (k % 2 ? 3 : -3), c.y});
        moveTo(game, {640, 560});
    }
}

void everyPanelPage(Decoration& d) {
    for (int page = 1; page <= ItemPanel::COLOUR_PAGE; ++page) {
        auto tabs = d.screen->getChildAs<engine::DisplayObjectContainer>("main_panel");
        if (auto tab = tabs ? tabs->getChildByName("s" + std::to_string(page)) : nullptr) {
            // The root's home button covers the tabs' tops: press their lower edge.
            auto b = tab->getBounds(nullptr);
            tap(d.game, {b.x + b.width / 2, b.y + b.height - 6});
            d.game.advance(800);
        }
    }
}

}  // namespace drivers

/*
 * Drives the game from screen to screen with simulated presses and compares drawn pictures. Each
 * screen method first checks whether its starting screen is already showing and, if not, calls the
 * method for the step before, so one call can walk the whole way from the start screen. After a
 * press it advances game time or polls frame by frame, then reports whether the expected screen
 * arrived. The screens are recognised by the root's label, by the type of the top child of the
 * game layer, or by both.
 */
#include "tests/walk/Route.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/display/BitmapData.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/UITransitionPage.h"

// The renderer is set up here, before any picture can be drawn. `game` is declared ahead of
// `pointer_`, whose initialiser reads `game.host()`, so that order has to stay.
Route::Route(GameHarness& g) : game(g) { engine::Render::init(GameHarness::assetRoot().string()); }

void Route::down(double x, double y) { pointer_.down(x, y); }

void Route::move(double x, double y) { pointer_.move(x, y); }

void Route::up(double x, double y) { pointer_.up(x, y); }

void Route::pressAt(engine::Point p) {
    down(p.x, p.y);
    up(p.x, p.y);
}

engine::Point Route::centre(const engine::DisplayObject& o) {
    const engine::Rectangle b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

std::shared_ptr<engine::BitmapData> Route::drawing(const engine::DisplayObject& o) {
    auto bmp = std::make_shared<engine::BitmapData>(DRAWING, DRAWING, true, 0);
    const engine::Rectangle b = o.getBounds(&o);
    // An empty box would divide by zero below, so the bitmap is returned still fully transparent.
    if (b.width <= 0 || b.height <= 0) return bmp;
    // The box's corner moves to the origin before scaling. A 128 by 32 box at (-64, -16) is scaled
    // by 0.5 and 2, so proportions are lost and only the pattern counts.
    const engine::Matrix m =
        engine::Matrix::translation(-b.x, -b.y).then(engine::Matrix::scaling(DRAWING / b.width, DRAWING / b.height));
    bmp->draw(o, m, nullptr, true);
    return bmp;
}

double Route::difference(const engine::BitmapData& a, const engine::BitmapData& b, bool round) {
    int inside = 0, differ = 0;
    // The radius is 23.04 pixels about the centre at 32, which leaves out the rim of the square.
    const double c = DRAWING / 2.0, r = DRAWING * 0.36;
    for (int y = 0; y < DRAWING; ++y)
        for (int x = 0; x < DRAWING; ++x) {
            if (round && std::hypot(x + 0.5 - c, y + 0.5 - c) > r) continue;
            ++inside;
            const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            int worst = 0;
            // Takes the largest gap among the four 8-bit channels, alpha included. A gap of 40
            // still counts as alike, 41 as different.
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            if (worst > 40) ++differ;
        }
    return inside ? double(differ) / inside : 1.0;
}

bool Route::pressObject(const std::shared_ptr<engine::DisplayObject>& o) {
    if (!o) return false;
    pressAt(centre(*o));
    return true;
}

bool Route::pressPath(std::string_view path) { return pressObject(game.find(path)); }

bool Route::toStart() { return game.rootLabel() == "start" || game.toStartScreen(); }

bool Route::toModeChoice() {
    if (!toStart()) return false;
    game.advance(1500);  // past the start-up guard
    if (!pressPath("play_btn")) return false;
    // Play waits for an interstitial where ads are supported.
    for (int i = 0; i < 200 && game.rootLabel() != "levelselect"; ++i) game.frames(1);
    // The wait can also end by running out of its 200 frames, so the label decides.
    return game.rootLabel() == "levelselect";
}

bool Route::toChooser() {
    if (game.rootLabel() != "levelselect" && !toModeChoice()) return false;
    if (!pressPath("game1_mc")) return false;
    auto chooser = game.findAs<UITransitionPage>("transMc");
    // A missing chooser ends the wait at once, and the return below then gives false.
    for (int i = 0; i < 200 && chooser && !chooser->acceptsTap(); ++i) game.frames(1);
    return chooser && chooser->acceptsTap();
}

bool Route::toNailCare() {
    if (!toChooser() || !pressPath("transMc.ba1")) return false;
    game.advance(2500);  // the chooser slides out, the feet come in
    return game.rootLabel() == "game1" && chain<Game1>() != nullptr;
}

bool Route::toPolish() {
    if (!chain<Game1>() && !toNailCare()) return false;
    auto care = chain<Game1>();
    if (!pressObject(care->getChildByName("btzj2"))) return false;
    game.advance(600);
    // The result is not checked here; care that did not take shows up later at the Next button.
    pressObject(care->getChildByName("tool"));
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        const engine::Point c = HandSkin::getInstanse()->nail(i)->localToGlobal({0, 0});
        // Rubs the nail with the button up, swinging 3 units to either side of its origin.
        for (int k = 0; k < 16; ++k) move(c.x + (k % 2 ? 3 : -3), c.y);
        move(640, 560);
    }
    game.advance(1500);
    auto next = care->getChildByName("nextBt");
    // A press only needs coordinates and would report true on a hidden button, so visibility is
    // tested first.
    if (!next || !next->visible() || !pressObject(next)) return false;
    game.advance(1000);
    return chain<Game2>() != nullptr;
}

bool Route::toDecoration() {
    // Past this line the chain shows a Game2, which the next line dereferences.
    if (!chain<Game2>() && !toPolish()) return false;
    if (!pressObject(chain<Game2>()->getChildByName("btnextGame"))) return false;
    game.advance(1000);  // the feet's entry and the screen's set-up
    return decoration() != nullptr;
}

bool Route::toResult() {
    if (!decoration() && !toDecoration()) return false;
    if (!pressObject(decoration()->getChildByName("btNext"))) return false;
    game.advance(1000);
    return chain<ShowSkin>() != nullptr;
}

bool Route::toSpaLevels() {
    if (!toChooser() || !pressPath("transMc.ba2")) return false;
    game.advance(1500);
    return game.rootLabel() == "game2";
}

bool Route::toSpa(int level) {
    if (game.rootLabel() != "game2" && !toSpaLevels()) return false;
    // Any level other than 1 is taken as the second.
    if (!pressPath(level == 1 ? "play1" : "play2")) return false;
    game.advance(1500);
    return game.rootLabel() == (level == 1 ? "game2_level1" : "game2_level2");
}

std::shared_ptr<engine::DisplayObjectContainer> Route::chainScreen() const {
    auto layer = game.findAs<engine::DisplayObjectContainer>("gameLayer");
    if (!layer || layer->numChildren() == 0) return nullptr;
    // The last child is the topmost one; the cast gives null if it is not a container.
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(layer->getChildAt(layer->numChildren() - 1));
}

std::shared_ptr<Game3> Route::decoration() const { return chain<Game3>(); }

std::shared_ptr<engine::DisplayObject> Route::panelChild(std::string_view name) const {
    auto screen = decoration();
    auto frame = screen ? screen->getChildAs<engine::DisplayObjectContainer>("main_panel") : nullptr;
    return frame ? frame->getChildByName(name) : nullptr;
}

void Route::shot(const std::string& name) {
    const char* dir = std::getenv("VAY_WALK_SHOTS");
    // An unset or empty variable turns screenshots off.
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    game.host().saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
}

#pragma once
// A player's hands on the game's screens, through the root: the fixtures' drivers made usable
// outside a test body, and a few moves the screen tests and the screen benchmarks share.

#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Geometry.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/CairoHandles.h"
#include "tests/machine/MachineFixture.h"
#include "tests/spa/SpaFixture.h"
#include "tests/support/GameHarness.h"

class Game1;

namespace drivers {

// The start screen, the chain's host frame and a decoration screen made by the root.
struct Decoration : MachineFixture {
    void TestBody() override {}
    using MachineFixture::assemble;
    using MachineFixture::game;
    using MachineFixture::machine;
    using MachineFixture::mix;
    using MachineFixture::openMachine;
    using MachineFixture::pickSwatch;
    using MachineFixture::screen;
};

// The foot spa's first level.
struct Spa : SpaFixture {
    void TestBody() override {}
    using SpaFixture::game;
    using SpaFixture::leg;
    using SpaFixture::pick;
    using SpaFixture::playUntil;
    using SpaFixture::rub;
    using SpaFixture::SetUp;
    using SpaFixture::waitArmed;
};

// Every frame drawn into a kept window frame, only what changed, as the window does, counting
// the rasters each frame drew on the spot (not made ahead by the picture cache's worker). With
// `settleFirst` the worker finishes what it was asked for before each frame, so the count says
// what was asked ahead, not how fast the worker ran.
class WindowFrames {
public:
    explicit WindowFrames(engine::HeadlessHost& host, bool settleFirst = false);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // Counts frames from now on.
    void restart() { madeHere_.clear(); }
    // Rasters drawn on the spot since the last restart().
    int madeHere() const;

private:
    engine::HeadlessHost& host_;
    engine::SurfacePtr window_;
    std::vector<int> madeHere_;
};

engine::Point centre(const engine::DisplayObject& o);
void moveTo(GameHarness& game, engine::Point p);
void tap(GameHarness& game, engine::Point p);
void tapChild(GameHarness& game, const engine::DisplayObjectContainer& screen, const char* name);

// A sticker from the first page carried over the feet and put down (sticker k of a spread);
// with `wander`, moved about that many frames first.
void placeSticker(Decoration& d, int k, int wander);
// The nail-care screen opened from the start screen, a nail shape chosen and the feet in
// place; null when it did not open.
std::shared_ptr<Game1> openNailCare(GameHarness& game);
// The pointer worked back and forth over every nail.
void overNails(GameHarness& game, int movesPerNail);
// The newest screen in the chain's layer, as T.
template <class T>
std::shared_ptr<T> shown(GameHarness& game) {
    auto layer = game.findAs<engine::DisplayObjectContainer>("gameLayer");
    return layer && layer->numChildren() ? std::dynamic_pointer_cast<T>(layer->getChildAt(layer->numChildren() - 1))
                                         : nullptr;
}
// The pointer down on every page tab of the decoration screen's item panel in turn.
void everyPanelPage(Decoration& d);

}  // namespace drivers

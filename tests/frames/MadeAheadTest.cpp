// What shows next is made ahead of the frame it shows in: pictures that wait on the stage (a
// tray off the stage that slides in) and the decoration screen's sticker pick are rasterised by
// the picture cache's workers, and the pause overlay opening over a screen is drawn alone over
// the screen's last frame. What is checked is what was asked of the workers, never how fast
// they ran.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Picture.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/Stuff.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/ToolBar.h"
#include "tests/frames/ScreenDrivers.h"

namespace {

using engine::PictureCache;
using engine::Render;

void eachPicture(const engine::DisplayObject& o, const std::function<void(const engine::Picture&)>& f) {
    if (auto* pic = dynamic_cast<const engine::Picture*>(&o)) f(*pic);
    if (auto* c = dynamic_cast<const engine::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) eachPicture(*child, f);
}

TEST(MadeAhead, ThePatternTrayOffTheStageIsReadyBeforeItSlidesIn) {
    Render::pictures().clear();  // what tests before left in the cache is no part of this
    drivers::Decoration d;
    drivers::WindowFrames frames(d.game.host(), true);  // window frames, only what changed
    ASSERT_TRUE(d.openMachine());
    d.assemble();
    auto tray = d.machine()->getChildByName("panel2");
    ASSERT_TRUE(tray);
    ASSERT_LE(tray->getBounds(nullptr).right(), 0) << "the tray waits off the stage";
    d.game.advance(200);
    Render::pictures().settle();
    // Each of its pictures, and the raster made ahead for it.
    std::vector<std::pair<const engine::Picture*, const engine::PictureCache::Raster*>> made;
    auto rasterOf = [](const engine::Picture& pic) {
        const engine::Matrix m = pic.concatenatedMatrix();
        return Render::pictures().cachedExact(pic.file().string(), std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    };
    eachPicture(*tray, [&](const engine::Picture& pic) {
        made.emplace_back(&pic, rasterOf(pic));
        EXPECT_TRUE(made.back().second) << pic.file();
    });
    EXPECT_GT(made.size(), 10u);
    // The player picks a colour: the tray slides in drawn from what was made ahead.
    d.pickSwatch(1, 3);
    EXPECT_GT(tray->getBounds(nullptr).x, 0) << "the tray is in";
    for (const auto& [pic, raster] : made) EXPECT_EQ(rasterOf(*pic), raster) << pic->file() << " made again";
}

TEST(MadeAhead, ThePauseOverlayOpensOverTheScreenWithoutDrawingItAgain) {
    Render::pictures().clear();
    drivers::Decoration d;
    drivers::WindowFrames frames(d.game.host(), true);
    for (int i = 0; i < 100 && d.game.root()->preloaderActive.toBool(); ++i) d.game.advance(100);
    d.game.advance(1000);
    auto& renderer = Render::renderer();
    const auto masks = renderer.maskComposites(), layouts = renderer.textLayouts();
    frames.restart();
    d.game.focus(false);
    d.game.frames(1);
    auto overlay = d.game.root()->leaveui;
    ASSERT_TRUE(overlay && overlay->resumeOn);
    EXPECT_EQ(frames.madeHere(), 0) << "its pictures were made when the screen came";
    EXPECT_EQ(renderer.textLayouts(), layouts) << "and its texts laid out";
    EXPECT_EQ(renderer.maskComposites(), masks) << "the item panel's masked pages are not composited again";
}

// The pictures under `root` a frame would draw once it shows (hidden ones under it included),
// with the scale each is drawn at on the 1:1 window.
struct Shown {
    std::shared_ptr<engine::Picture> picture;
    double scale;
};
void picturesUnder(const engine::DisplayObject& root, std::vector<Shown>& out) {
    std::function<void(const engine::DisplayObject&, const engine::Matrix&)> walk = [&](const engine::DisplayObject& o,
                                                                                        const engine::Matrix& m) {
        if (auto* button = dynamic_cast<const engine::SimpleButton*>(&o)) {
            if (auto state = button->currentStateObject()) walk(*state, state->localMatrix().then(m));
            return;
        }
        if (auto* pic = dynamic_cast<const engine::Picture*>(&o)) {
            out.push_back({std::static_pointer_cast<engine::Picture>(const_cast<engine::Picture*>(pic)->self()),
                           std::hypot(m.a, m.b)});
            return;
        }
        if (auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&o))
            for (const auto& child : container->children())
                if (child->visible()) walk(*child, child->localMatrix().then(m));
    };
    walk(root, root.concatenatedMatrix());
}

bool askedOrMade(const std::string& file, double scale, bool exact) {
    PictureCache& cache = Render::pictures();
    return cache.pending(file, scale, exact) ||
           (exact ? cache.cachedExact(file, scale) != nullptr : cache.cached(file, scale) != nullptr);
}

// Picking a sticker zooms the feet and, once it is put down, shows the bar that adjusts it. As
// the zoom starts, the steps it passes and the exact raster the feet rest at are asked for, and
// so are the bar's pictures, so none is made in a frame that shows it. The step the end lies in
// is not: the end's raster serves the zoom's last scales.
TEST(MadeAhead, PickingAStickerAsksForTheFeetsZoomAndTheBarAtOnce) {
    drivers::Decoration d;
    drivers::WindowFrames window(d.game.host());
    d.game.advance(1000);
    auto item = d.screen->itemPanel()->getChildByName("btid1");
    ASSERT_TRUE(item);
    auto bar = d.screen->toolBar();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->visible());
    std::vector<Shown> feet;
    picturesUnder(*HandSkin::getInstanse()->handColorMc(), feet);
    ASSERT_EQ(feet.size(), 1u) << "the skin tone shown";
    const std::string file = feet[0].picture->file().string();
    const double from = feet[0].scale;
    // What earlier screens left in the cache says nothing here.
    Render::pictures().clear();

    drivers::tap(d.game, drivers::centre(*item));
    d.game.frames(1);  // the zoom's first step
    const engine::Matrix m = feet[0].picture->concatenatedMatrix();
    const double now = std::hypot(m.a, m.b);
    ASSERT_GT(now, from) << "the feet zoom in";
    std::vector<Shown> parts;
    picturesUnder(*bar, parts);
    ASSERT_FALSE(parts.empty());
    for (const Shown& p : parts)
        EXPECT_TRUE(askedOrMade(p.picture->file().string(), p.scale, true)) << p.picture->file();
    // The feet's zoom: what is asked for now, checked once the feet rest.
    const double heading = now * feet[0].picture->scaleHeadingFactor().x;
    const bool endAsked = askedOrMade(file, heading, true);
    std::vector<double> steps;
    for (double s = PictureCache::quantize(now) * PictureCache::kStep; s < 4; s *= PictureCache::kStep)
        if (askedOrMade(file, s, false)) steps.push_back(PictureCache::quantize(s));

    d.game.advance(1500);
    const engine::Matrix rest = feet[0].picture->concatenatedMatrix();
    const double end = std::hypot(rest.a, rest.b);
    ASSERT_GT(end, now);
    EXPECT_EQ(PictureCache::exactScale(heading), PictureCache::exactScale(end));
    EXPECT_TRUE(endAsked) << "the exact raster the feet rest at";
    EXPECT_TRUE(Render::pictures().cachedExact(file, end)) << "drawn from it at rest";
    std::vector<double> wanted;
    for (int l = PictureCache::level(now) + 1; l < PictureCache::level(end); ++l)
        wanted.push_back(PictureCache::stepScale(l));
    EXPECT_EQ(steps, wanted) << "each step on the way below the end's";
    // The last scales, up to the end, are drawn from the end's raster.
    EXPECT_FALSE(askedOrMade(file, PictureCache::stepScale(PictureCache::level(end)), false))
        << "the step the end lies in is never made";
    EXPECT_FALSE(askedOrMade(file, PictureCache::stepScale(PictureCache::level(end) + 1), false))
        << "none past the end";
}

// Half a second after the pick the sticker goes into the feet's layer at its own size, where
// the zoom has just brought the feet. Its raster there is asked for at the pick, so the frame it
// lands in draws it as it is, makes nothing on the spot, and nothing is drawn again once it
// settles.
TEST(MadeAhead, AStickerLandsInTheZoomedFeetDrawnFromTheRasterAskedForAtThePick) {
    drivers::Decoration d;
    drivers::WindowFrames window(d.game.host(), true);  // the workers keep up: only what nobody asked for is made here
    d.game.advance(1000);
    auto item = d.screen->itemPanel()->getChildByName("btid1");
    ASSERT_TRUE(item);
    auto layer = HandSkin::getInstanse()->stuffBox();
    ASSERT_TRUE(layer);
    Render::pictures().clear();

    drivers::tap(d.game, drivers::centre(*item));
    auto sticker = d.screen->getChildByName(Stuff::STICKER_NAME);
    ASSERT_TRUE(sticker) << "the sticker follows the pointer";
    ASSERT_NE(sticker->parentRaw(), layer.get());
    for (int i = 0; i < 60 && sticker->parentRaw() != layer.get(); ++i) {
        window.restart();
        d.game.frames(1);
    }
    ASSERT_EQ(sticker->parentRaw(), layer.get()) << "it went into the feet's layer";
    EXPECT_EQ(window.madeHere(), 0) << "the frame it lands in makes no raster";
    std::vector<Shown> parts;
    picturesUnder(*sticker, parts);
    ASSERT_FALSE(parts.empty());
    for (const Shown& p : parts)
        EXPECT_TRUE(Render::pictures().cachedExact(p.picture->file().string(), p.scale)) << p.picture->file();
    const auto drawn = Render::renderer().framesDrawn();
    d.game.frames(10);
    EXPECT_EQ(Render::renderer().framesDrawn(), drawn) << "nothing left to draw again as it settles";
}

}  // namespace

// What shows next is made ahead of the frame it shows in: pictures that wait on the stage (a
// tray off the stage that slides in) are rasterised by the picture cache's worker, and the
// pause overlay opening over a screen is drawn alone over the screen's last frame. The worker
// is let finish before every frame: what is checked is what was asked of it, never how fast
// it ran.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Picture.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "src/studio/Symbol310_518.h"
#include "tests/frames/ScreenDrivers.h"

namespace {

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

}  // namespace

// One frame surface kept across frames, as the window host keeps it, through frames that
// hold degenerate draws: after every frame it must hold exactly what a fresh surface
// rendered from the same stage holds, so no draw can leave it broken or stale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/FrameSurface.h"
#include "engine/render/Render.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kW = 320, kH = 200;

// The polish shelf's tint strip: a seven-stop gradient across its box.
std::shared_ptr<Sprite> gradientStrip(double w = 120, double h = 60, Matrix box = createGradientBox(120, 60)) {
    // The gradient box is separate from the rectangle's size, so a case can pair a degenerate box
    // with an ordinary shape and test the gradient alone.
    auto s = std::make_shared<Sprite>();
    s->graphics().beginGradientFill(GradientType::Linear,
                                    {0x000000, 0xF00000, 0xFFFF00, 0x00FFFF, 0x0000FF, 0x6600FF, 0xFFFFFF},
                                    {1, 1, 1, 1, 1, 1, 1}, {0, 42, 84, 126, 168, 210, 255}, box);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

std::shared_ptr<Shape> box(double w, double h, std::uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// Changes the object in place and hands the same pointer back, so helpers can be nested inside one
// case expression.
std::shared_ptr<DisplayObject> scaled(std::shared_ptr<DisplayObject> o, double sx, double sy) {
    o->setScaleX(sx);
    o->setScaleY(sy);
    return o;
}

// `content` cut by `mask`, both in one holder.
std::shared_ptr<DisplayObject> masked(std::shared_ptr<DisplayObject> content, std::shared_ptr<DisplayObject> mask) {
    // The mask is a child of the holder too, so both share its coordinates, and adding or removing
    // the holder takes the pair together.
    auto holder = std::make_shared<Sprite>();
    holder->addChild(content);
    holder->addChild(mask);
    content->setMask(mask);
    return holder;
}

std::shared_ptr<DisplayObject> filtered(std::shared_ptr<DisplayObject> o, BitmapFilter filter) {
    o->setFilters({filter});
    return o;
}

// The width is a parameter so that a case can pass NaN; the height stays finite, which leaves one
// bad value at a time.
std::shared_ptr<TextField> caption(double width) {
    auto field = std::make_shared<TextField>();
    field->setText("Vayrelle");
    field->setBoxWidth(width);
    field->setBoxHeight(30);
    return field;
}

// A name for failure messages and a factory. The object is built when the case runs, so no display
// object is made during static initialisation, before the suite's set-up.
struct Case {
    const char* name;
    std::function<std::shared_ptr<DisplayObject>()> make;
};

// Each entry spoils one stage of drawing: the object's transform, gradient, path, mask, filter,
// colour, bitmap or text. The scales run from exactly zero through tiny values to infinity,
// because a test for zero alone would let 1e-12 through to Cairo.
const Case kCases[] = {
    {"scale 0", [] { return scaled(gradientStrip(), 0, 0); }},
    {"scale 1e-12", [] { return scaled(gradientStrip(), 1e-12, 1e-12); }},
    {"scale 1e-4 (a page turn's middle)", [] { return scaled(gradientStrip(), 1e-4, 1e-4); }},
    {"scaleX 1e-5", [] { return scaled(gradientStrip(), 1e-5, 1); }},
    {"scale NaN", [] { return scaled(gradientStrip(), kNaN, kNaN); }},
    {"scale +inf", [] { return scaled(gradientStrip(), kInf, kInf); }},
    {"scale -inf", [] { return scaled(gradientStrip(), -kInf, 1); }},
    {"x NaN",
     [] {
         auto s = gradientStrip();
         s->setX(kNaN);
         return s;
     }},
    {"rotation inf",
     [] {
         auto s = gradientStrip();
         s->setRotation(kInf);
         return s;
     }},
    {"zero-size gradient", [] { return gradientStrip(120, 60, createGradientBox(0, 0)); }},
    {"nearly zero gradient box", [] { return gradientStrip(120, 60, createGradientBox(1e-7, 1e-7)); }},
    {"NaN gradient box", [] { return gradientStrip(120, 60, createGradientBox(kNaN, 60)); }},
    {"NaN gradient ratio",
     [] {
         auto s = std::make_shared<Sprite>();
         // The bad ratio is on the last stop, after a valid one, so a check of the first stop
         // alone would miss it.
         s->graphics().beginGradientFill(GradientType::Radial, {0xFF0000, 0x0000FF}, {1, 1}, {0, kNaN},
                                         createGradientBox(100, 100));
         s->graphics().drawRect(0, 0, 100, 100);
         return s;
     }},
    {"NaN gradient alpha",
     [] {
         auto s = std::make_shared<Sprite>();
         s->graphics().beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {kNaN, 1}, {0, 255},
                                         createGradientBox(100, 100));
         s->graphics().drawRect(0, 0, 100, 100);
         return s;
     }},
    {"zero-width stroke",
     [] {
         auto s = std::make_shared<Shape>();
         s->graphics().lineStyle(0, 0x5B3A55);
         s->graphics().drawRect(10, 10, 80, 40);
         return s;
     }},
    {"infinite path",
     [] {
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0x00FF00);
         // Two faults in one shape: a filled rectangle that runs to infinity, then a stroked line
         // whose start is not a number but whose end is ordinary.
         s->graphics().drawRect(0, 0, kInf, 40);
         s->graphics().lineStyle(3, 0xFF0000);
         s->graphics().moveTo(kNaN, 0);
         s->graphics().lineTo(50, 50);
         return s;
     }},
    {"NaN fill alpha",
     [] {
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0x00FF00, kNaN);
         s->graphics().drawRect(0, 0, 50, 40);
         return s;
     }},
    {"mask of zero size", [] { return masked(gradientStrip(), box(0, 0, 0)); }},
    {"mask at scale 1e-9", [] { return masked(gradientStrip(), scaled(box(100, 100, 0), 1e-9, 1e-9)); }},
    {"masked at scale 1e5", [] { return masked(scaled(box(200, 200, 0xFF00FF), 1e5, 1e5), box(100, 100, 0)); }},
    {"glow with infinite blur", [] { return filtered(box(60, 40, 0xFFFFFF), GlowFilter{.blurX = kInf}); }},
    {"drop shadow with NaN distance",
     [] { return filtered(box(60, 40, 0xFFFFFF), DropShadowFilter{.distance = kNaN}); }},
    {"colour matrix with NaN",
     [] {
         ColorMatrixFilter f;
         // Index 6 is the second row's second entry, the factor from green in to green out, so the
         // NaN reaches one output channel while the other rows stay sound.
         f.matrix[6] = kNaN;
         return filtered(box(60, 40, 0xC86432), f);
     }},
    {"filtered at scale 1e-4", [] { return scaled(filtered(gradientStrip(), GlowFilter{}), 1e-4, 1e-4); }},
    {"alpha NaN",
     [] {
         auto s = gradientStrip();
         s->setAlpha(kNaN);
         return s;
     }},
    {"colour transform inf",
     [] {
         auto s = gradientStrip();
         ColorTransform t;
         t.redMultiplier = kInf;
         s->setColorTransform(t);
         return s;
     }},
    {"bitmap at scale 1e-12",
     [] {
         auto data = std::make_shared<BitmapData>(64, 64, true, 0xFFE75A9A);
         return scaled(std::make_shared<Bitmap>(data, true), 1e-12, 1e-12);
     }},
    {"bitmap at scale 1e-4",
     [] {
         auto data = std::make_shared<BitmapData>(64, 64, true, 0xFFE75A9A);
         // One axis is nearly flat and the other enlarged. The scales multiply to 2e-4, so the
         // bitmap is a sliver and not a point.
         return scaled(std::make_shared<Bitmap>(data, true), 1e-4, 2);
     }},
    {"text at scale 1e-9", [] { return scaled(caption(100), 1e-9, 1e-9); }},
    {"text box of NaN width", [] { return caption(kNaN); }},
};

// Compares the full kW × kH area and stops at the first difference, which it describes in `why`.
// Both surfaces must be ARGB32 image surfaces of that size, since one stride serves for both.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b, std::string& why) {
    // Cairo may still hold pending drawing; its pixels may be read directly after a flush.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    // Cairo hands out no data for a surface in an error state, so a broken surface counts as a
    // mismatch and is not read.
    if (!pa || !pb) {
        why = "no pixels";
        return false;
    }
    for (int y = 0; y < kH; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * stride);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * stride);
        for (int x = 0; x < kW; ++x)
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)) > 1) {
                    // Reached when one of the four bytes differs by more than 1. Comparing byte by
                    // byte lets rounding pass: 80 against 7F in the red byte is accepted, though
                    // the whole words differ by 0x10000.
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "at (%d, %d): kept %08X, fresh %08X", x, y, ra[x], rb[x]);
                    why = buf;
                    return false;
                }
    }
    return true;
}

// Holds the state that lives across frames within one test: the stage, the kept surface and the
// renderer with its picture cache. Each test gets a new fixture, so a surface broken in one can't
// affect the next.
class KeptSurfaceTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the assets are set up before a caption is
    // made or drawn.
    static void SetUpTestSuite() { Render::init(std::string(VAY_SOURCE_DIR) + "/assets"); }

    void SetUp() override {
        stage_ = std::make_shared<Stage>();
        stage_->setStageSize(kW, kH);
        // An ordinary scene around the case: a backdrop, a caption and a marker that moves
        // every frame, so a frame that stopped drawing shows.
        stage_->addChild(gradientStrip(kW, kH, createGradientBox(kW, kH)));
        auto title = caption(150);
        title->setY(150);
        stage_->addChild(title);
        // The fixture keeps its own pointer to the marker because frame() has to move it. Objects
        // a test adds later go above it in the stage's order.
        marker_ = box(20, 20, 0xE75A9A);
        stage_->addChild(marker_);
    }

    // Draws the next frame into the kept surface the way the window does, and into a fresh
    // surface with a fresh renderer; they must agree.
    void frame(const std::string& what, bool moveMarker = true) {
        // Moving the marker changes the stage, so a kept surface that failed to redraw would still
        // show it 7 pixels further left than the fresh one.
        if (moveMarker) marker_->setX(marker_->x() + 7);
        // A failed ASSERT leaves this function but not the calling test, so a loop over cases goes
        // on to the next one, while the comparison of this frame is skipped.
        ASSERT_NE(kept_.render(keptRenderer_, *stage_), FrameSurface::Result::Failed) << what;
        ASSERT_EQ(cairo_surface_status(kept_.surface()), CAIRO_STATUS_SUCCESS) << what;
        compare(what);
    }
    // Expects the kept surface to be rendered already. The picture cache, renderer and surface are
    // new on every call, so nothing left over from earlier frames can make both sides wrong in the
    // same way.
    void compare(const std::string& what) {
        PictureCache pictures;
        Renderer renderer(pictures);
        cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        renderer.renderStage(*stage_, fresh);
        std::string why;
        // EXPECT rather than ASSERT, so that a mismatch still reaches the destroy call below and
        // the surface isn't leaked.
        EXPECT_TRUE(samePixels(kept_.surface(), fresh, why)) << what << ": " << why;
        cairo_surface_destroy(fresh);
    }

    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Shape> marker_;
    // Declared before the renderer, which is built from it: members are constructed in this order
    // and destroyed in reverse, so the cache outlives the renderer.
    PictureCache keptPictures_;
    Renderer keptRenderer_{keptPictures_};
    FrameSurface kept_{kW, kH};
};

TEST_F(KeptSurfaceTest, DegenerateDrawsNeverBreakTheKeptFrame) {
    // Capture starts before the first frame, so the count at the end covers every message of the
    // run.
    LogCapture log;
    frame("first ordinary frame");
    for (const Case& c : kCases) {
        auto obj = c.make();
        // Moves the object into view but keeps a NaN x, which is the very thing one case tests.
        // The next line reads x after this, so that case gets y 0 and the others 60.
        obj->setX(std::isnan(obj->x()) ? obj->x() : 100);
        obj->setY(std::isnan(obj->x()) ? 0 : 60);
        stage_->addChild(obj);
        frame(c.name);
        stage_->removeChild(obj);
        // The second frame, without the object, shows whether the degenerate draw left lasting
        // damage that its own frame hid.
        frame(std::string("ordinary frame after ") + c.name);
    }
    // A remade surface would still pass the pixel comparisons, so this count is what shows that
    // the bad draws were skipped before they reached Cairo.
    EXPECT_EQ(kept_.remakes(), 0u) << "no degenerate draw may get as far as breaking the surface";
    // Each kind of skip is reported once, not once a frame.
    for (const char* kind : {"object", "fill", "gradient", "stroke", "bitmap", "picture", "text", "mask", "filter"}) {
        // The search text ends in a space, so a kind matches as a whole word. Zero reports also
        // pass; what is ruled out is a message repeated from frame to frame.
        int n = 0;
        for (const std::string& line : log.lines())
            if (line.find(std::string("degenerate ") + kind + " ") != std::string::npos) ++n;
        EXPECT_LE(n, 1) << kind;
    }
}

TEST_F(KeptSurfaceTest, SkippedDrawsLeaveWellFormedOnesAlone) {
    // Beside a degenerate object, an ordinary gradient at a small but sound scale still draws.
    auto tiny = scaled(gradientStrip(), 1e-12, 1e-12);
    // At half scale the 120 × 60 strip covers x 200 to 260 and y 20 to 50.
    auto small = scaled(gradientStrip(), 0.5, 0.5);
    small->setX(200);
    small->setY(20);
    stage_->addChild(tiny);
    stage_->addChild(small);
    frame("small beside tiny");
    cairo_surface_t* kept = kept_.surface();
    cairo_surface_flush(kept);
    // Row 35 is the strip's middle. Column 201 is just inside its left edge, where the strip is
    // still nearly black, while the backdrop there is close to blue. Had the strip been skipped,
    // the sum of the three channels would be far above 60.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(kept) +
                                                             35 * cairo_image_surface_get_stride(kept));
    const std::uint32_t p = row[201];  // the strip's first stop is black
    EXPECT_LT(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF), 60u) << std::hex << p;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(KeptSurfaceTest, ABrokenSurfaceIsMadeAgainAndTheFrameDrawnInTheSameCall) {
    LogCapture log;
    frame("before");
    // A Cairo surface keeps its first error for good and ignores later drawing, so a new surface
    // is the one way back.
    test::breakWithAnUncheckedGradient(kept_.surface());
    ASSERT_EQ(cairo_surface_status(kept_.surface()), CAIRO_STATUS_NO_MEMORY) << "the fault this guards against";

    // The stage changed: the frame is drawn into a new surface at once.
    marker_->setX(marker_->x() + 7);
    // Calls render directly instead of through frame(), because the exact result matters here: the
    // call that finds the break must also deliver the picture.
    EXPECT_EQ(kept_.render(keptRenderer_, *stage_), FrameSurface::Result::Drawn);
    EXPECT_EQ(kept_.remakes(), 1u);
    EXPECT_EQ(cairo_surface_status(kept_.surface()), CAIRO_STATUS_SUCCESS);
    compare("the frame after the break");
    EXPECT_TRUE(log.contains("[render] frame surface failed (out of memory)"));

    // The stage did not change: the frame is still drawn again, not left to the broken one.
    test::breakWithAnUncheckedGradient(kept_.surface());
    EXPECT_EQ(kept_.render(keptRenderer_, *stage_), FrameSurface::Result::Drawn);
    EXPECT_EQ(kept_.remakes(), 2u);
    compare("an unchanged stage after a break");
    // Two breaks must not leave the remade surface or the long-lived renderer in a state that
    // spoils ordinary frames.
    frame("ordinary frame after both");
}

}  // namespace
}  // namespace engine

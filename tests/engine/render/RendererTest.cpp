/*
 * Draws small display trees into in-memory frames and checks what comes out in three ways: single
 * pixels, the renderer's own counters, and byte-for-byte comparison with a frame drawn by a new
 * Renderer that has nothing kept. The fixture owns one stage, one frame and one renderer; a test
 * builds a tree, draws it with `renderStage` or `renderIfChanged`, changes something and draws
 * again. Counters run on for the life of a renderer, so many tests take a reading first and look
 * at the difference. Where a test walks a table of steps on one stage, each step starts from what
 * the step before left, so the order of the rows is part of the test.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <unistd.h>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/Render.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::pixel;

// The position goes into the drawing, not into the object: x() stays 0, and a later setX adds to
// it. rect(60, 60, 30, 30) with setX(5) covers 65..95 across. The colour is 0xRRGGBB, with the
// fill's opacity given apart from it.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// A 100 × 100 stage drawn 1:1 onto a white frame.
class RendererTest : public ::testing::Test {
protected:
    // Runs once before a suite's first test rather than before each one. The derived picture
    // fixture inherits it, so it runs for that suite too; a plain TEST outside these fixtures has
    // to call Render::init itself.
    static void SetUpTestSuite() { Render::init(std::string(VAY_SOURCE_DIR) + "/assets"); }

    // Also called by hand inside one table-driven test. It replaces the stage and the frame but
    // leaves the renderer and the picture cache alone, so whatever the renderer has kept survives
    // the call.
    void SetUp() override {
        stage_ = std::make_shared<Stage>();
        stage_->setStageSize(100, 100);
        frame_ = makeImageSurface(100, 100);
    }

    // Draws whether or not the stage changed, onto white unless another background is given. Tests
    // that move an object rely on this: the place it left must read white again.
    void render() { renderer_.renderStage(*stage_, frame_.get()); }
    test::Rgba at(int x, int y) { return pixel(frame_.get(), x, y); }
    // Compares the three colour channels and leaves alpha out. The default tolerance of 2 absorbs
    // rounding: half-transparent red over white has a green of 127.5, which may be stored as 127
    // or 128.
    bool isColor(int x, int y, int r, int g, int b, int tolerance = 2) {
        auto p = at(x, y);
        return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
    }
    bool isRed(int x, int y) { return isColor(x, y, 255, 0, 0); }
    bool isWhite(int x, int y) { return isColor(x, y, 255, 255, 255); }

    // Must stay declared before the renderer, which is handed the cache when it is constructed.
    // Members are built in this order and destroyed in reverse, so the cache exists for the
    // renderer's whole life.
    PictureCache pictures_;
    Renderer renderer_{pictures_};
    std::shared_ptr<Stage> stage_;
    SurfacePtr frame_;
};

// Each case names one point that must be red and one just outside that must stay white. Rotation
// by 90 runs clockwise on a y-down stage: (x, y) goes to (50 − y, 50 + x), so the corner (20, 10)
// lands on (40, 70). Turned the other way, the square would lie above y = 50 and the point (45,
// 60) would be white.
TEST_F(RendererTest, TranslatedScaledAndRotatedRectLandsWhereExpected) {
    struct Case {
        const char* name;
        double x, y, sx, sy, rot;
        int inX, inY, outX, outY;
    } cases[] = {
        {"translated", 30, 40, 1, 1, 0, 35, 45, 25, 45},
        {"scaled", 10, 10, 2, 3, 0, 45, 35, 55, 35},    // covers 10..50 × 10..40
        {"rotated", 50, 50, 1, 1, 90, 45, 60, 55, 60},  // covers 40..50 × 50..70
    };
    for (const Case& c : cases) {
        stage_->removeChildren();
        auto s = rect(0, 0, 20, 10, 0xFF0000);
        s->setX(c.x);
        s->setY(c.y);
        s->setScaleX(c.sx);
        s->setScaleY(c.sy);
        s->setRotation(c.rot);
        stage_->addChild(s);
        render();
        EXPECT_TRUE(isRed(c.inX, c.inY)) << c.name;
        EXPECT_TRUE(isWhite(c.outX, c.outY)) << c.name;
    }
}

// The parent's scale has to reach both the child's offset and its width: the 10-wide square starts
// at 30 and ends at 50. If the offset were left unscaled it would start at 25, and the white check
// at 28 would fail.
TEST_F(RendererTest, NestedTransformsCompose) {
    auto parent = std::make_shared<Sprite>();
    parent->setX(20);
    parent->setScaleX(2);
    auto child = rect(0, 0, 10, 10, 0xFF0000);
    child->setX(5);  // 20 + 2 × 5 = 30 on the stage
    parent->addChild(child);
    stage_->addChild(parent);
    render();
    EXPECT_TRUE(isWhite(28, 5));
    EXPECT_TRUE(isRed(32, 5));
    EXPECT_TRUE(isRed(48, 5));
    EXPECT_TRUE(isWhite(52, 5));
}

// Each object's alpha is limited to 0..1 before it is multiplied down, as the last case shows: a
// parent of 2 counts as 1, so 1 × 0.5 leaves green at 128. Limiting just the product would give 2
// × 0.5 = 1, solid red and a green of 0. Two halves make 0.25, and 255 × 0.75 is 191.
TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndIsClampedWhenDrawn) {
    struct Case {
        double parentAlpha, childAlpha;
        int expectedGreen;  // red over white: green and blue show 255 × (1 − alpha)
    } cases[] = {{1, 0.5, 128}, {0.5, 0.5, 191}, {1, -3.8, 255}, {1, 3, 0}, {2, 0.5, 128}};
    for (const Case& c : cases) {
        stage_->removeChildren();
        auto parent = std::make_shared<Sprite>();
        parent->setAlpha(c.parentAlpha);
        auto child = rect(0, 0, 50, 50, 0xFF0000);
        child->setAlpha(c.childAlpha);
        parent->addChild(child);
        stage_->addChild(parent);
        render();
        auto p = at(10, 10);
        // Red is full in both the square and the white behind it, so it stays 255 at any alpha;
        // green alone tells how much of the background shows through.
        EXPECT_EQ(p.r, 255) << c.parentAlpha << " " << c.childAlpha;
        EXPECT_NEAR(p.g, c.expectedGreen, 2) << c.parentAlpha << " " << c.childAlpha;
    }
}

TEST_F(RendererTest, ColourTransformsMultiplyDownTheTree) {
    auto parent = std::make_shared<Sprite>();
    ColorTransform half;
    half.redMultiplier = 0.5;
    half.blueOffset = 100;
    parent->setColorTransform(half);
    auto child = rect(0, 0, 50, 50, 0xFF0000);
    ColorTransform green;
    green.greenOffset = 200;
    child->setColorTransform(green);
    parent->addChild(child);
    stage_->addChild(parent);
    render();
    // Child first (green + 200), then the parent (red × 0.5, blue + 100).
    EXPECT_TRUE(isColor(10, 10, 128, 200, 100));
}

TEST_F(RendererTest, InvisibleObjectsAreNotDrawn) {
    auto s = rect(0, 0, 50, 50, 0xFF0000);
    s->setVisible(false);
    stage_->addChild(s);
    render();
    EXPECT_TRUE(isWhite(10, 10));
}

// The line is centred on the circle's edge, so a width of 4 at radius 20 paints radii 18 to 22.
// The pixel at (50, 30) lies in that band, while the one at (33, 33) is about 23.3 from the
// centre, past the line's outer edge.
TEST_F(RendererTest, StrokesAndRoundShapes) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(4, 0x0000FF);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawCircle(50, 50, 20);
    s->graphics().endFill();
    stage_->addChild(s);
    render();
    EXPECT_TRUE(isRed(50, 50));
    EXPECT_TRUE(isColor(50, 30, 0, 0, 255, 40));  // on the outline
    EXPECT_TRUE(isWhite(33, 33));                 // outside the circle, inside its box
}

// Both rectangles belong to one beginFill, so they form a single path. A point in the inner one is
// enclosed twice, an even count, and stays clear; filled as two separate fills it would be red.
TEST_F(RendererTest, EvenOddFillLeavesAHole) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 60, 60);
    s->graphics().drawRect(20, 20, 20, 20);
    s->graphics().endFill();
    stage_->addChild(s);
    render();
    EXPECT_TRUE(isRed(10, 10));
    EXPECT_TRUE(isWhite(30, 30));
}

TEST_F(RendererTest, GradientStopsReadBackByGetPixel) {
    // The tint strip: 380 × 150, seven stops.
    auto strip = std::make_shared<Shape>();
    strip->graphics().beginGradientFill(
        GradientType::Linear, {0x000000, 0xF00000, 0xFFFF00, 0x00FFFF, 0x0000FF, 0x6600FF, 0xFFFFFF},
        {1, 1, 1, 1, 1, 1, 1}, {0, 42, 84, 126, 168, 210, 255}, createGradientBox(380, 150));
    strip->graphics().drawRect(0, 0, 380, 150);
    strip->graphics().endFill();
    BitmapData bmp(380, 150, true, 0);
    bmp.draw(*strip);
    // Allows 8 levels per channel because the sampled pixels don't sit exactly on the stops. Stops
    // 42 apart out of 255 are about 63 pixels apart on a 380-wide strip, so a channel going from 0
    // to 255 between them changes by about 4 levels a pixel.
    auto near = [](std::uint32_t got, std::uint32_t want) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 8) return false;
        return true;
    };
    EXPECT_TRUE(near(bmp.getPixel(0, 75), 0x000000)) << std::hex << bmp.getPixel(0, 75);
    EXPECT_TRUE(near(bmp.getPixel(379, 75), 0xFFFFFF)) << std::hex << bmp.getPixel(379, 75);
    // Ratios run 0..255 over the width of the gradient box: 126 / 255 × 380 = 187.8, cut down to
    // column 187.
    int mid = static_cast<int>(126 / 255.0 * 380);  // the cyan stop
    EXPECT_TRUE(near(bmp.getPixel(mid, 75), 0x00FFFF)) << std::hex << bmp.getPixel(mid, 75);
    // Column 400 is past the 380-wide bitmap: a read outside gives 0 and not the nearest edge
    // pixel, which would be close to white here.
    EXPECT_EQ(bmp.getPixel(400, 75), 0u);
    EXPECT_EQ(bmp.getPixel32(mid, 10) >> 24, 0xFFu);
}

// A built gradient is reused while its colours and tint stay the same, wherever the shape is. The
// counter is what shows the reuse, since a gradient built again every frame would look no
// different.
TEST_F(RendererTest, AGradientIsBuiltOnceAndFollowsItsColoursAndTint) {
    // Small enough to be drawn live every frame: red on the left, blue on the right.
    auto bar = std::make_shared<Shape>();
    auto fill = [&](std::uint32_t left, std::uint32_t right) {
        bar->graphics().clear();
        bar->graphics().beginGradientFill(GradientType::Linear, {left, right}, {1, 1}, {0, 255},
                                          createGradientBox(40, 10));
        bar->graphics().drawRect(0, 0, 40, 10);
        bar->graphics().endFill();
    };
    fill(0xFF0000, 0x0000FF);
    stage_->addChild(bar);
    // Samples near the two ends, not on them. The centre of pixel 1 is 1.5 of 40 pixels in, where
    // the colour has already moved about 10 levels towards the other stop, hence the tolerance of
    // 12.
    auto ends = [&](int r0, int g0, int b0, int r1, int g1, int b1) {
        return isColor(1, 5, r0, g0, b0, 12) && isColor(38, 5, r1, g1, b1, 12);
    };
    render();
    const auto built = renderer_.gradientBuilds();
    EXPECT_EQ(built, 1u);
    bar->setX(30);
    render();
    render();
    EXPECT_EQ(renderer_.gradientBuilds(), built) << "moved, not built again";
    EXPECT_TRUE(isWhite(10, 5));
    bar->setX(0);
    render();
    EXPECT_TRUE(ends(255, 0, 0, 0, 0, 255));

    fill(0x00FF00, 0xFFFFFF);
    render();
    EXPECT_TRUE(ends(0, 255, 0, 255, 255, 255)) << "new colours";
    ColorTransform dark;
    dark.redMultiplier = dark.greenMultiplier = dark.blueMultiplier = 0.5;
    bar->setColorTransform(dark);
    render();
    EXPECT_TRUE(ends(0, 128, 0, 128, 128, 128)) << "tinted";
    bar->setColorTransform({});
    render();
    EXPECT_TRUE(ends(0, 255, 0, 255, 255, 255)) << "untinted again";
    // Three more builds: the new colours, the tint, and the return to no tint. Going back to an
    // earlier look is counted as a build too, so the untinted gradient from before the tint is not
    // picked up again.
    EXPECT_EQ(renderer_.gradientBuilds(), built + 3);
}

// Turned by a quarter, the gradient runs from top to bottom. The two checks at x = 1 and x = 98 at
// half height must give the same even mix, which shows that nothing varies across.
TEST_F(RendererTest, RotatedGradientBoxRunsVertically) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                    createGradientBox(100, 100, M_PI / 2));
    // No endFill follows: a fill that is still open is drawn all the same. Several tests below
    // depend on this.
    s->graphics().drawRect(0, 0, 100, 100);
    stage_->addChild(s);
    render();
    EXPECT_TRUE(isColor(50, 1, 255, 0, 0, 8));
    EXPECT_TRUE(isColor(50, 98, 0, 0, 255, 8));
    EXPECT_TRUE(isColor(1, 50, 128, 0, 128, 8));
    EXPECT_TRUE(isColor(98, 50, 128, 0, 128, 8));
}

TEST_F(RendererTest, ColourMatrixFilterOnAKnownPixel) {
    auto s = rect(0, 0, 50, 50, 0xC86432);  // 200, 100, 50
    ColorMatrixFilter f;
    // Four rows of five: the weights for red, green, blue and alpha, then an offset. The three
    // colour rows are alike, so each gives 0.59 × 100 + 0.11 × 50 = 64.5, a grey of 65; the
    // input's red of 200 has no weight. The last row passes alpha through.
    f.matrix = {0, 0.59, 0.11, 0, 0, 0, 0.59, 0.11, 0, 0, 0, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
    s->setFilters({f});
    stage_->addChild(s);
    render();
    EXPECT_TRUE(isColor(25, 25, 65, 65, 65, 2));
}

// The square covers 40..60, so (37, 50) is three pixels outside it and within reach of the blur.
// Green laid over white leaves green at 255 and lowers red, so red is the channel to test. The
// white centre shows that the glow doesn't colour the object itself.
TEST_F(RendererTest, GlowShowsOutsideTheShapeAndNotWhenOff) {
    auto s = rect(40, 40, 20, 20, 0xFFFFFF);
    stage_->addChild(s);
    GlowFilter glow;
    glow.color = 0x00FF00;
    glow.blurX = glow.blurY = 8;
    s->setFilters({glow});
    render();
    auto out = at(37, 50);
    EXPECT_LT(out.r, 200);  // green mixed into the white background
    EXPECT_EQ(out.g, 255);
    EXPECT_TRUE(isWhite(50, 50));
    EXPECT_TRUE(isWhite(10, 10));

    // With the filters taken off, the same point must return to plain white, so a filtered result
    // kept from the earlier frame must not be put down again.
    s->setFilters({});
    render();
    EXPECT_TRUE(isWhite(37, 50));
}

TEST_F(RendererTest, DropShadowFallsWhereTheAngleSays) {
    auto s = rect(40, 40, 20, 20, 0xFF0000);
    stage_->addChild(s);
    DropShadowFilter shadow;
    shadow.distance = 6;
    shadow.angle = 90;  // straight down
    s->setFilters({shadow});
    render();
    EXPECT_LT(at(50, 63).r, 150);  // below: dark
    EXPECT_TRUE(isWhite(50, 36));  // above: nothing
    EXPECT_TRUE(isRed(50, 50));

    // Changing the local filter has no effect until it is passed to setFilters again, because the
    // braces in the earlier call copied its old value.
    shadow.hideObject = true;
    s->setFilters({shadow});
    render();
    EXPECT_LT(at(50, 50).r, 100);  // only the shadow where the object was
}

// What is kept depends on the content inside the filtered object, not on where that object stands.
// Moving the holder from 0 to 30 leaves the count alone; scaling the child makes exactly one new
// result.
TEST_F(RendererTest, FilteredResultIsCachedUntilTheContentChanges) {
    auto holder = std::make_shared<Sprite>();
    holder->addChild(rect(0, 0, 20, 20, 0xFF0000));
    holder->setFilters({GlowFilter{}});
    stage_->addChild(holder);
    render();
    auto made = renderer_.filterRenders();
    render();
    holder->setX(30);  // moved: the same pixels, put down elsewhere
    render();
    EXPECT_EQ(renderer_.filterRenders(), made);
    EXPECT_TRUE(isRed(40, 10));
    EXPECT_TRUE(isWhite(60, 10));
    // The child now spans 30..70 on the stage, so (60, 10), white a moment ago, turns red. A stale
    // result would still end at 50.
    holder->getChildAt(0)->setScaleX(2);  // content changed
    render();
    EXPECT_EQ(renderer_.filterRenders(), made + 1);
    EXPECT_TRUE(isRed(60, 10));
}

TEST_F(RendererTest, LargeVectorArtIsKeptAsABitmapUntilItChanges) {
    // (A lone solid rectangle is filled live: rounded corners make it art worth keeping.)
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRoundRect(0, 0, 80, 80, 8, 8);
    stage_->addChild(s);
    render();
    auto made = renderer_.vectorRenders();
    EXPECT_EQ(made, 1u);
    // Place and opacity are applied as the kept bitmap is put down, so neither makes it anew. At
    // half alpha the red over white reads (255, 128, 128).
    s->setX(10);
    s->setAlpha(0.5);
    render();
    EXPECT_EQ(renderer_.vectorRenders(), made);
    EXPECT_TRUE(isWhite(5, 5));
    EXPECT_TRUE(isColor(15, 5, 255, 128, 128));
    // Drawing more into the same shape does invalidate the bitmap. The blue square lies over the
    // red at 10..20 on the stage and keeps the shape's alpha of 0.5, so (15, 5) becomes (128, 128,
    // 255).
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 10, 10);
    render();
    EXPECT_EQ(renderer_.vectorRenders(), made + 1);
    EXPECT_TRUE(isColor(15, 5, 128, 128, 255));
}

// A drawing large enough to be kept as a bitmap (a lone rectangle is filled live instead).
std::shared_ptr<Shape> keptDrawing() {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000, 1);
    s->graphics().drawRoundRect(0, 0, 80, 80, 20, 20);
    s->graphics().endFill();
    return s;
}

TEST_F(RendererTest, WhatWasKeptForAnObjectThatLeftTheStageIsLetGoAndMadeAgainWhenItComesBack) {
    auto s = keptDrawing();
    stage_->addChild(s);
    render();
    ASSERT_GT(renderer_.keptBytes(), 0u);
    stage_->removeChild(s);  // still held, as a screen someone keeps is
    // The test still holds a reference to the shape, so being alive is not enough to keep its
    // bitmap: what counts is whether the object is on the stage. It was the one object drawn, so
    // the total falls to exactly 0.
    renderer_.collectGarbage();
    EXPECT_EQ(renderer_.keptBytes(), 0u);

    const auto made = renderer_.vectorRenders();
    stage_->addChild(s);
    render();
    EXPECT_EQ(renderer_.vectorRenders(), made + 1);
    EXPECT_TRUE(isRed(40, 40));
}

// What triggers letting go is the size of a single removed subtree, measured against
// kLargeRemoval. One object less than that in a group isn't enough, and many small removals don't
// add up: the last case makes three times the limit, one object at a time, and the bitmap stays.
TEST_F(RendererTest, AScreenLeavingMakesTheNextFrameLetGoButObjectsMovedAboutDoNot) {
    struct Case {
        const char* what;
        int objects;   // in each subtree that leaves, one of them kept as a bitmap
        int removals;  // one after the other, the rest put back at once
        bool letGo;
    };
    const int large = int(Stage::kLargeRemoval);
    for (const Case c : {Case{"one object", 1, 1, false}, Case{"a small group", large - 1, 1, false},
                         Case{"a screen's worth", large, 1, true}, Case{"stickers moved about", 1, 3 * large, false}}) {
        SCOPED_TRACE(c.what);
        // Gives the case a new stage while the renderer carries on from the previous case. The
        // collection that follows drops what that case left, so the bytes counted later belong to
        // this one.
        SetUp();
        renderer_.collectGarbage();
        auto group = [&] {
            std::shared_ptr<DisplayObject> top = keptDrawing();
            if (c.objects == 1) return top;
            auto sprite = std::make_shared<Sprite>();
            sprite->addChild(top);
            // Starts at 2 because the holder sprite and the kept drawing already count as two;
            // with the empty sprites added, the subtree has exactly c.objects objects.
            for (int k = 2; k < c.objects; ++k) sprite->addChild(std::make_shared<Sprite>());
            return std::shared_ptr<DisplayObject>(sprite);
        };
        auto kept = group();
        stage_->addChild(kept);
        // A lone one-pixel rectangle, which is filled live and so keeps no bitmap of its own. That
        // leaves the drawing in `kept` as the one source of kept bytes.
        auto other = rect(0, 0, 1, 1, 0);
        stage_->addChild(other);
        render();
        ASSERT_GT(renderer_.keptBytes(), 0u);
        // Runs one time fewer than c.removals, since taking `kept` off below is the last removal.
        // With a count of 1 the loop does nothing.
        for (int k = 1; k < c.removals; ++k) {
            stage_->removeChild(other);
            stage_->addChild(other);
        }
        stage_->removeChild(kept);  // held still
        other->setX(1);             // the stage changed: a frame is drawn
        render();
        EXPECT_EQ(renderer_.keptBytes() == 0, c.letGo);
    }
}

// Drawing into a bitmap starts from the object's own coordinates: the holder's place, scale and
// alpha are left out, and those of its children still apply. The child at 2 therefore covers
// 2..12, so columns 1 and 13 are clear, and the red is fully opaque in spite of the holder's 0.2.
TEST_F(RendererTest, DrawingASubtreeIgnoresItsOwnTransform) {
    auto holder = std::make_shared<Sprite>();
    holder->setX(50);
    holder->setY(50);
    holder->setScaleX(3);
    holder->setAlpha(0.2);
    auto inner = rect(0, 0, 10, 10, 0xFF0000);
    inner->setX(2);
    holder->addChild(inner);
    stage_->addChild(holder);

    BitmapData bmp(20, 20, true, 0);
    bmp.draw(*holder);
    EXPECT_EQ(bmp.getPixel(3, 5), 0xFF0000u);  // the child's own offset is kept
    EXPECT_EQ(bmp.getPixel32(3, 5) >> 24, 0xFFu);
    EXPECT_EQ(bmp.getPixel32(1, 5), 0u);
    EXPECT_EQ(bmp.getPixel32(13, 5), 0u);

    BitmapData shifted(40, 40, true, 0);
    ColorTransform blue;
    blue.setColor(0x0000FF);
    Matrix m = Matrix::translation(10, 10);
    // The matrix and colour passed in take the place of the holder's own. Moved by 10, the child
    // covers 12..22 × 10..20, so (13, 15) is inside it, and setColor turns its red into blue.
    shifted.draw(*holder, m, &blue);
    EXPECT_EQ(shifted.getPixel(13, 15), 0x0000FFu);
    EXPECT_EQ(shifted.getPixel32(5, 5), 0u);
}

// A bitmap made without transparency stays opaque when something half transparent is drawn on it:
// the red mixes with the white already there, giving a green near 128, while alpha remains 255.
TEST_F(RendererTest, OpaqueBitmapKeepsItsBackground) {
    BitmapData bmp(20, 20, false, 0xFFFFFFFF);
    auto s = rect(0, 0, 10, 20, 0xFF0000, 0.5);
    bmp.draw(*s);
    EXPECT_EQ(bmp.getPixel32(15, 5), 0xFFFFFFFFu);
    auto mixed = bmp.getPixel32(5, 5);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 128, 2);
}

TEST_F(RendererTest, MasksCut) {
    auto content = rect(0, 0, 60, 60, 0xFF0000);
    auto mask = rect(0, 0, 30, 60, 0x000000);
    stage_->addChild(content);
    stage_->addChild(mask);
    content->setMask(mask);
    render();
    EXPECT_TRUE(isRed(10, 10));
    EXPECT_TRUE(isWhite(45, 10));  // cut away, and the mask itself is not drawn
    mask->setX(30);
    render();
    EXPECT_TRUE(isWhite(10, 10));
    EXPECT_TRUE(isRed(45, 10));
}

TEST_F(RendererTest, AMaskedResultIsKeptUntilItsContentOrItsMaskChanges) {
    // holder > inner > paint, cut by a mask beside the holder.
    auto holder = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto paint = rect(0, 0, 60, 60, 0xFF0000);
    inner->addChild(paint);
    holder->addChild(inner);
    auto mask = rect(0, 0, 30, 60, 0x000000);
    stage_->addChild(holder);
    stage_->addChild(mask);
    holder->setMask(mask);
    // Reads one point that must show the content and one that must show the background, both at y
    // = 10. The paint's small moves of 1 to 3 pixels down leave that row covered.
    auto cutsAt = [&](int inside, int outside, int r, int g, int b) {
        return isColor(inside, 10, r, g, b) && isWhite(outside, 10);
    };

    render();  // drawn whole the first time it is drawn at all: kept at once
    EXPECT_EQ(renderer_.maskComposites(), 1u);
    render();
    EXPECT_EQ(renderer_.maskComposites(), 1u) << "put down again, not composited";
    EXPECT_TRUE(cutsAt(10, 45, 255, 0, 0));
    // Content that changes every frame is composited straight into each; once it holds still,
    // the result is kept from its second frame.
    for (int frame = 1; frame <= 3; ++frame) {
        paint->setY(frame);
        render();
    }
    EXPECT_EQ(renderer_.maskComposites(), 1u) << "changing every frame";
    // Moving the paint back is itself a change, so this first frame is again composited without
    // being kept and the count stays at 1. The next frame finds nothing changed and keeps its
    // result, which makes 2.
    paint->setY(0);
    render();
    EXPECT_EQ(renderer_.maskComposites(), 1u);
    render();
    EXPECT_EQ(renderer_.maskComposites(), 2u) << "held still";
    EXPECT_TRUE(cutsAt(10, 45, 255, 0, 0));

    struct Change {
        const char* what;
        std::function<void()> apply;
        int inside, outside, r, g, b;
    };
    // Every entry acts on the state left by the one before. The paint turns blue first, which is
    // why the mask's changes expect blue, and it stays green after the colour change.
    const Change changes[] = {
        {"a grandchild's drawing",
         [&] {
             paint->graphics().clear();
             paint->graphics().beginFill(0x0000FF);
             paint->graphics().drawRect(0, 0, 60, 60);
         },
         10, 45, 0, 0, 255},
        {"the mask's place", [&] { mask->setX(30); }, 45, 10, 0, 0, 255},
        {"the mask's drawing",
         [&] {
             mask->graphics().clear();
             mask->graphics().beginFill(0);
             // The mask object still stands at 30 from the step before, so a drawing from −30 to 0
             // covers 0..30 on the stage: the cut is back on the left.
             mask->graphics().drawRect(-30, 0, 30, 60);
         },
         10, 45, 0, 0, 255},
        {"a child's colour",
         [&] {
             ColorTransform green;
             green.redMultiplier = green.blueMultiplier = 0;
             green.greenOffset = 255;
             inner->setColorTransform(green);
         },
         10, 45, 0, 255, 0},
        {"the content's place under a still mask", [&] { inner->setX(-50); }, 5, 45, 0, 255, 0},
    };
    for (const Change& c : changes) {
        c.apply();
        // Three frames take in the frame of the change, the one where the result starts being
        // kept, and one that puts the kept result down. Each must look right, or a stale result
        // could slip through in one of them.
        for (int frame = 0; frame < 3; ++frame) {
            render();
            EXPECT_TRUE(cutsAt(c.inside, c.outside, c.r, c.g, c.b)) << c.what << ", frame " << frame;
        }
    }
    // The paint is 60 wide and now starts at −50, so it ends at 10. The mask reaches 30, but there
    // is nothing left under it from 10 on.
    EXPECT_TRUE(isWhite(15, 10)) << "content moved out from under the mask's right half";

    // Moved whole pixels together with its mask: the kept result is put down at the new place.
    for (auto* o : {static_cast<DisplayObject*>(holder.get()), static_cast<DisplayObject*>(mask.get())})
        o->setX(o->x() + 10);
    // Two frames let the result settle at the new place before the count is read, so the move down
    // that follows is measured by itself.
    render();
    render();
    const auto made = renderer_.maskComposites();
    // Content and mask go down by the same 30 pixels, so the cut between them is unchanged. What
    // shows is 10..20 across and from 30 down, hence the green at (15, 40) and the white above it
    // and to its right.
    holder->setY(30);
    mask->setY(30);
    render();
    EXPECT_EQ(renderer_.maskComposites(), made);
    EXPECT_TRUE(isColor(15, 40, 0, 255, 0));
    EXPECT_TRUE(isWhite(25, 40));
    EXPECT_TRUE(isWhite(15, 25));
}

// The return value says whether a frame was drawn. Setting a property to the value it already has
// doesn't count as a change, while another background colour does, even with the stage untouched.
TEST_F(RendererTest, RenderIsSkippedWhenNothingChanged) {
    auto s = rect(0, 0, 10, 10, 0xFF0000);
    stage_->addChild(s);
    EXPECT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_FALSE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_EQ(renderer_.framesDrawn(), 1u);
    s->setX(5);
    EXPECT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_TRUE(isRed(12, 5));
    s->setX(5);  // same value: no change
    EXPECT_FALSE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get(), 0x000000));  // a new background
}

TEST_F(RendererTest, AKeptFrameIsDrawnAgainOnlyWhereWhatShowsChanged) {
    auto still = rect(60, 60, 30, 30, 0x0000FF);
    auto mover = rect(0, 0, 10, 10, 0xFF0000);
    auto away = rect(0, 0, 10, 10, 0x00FF00);
    away->setX(-500);  // off the stage
    for (auto& o : {still, mover, away}) stage_->addChild(o);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));

    mover->setX(20);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    // Has to take in both the place the square left and the one it came to, 0..10 and 20..30
    // across. Without the old place, a trace of the square would stay in the kept frame.
    const FramePlan::Box area = renderer_.lastChangedArea();
    EXPECT_LE(area.x0, 0);
    EXPECT_GE(area.x1, 30);
    EXPECT_LT(area.y1, 60) << "the still square's area is not drawn again";
    EXPECT_TRUE(isRed(25, 5));
    EXPECT_TRUE(isWhite(5, 5)) << "where the square was is drawn again";
    EXPECT_TRUE(isColor(75, 75, 0, 0, 255));

    // Changes that show nowhere leave the frame standing.
    away->setY(30);
    EXPECT_FALSE(renderer_.renderIfChanged(*stage_, frame_.get()));
    auto cover = rect(0, 10, 100, 90, 0xFFFFFF);
    stage_->addChild(cover);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    // The square was showing in the strip above the cover and now vanishes beneath it. Its new
    // place shows nothing, but its old one must be painted over, so a frame is drawn.
    mover->setY(40);  // from above the cover's edge to under it
    EXPECT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    mover->setY(50);  // under the cover all the time
    EXPECT_FALSE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_TRUE(isWhite(25, 55));

    // A new target is drawn whole.
    SurfacePtr other = makeImageSurface(100, 100);
    // Nothing on the stage has changed, yet this draws: a target that hasn't been drawn to holds
    // no earlier frame to build on, so the area reaches the full width of 100.
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, other.get()));
    EXPECT_EQ(renderer_.lastChangedArea().x1, 100);
}

// Whether two frames hold the very same pixels.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int h = cairo_image_surface_get_height(a), stride = cairo_image_surface_get_stride(a);
    // Four bytes per pixel. Rows are compared one by one, without the padding a stride may add at
    // the end, since those bytes are not part of the picture. The size is read from the first
    // surface, so both must have the same size and format.
    const int row = cairo_image_surface_get_width(a) * 4;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(cairo_image_surface_get_data(a) + y * stride, cairo_image_surface_get_data(b) + y * stride,
                        row) != 0)
            return false;
    return true;
}

// Leaves that change places in the drawing order: only their areas are drawn again, and the
// frame is what a whole frame shows. A square far from them is never drawn again.
TEST_F(RendererTest, LeavesThatChangePlacesInTheOrderAreDrawnAgainAloneWhereTheyLie) {
    // Calling addChild with a child the holder already has moves it to the top of the order.
    // `other` is added to the stage after `holder`, so a square handed over to it is drawn above
    // those left behind.
    struct Case {
        const char* what;
        std::function<void(Sprite& holder, Sprite& other, std::vector<std::shared_ptr<Shape>>& s)> act;
    };
    const Case cases[] = {
        {"the lowest raised to the top", [](Sprite& h, Sprite&, auto& s) { h.addChild(s[0]); }},
        {"the top one put under the rest", [](Sprite& h, Sprite&, auto& s) { h.addChildAt(s[2], 0); }},
        {"two swapped", [](Sprite& h, Sprite&, auto& s) { h.swapChildren(s[0], s[2]); }},
        {"one moved to a holder drawn above", [](Sprite&, Sprite& o, auto& s) { o.addChild(s[1]); }},
        {"raised as it moves", [](Sprite& h, Sprite&, auto& s) { s[0]->setX(6); h.addChild(s[0]); }},
        {"moved to a holder above and another raised", [](Sprite& h, Sprite& o, auto& s) {
             o.addChild(s[1]);
             h.addChild(s[0]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stage, cache and renderer are new for every case. Only the frame is shared, and the new
        // renderer's first call draws it in full, so nothing from an earlier case can hide a
        // mistake.
        stage_ = std::make_shared<Stage>();
        stage_->setStageSize(100, 100);
        PictureCache pictures;
        Renderer renderer(pictures);
        auto holder = std::make_shared<Sprite>();
        auto other = std::make_shared<Sprite>();
        // The squares overlap and are see-through, so the colour of each overlap depends on the
        // order they are drawn in. They reach no further than 60, well short of the grey square
        // that begins at 80.
        std::vector<std::shared_ptr<Shape>> squares{rect(10, 10, 30, 30, 0xFF0000, 0.7),
                                                    rect(20, 20, 30, 30, 0x00FF00, 0.7),
                                                    rect(30, 30, 30, 30, 0x0000FF, 0.7)};
        for (auto& sq : squares) holder->addChild(sq);
        stage_->addChild(holder);
        stage_->addChild(other);
        stage_->addChild(rect(80, 80, 15, 15, 0x808080));  // far from them
        ASSERT_TRUE(renderer.renderIfChanged(*stage_, frame_.get()));
        c.act(*holder, *other, squares);
        ASSERT_TRUE(renderer.renderIfChanged(*stage_, frame_.get()));
        EXPECT_LT(renderer.lastChangedArea().x1, 80) << "the far square is not drawn again";
        // A renderer with no history draws the same stage in full. Comparing bytes catches any
        // patch whose edges or blending differ from a whole frame, even by one level.
        Renderer fresh(pictures);
        SurfacePtr whole = makeImageSurface(100, 100);
        fresh.renderStage(*stage_, whole.get());
        EXPECT_TRUE(samePixels(frame_.get(), whole.get()));
    }
}

TEST_F(RendererTest, AFadeOverTheWholeFrameShowsWhatAWholeFrameShowsAtEveryStep) {
    auto still = rect(60, 60, 30, 30, 0x0000FF);
    auto mover = rect(0, 0, 20, 20, 0xFF0000);
    auto fade = rect(0, 0, 100, 100, 0x000000);
    auto popup = rect(30, 30, 20, 20, 0x00FF00);
    stage_->addChild(still);
    stage_->addChild(mover);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool veiled;  // put together from the frame kept under the fade
    };
    // A frame can be put together this way only while the fade covers the whole frame, lies on top
    // and lets some of what is under it show. Something above it, an alpha of 0 or 1, or a shift
    // of 5 pixels that leaves the left edge clear each lead to an ordinary frame. Every row builds
    // on the ones before.
    const Step steps[] = {
        {"the fade comes on", [&] { fade->setAlpha(0.8); stage_->addChild(fade); }, true},
        {"the fade thins", [&] { fade->setAlpha(0.6); }, true},
        {"a square moves under it", [&] { mover->setX(40); }, true},
        {"a square under it turns see-through", [&] { mover->setAlpha(0.5); }, true},
        {"a square under it moves and the fade thins", [&] { mover->setY(50); fade->setAlpha(0.4); }, true},
        {"something shows over the fade", [&] { stage_->addChild(popup); }, false},
        {"and goes", [&] { stage_->removeChild(popup); }, true},
        {"the fade is tinted", [&] { ColorTransform t; t.redOffset = 200; fade->setColorTransform(t); }, true},
        {"the fade turns opaque as the square moves", [&] { fade->setAlpha(1); fade->setColorTransform({}); mover->setX(30); }, false},
        {"and thins again", [&] { fade->setAlpha(0.3); }, true},
        {"the fade ends", [&] { fade->setAlpha(0); }, false},
        {"the square moves after it", [&] { mover->setX(10); }, false},
        {"the fade comes back", [&] { fade->setAlpha(0.5); }, true},
        {"the square moves as it is taken off", [&] { mover->setX(70); stage_->removeChild(fade); }, false},
        {"it comes back and is taken off", [&] { stage_->addChild(fade); }, true},
        {"", [&] { stage_->removeChild(fade); }, false},
        {"a fade that leaves part of the frame clear", [&] { fade->setX(5); fade->setAlpha(0.5); stage_->addChild(fade); }, false},
    };
    for (const Step& step : steps) {
        // Read before the step acts, so the comparison afterwards shows whether this very frame
        // was made from the one kept under the fade. The picture has to be right either way.
        const std::uint64_t before = renderer_.veiledFrames();
        step.act();
        ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get())) << step.what;
        EXPECT_EQ(renderer_.veiledFrames() > before, step.veiled) << step.what;
        Renderer fresh(pictures_);
        SurfacePtr whole = makeImageSurface(100, 100);
        fresh.renderStage(*stage_, whole.get());
        EXPECT_TRUE(samePixels(frame_.get(), whole.get())) << step.what;
    }
}

TEST_F(RendererTest, UnderAFadeOnlyWhatChangedIsDrawnAgain) {
    auto data = std::make_shared<BitmapData>(100, 100, false, 0xFF00FF00);
    stage_->addChild(std::make_shared<Bitmap>(data));
    auto mover = rect(0, 0, 10, 10, 0xFF0000);
    stage_->addChild(mover);
    auto fade = rect(0, 0, 100, 100, 0x000000);
    fade->setAlpha(0.5);
    stage_->addChild(fade);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    const test::Rgba green = at(50, 50);
    // The bitmap's pixels changed behind the renderer's back: a frame drawn from the kept frame
    // under the fade still shows the old ones, except where something moved.
    std::fill(data->pixels().begin(), data->pixels().end(), 0xFF0000FFu);
    fade->setAlpha(0.4);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_GT(at(50, 50).g, green.g) << "the same green, under a thinner fade";
    EXPECT_EQ(at(50, 50).b, 0);
    mover->setX(45);
    mover->setY(45);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    // The square covers 45..55, so column 56 lies just outside it. Blue there shows that the area
    // drawn again reaches a little past the object's own edge.
    EXPECT_GT(at(56, 50).b, 0) << "drawn again beside the square's new place: the new pixels";
    EXPECT_EQ(at(80, 80).b, 0) << "far from it: still the kept frame";
    // All three frames count, the first included: the frame under the fade is kept from the start
    // rather than after a second look.
    EXPECT_EQ(renderer_.veiledFrames(), 3u);
}

TEST_F(RendererTest, AFadeOfAnyShadeOverAnyPixelsIsLaidOverAsAFillLaysIt) {
    // Every byte value under the fade, in opaque and see-through pixels.
    auto data = std::make_shared<BitmapData>(100, 100, true, 0);
    // Two pixels out of three are opaque and the third takes a varying alpha. As 131 is odd, c
    // passes through all 256 values in any 256 steps. Channels are written already multiplied by
    // alpha: for i = 3, a is 21 and c is 137, so red is 137 × 21 / 255 = 11.
    for (int i = 0; i < 100 * 100; ++i) {
        const std::uint32_t a = i % 3 ? 255 : (i * 7) % 256, c = (i * 131) % 256;
        data->pixels()[i] = a << 24 | ((c * a / 255) << 16) | (((255 - c) * a / 255) << 8) | ((i % 256) * a / 255);
    }
    stage_->addChild(std::make_shared<Bitmap>(data));
    auto fade = rect(0, 0, 100, 100, 0x000000);
    stage_->addChild(fade);
    struct Shade {
        std::uint32_t color;
        double alpha;
        double redOffset;
    };
    // The alphas run from 0.003, less than one step of 255, up to 0.999, just short of opaque, so
    // rounding at both ends is covered. The colours and the red offset make the channels differ
    // from one another.
    const Shade shades[] = {{0x000000, 0.003, 0}, {0x000000, 0.1, 0},   {0x000000, 0.5, 0},   {0x000000, 0.77, 0},
                            {0x000000, 0.999, 0}, {0xFFFFFF, 0.3, 0},   {0x336699, 0.45, 0},  {0x000000, 0.6, 120},
                            {0xFF00FF, 0.01, 0}};
    // 103 is 25 groups of four and 3 pixels over, while 100 divides evenly.
    SurfacePtr odd = makeImageSurface(103, 100);
    for (const Shade& shade : shades) {
        fade->graphics().clear();
        fade->graphics().beginFill(shade.color, 1);
        fade->graphics().drawRect(0, 0, 100, 100);
        fade->graphics().endFill();
        fade->setAlpha(shade.alpha);
        ColorTransform t;
        t.redOffset = shade.redOffset;
        fade->setColorTransform(t);
        // A width that leaves pixels over after whole groups of four.
        for (int width : {100, 103}) {
            SurfacePtr& window = width == 100 ? frame_ : odd;
            const std::uint64_t before = renderer_.veiledFrames();
            ASSERT_TRUE(renderer_.renderIfChanged(*stage_, window.get(), 0x808080));
            EXPECT_GT(renderer_.veiledFrames(), before) << shade.color << " " << shade.alpha;
            Renderer fresh(pictures_);
            SurfacePtr whole = makeImageSurface(width, 100);
            // Needs the same background as the call above: some of the bitmap's pixels are
            // see-through, so the grey shows in the result.
            fresh.renderStage(*stage_, whole.get(), 0x808080);
            EXPECT_TRUE(samePixels(window.get(), whole.get())) << shade.color << " " << shade.alpha << " " << width;
        }
    }
}

// Merging works in place and treats `max` as an upper limit, not a target. In the second case four
// boxes become two although four are allowed: those two cover 47,741 pixels, while one box around
// both would cover 173,961. In the third the limit of 2 forces a merge across a 2-pixel gap.
TEST(FramePlanBoxes, MergingKeepsFarApartAreasApart) {
    using Box = FramePlan::Box;
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        std::size_t max;
        std::vector<Box> merged;
    };
    const Case cases[] = {
        {"a box inside another goes into it",
         {{0, 0, 10, 10}, {2, 2, 5, 5}},
         4,
         {{0, 0, 10, 10}}},
        {"an object moved far: its old and new places, each with a part inside",
         {{630, 526, 674, 570}, {406, 222, 449, 265}, {622, 424, 776, 578}, {397, 119, 552, 274}},
         4,
         {{622, 424, 776, 578}, {397, 119, 552, 274}}},
        {"more far boxes than allowed: the nearest pair goes together",
         {{0, 0, 10, 10}, {12, 0, 22, 10}, {500, 500, 510, 510}},
         2,
         {{0, 0, 22, 10}, {500, 500, 510, 510}}},
        {"side by side boxes make one",
         {{0, 0, 10, 10}, {10, 0, 20, 10}},
         4,
         {{0, 0, 20, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<Box> boxes = c.boxes;
        FramePlan::mergeBoxes(boxes, c.max);
        ASSERT_EQ(boxes.size(), c.merged.size()) << c.what;
        // The order of the merged boxes is left open, so each expected box is looked for anywhere
        // in the result. With the sizes already equal, none can be left over.
        for (const Box& want : c.merged)
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                    [&](const Box& b) {
                                        return b.x0 == want.x0 && b.y0 == want.y0 && b.x1 == want.x1 &&
                                               b.y1 == want.y1;
                                    }))
                << c.what;
    }
}

TEST_F(RendererTest, AMaskedObjectWhollyOutsideItsMaskIsNoChangeAnywhere) {
    auto content = std::make_shared<Sprite>();
    content->graphics().beginFill(0xFF0000);
    content->graphics().drawRect(0, 0, 10, 10);
    auto mask = rect(50, 50, 20, 20, 0x000000);
    stage_->addChild(content);
    stage_->addChild(mask);
    content->setMask(mask);
    auto far = rect(80, 0, 10, 10, 0x0000FF);
    stage_->addChild(far);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    // The content moves about outside the mask while another square moves far from it: only
    // the square's places are drawn again.
    content->setX(5);
    far->setY(5);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    // The blue square moved within 80..90 across. An area starting left of 70 would mean that the
    // content, moving unseen at 0..15, had been counted as a change.
    EXPECT_GE(renderer_.lastChangedArea().x0, 70);
    // Moved into the mask, it shows.
    content->setX(55);
    content->setY(55);
    // The content now covers 55..65 both ways, inside the mask's 50..70, so what counted as no
    // change before has to bring a new frame.
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_TRUE(isRed(60, 60));
    EXPECT_TRUE(isWhite(20, 20));
}

TEST_F(RendererTest, WhatAnOpaqueLeafHidesIsNotDrawn) {
    // A drawing large enough to be kept as a bitmap, under an opaque square.
    auto under = std::make_shared<Shape>();
    under->graphics().beginFill(0xFF0000);
    under->graphics().drawCircle(50, 50, 40);
    stage_->addChild(under);
    stage_->addChild(rect(0, 0, 100, 100, 0x00FF00));
    render();
    EXPECT_EQ(renderer_.vectorRenders(), 0u) << "the square is filled live, the circle not drawn";
    EXPECT_TRUE(isColor(50, 50, 0, 255, 0));
    // Not hidden while the cover is see-through, or does not reach over all of it.
    for (double alpha : {0.5, 1.0}) {
        stage_->removeChildAt(1);
        auto cover = alpha < 1 ? rect(0, 0, 100, 100, 0x00FF00, 1) : rect(0, 0, 100, 50, 0x00FF00);
        cover->setAlpha(alpha);
        stage_->addChild(cover);
        render();
        // Through the half-transparent green the red comes out near (128, 128, 0), far from pure
        // red, so the wide tolerance merely asks that some red gets through. Below the opaque half
        // cover the red must be exact to within 2.
        EXPECT_TRUE(isColor(50, 80, 255, 0, 0, alpha < 1 ? 200 : 2)) << alpha;
    }
    EXPECT_GE(renderer_.vectorRenders(), 1u);
}

// A target twice the stage's size doubles everything: the square at 10..20 covers 20..40, so pixel
// 39 is still inside and 41 is out.
TEST_F(RendererTest, StageRendersAtAnyScale) {
    stage_->addChild(rect(10, 10, 10, 10, 0xFF0000));
    SurfacePtr big = makeImageSurface(200, 200);
    renderer_.renderStage(*stage_, big.get());
    EXPECT_EQ(pixel(big.get(), 25, 25).g, 0);
    EXPECT_EQ(pixel(big.get(), 39, 39).g, 0);
    EXPECT_EQ(pixel(big.get(), 41, 41).g, 255);
}

// The result has the stage's own size and no transparency, so an empty spot reads as the white
// background and not as clear.
TEST_F(RendererTest, SnapshotFreezesTheWholeStage) {
    stage_->addChild(rect(10, 10, 10, 10, 0xFF0000));
    auto shot = renderer_.snapshot(*stage_);
    ASSERT_EQ(shot->width(), 100);
    EXPECT_FALSE(shot->transparent());
    EXPECT_EQ(shot->getPixel(15, 15), 0xFF0000u);
    EXPECT_EQ(shot->getPixel(50, 50), 0xFFFFFFu);
}

TEST_F(RendererTest, BitmapsSampleNearestUnlessSmoothed) {
    auto data = std::make_shared<BitmapData>(2, 1, false, 0xFFFF0000);
    data->setPixel(1, 0, 0x0000FF);
    for (bool smoothing : {false, true}) {
        stage_->removeChildren();
        auto bmp = std::make_shared<Bitmap>(data, smoothing);
        // At 10.3 the border between the two source pixels falls at 10.3 on the stage. The centre
        // of column 9 is 9.5, still in the red pixel, so nearest sampling gives pure red;
        // smoothing sits about 0.42 of the way from one source centre to the next and mixes in
        // blue.
        bmp->setScaleX(10.3);
        bmp->setScaleY(10);
        stage_->addChild(bmp);
        render();
        auto edge = at(9, 5);
        if (smoothing) {
            EXPECT_LT(edge.r, 250);
            EXPECT_GT(edge.b, 5);
        } else {
            EXPECT_EQ(edge.r, 255);
            EXPECT_EQ(edge.b, 0);
            EXPECT_TRUE(isColor(12, 5, 0, 0, 255, 0));
        }
    }
}

TEST_F(RendererTest, TintedBitmapFollowsItsPixels) {
    auto data = std::make_shared<BitmapData>(10, 10, false, 0xFFFFFFFF);
    auto bmp = std::make_shared<Bitmap>(data);
    ColorTransform t;
    t.blueMultiplier = 0;
    bmp->setColorTransform(t);
    stage_->addChild(bmp);
    render();
    EXPECT_TRUE(isColor(5, 5, 255, 255, 0));
    // The pixels change while the Bitmap object and its tint do not. A tinted copy made for the
    // first frame must therefore be dropped when the data changes, or the field would stay yellow.
    data->fillRect({0, 0, 10, 10}, 0xFF00FF00);
    render();
    EXPECT_TRUE(isColor(5, 5, 0, 255, 0));
}

TEST_F(RendererTest, TextFieldDrawsInItsColourAndMeasuresWithPango) {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.size = 30;
    f.color = 0x0000FF;
    field->setDefaultTextFormat(f);
    // U+2588 is the full block, which fills its whole cell. The middle of its bounds is then sure
    // to be solid colour, which a letter with gaps couldn't promise.
    field->setText("\u2588");
    field->setBoxWidth(60);
    field->setBoxHeight(50);
    stage_->addChild(field);
    render();
    Rectangle box = field->getCharBoundaries(0);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.x, TextField::kGutter);
    EXPECT_TRUE(isColor(int(box.x + box.width / 2), int(box.y + box.height / 2), 0, 0, 255, 3));
    EXPECT_TRUE(isWhite(58, 2));

    ShapedText shaped;
    TextStyle style;
    style.size = 30;
    shaped.setDefaultStyle(style);
    shaped.setText("\u2588");
    // The field's width must equal, to the last digit, what shaping the same text at the same size
    // gives. A separate estimate in the field would be off by some fraction.
    EXPECT_DOUBLE_EQ(field->textWidth(), shaped.textWidth());
}

TEST_F(RendererTest, CentredTextSitsInTheMiddleOfTheBox) {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.size = 20;
    f.align = "center";
    field->setDefaultTextFormat(f);
    field->setText("Hi");
    field->setBoxWidth(100);
    Rectangle first = field->getCharBoundaries(0), last = field->getCharBoundaries(1);
    // Measures from the left edge of the first character to the right edge of the last and takes
    // the middle, so the check needs no drawing and doesn't depend on the font's letter widths.
    double middle = (first.x + last.right()) / 2;
    EXPECT_NEAR(middle, 50, 0.5);
}

// The first of the two shapes shows until the state is changed. Both cover the same square, so the
// colour at one point tells which is drawn.
TEST_F(RendererTest, SimpleButtonDrawsItsCurrentState) {
    auto button = std::make_shared<SimpleButton>(rect(0, 0, 20, 20, 0xFF0000), rect(0, 0, 20, 20, 0x0000FF));
    stage_->addChild(button);
    render();
    EXPECT_TRUE(isRed(10, 10));
    button->setState(SimpleButton::State::Over);
    render();
    EXPECT_TRUE(isColor(10, 10, 0, 0, 255));
}

// Gives each test its own directory of SVG files, removed afterwards. The directory's name holds
// the process id and the test's name, so tests running side by side don't write over each other's
// files.
class PictureRenderTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("vay-render-pic-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test loads it. The left half of this 20 × 10 picture is red and the right half
        // is clear.
        std::ofstream(dir_ / "half.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                                            R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// A picture whose scale changes every frame is resampled straight into each area of the frame
// it shows in; a copy kept at its place is made only once it is drawn the same way again in a
// later frame.
TEST_F(PictureRenderTest, APictureShownInTwoAreasOfAFrameIsCopiedOnlyWhenALaterFrameDrawsItAlike) {
    std::ofstream(dir_ / "art.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60">)"
                                       R"(<circle cx="30" cy="30" r="28" fill="#e75a9a"/></svg>)";
    auto art = std::make_shared<Picture>(dir_ / "art.svg", Rectangle{0, 0, 60, 60});
    // A fraction of a pixel, so the picture has to be resampled instead of copied straight across.
    art->setX(10.4);
    art->setY(10.4);
    stage_->addChild(art);
    // Reaches from over the picture's corner to well outside it: an area of its own.
    auto mover = rect(0, 0, 30, 8, 0x336699);
    mover->setY(70);
    stage_->addChild(mover);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    const std::uint64_t before = renderer_.placedCopies();
    // The scale differs from one frame to the next, so a copy made in any of these would be
    // useless in the one after. Being drawn for two areas of a single frame must not pass for
    // being drawn alike again.
    for (int f = 1; f <= 6; ++f) {
        art->setScaleX(1 + 0.03 * f);
        art->setScaleY(1 + 0.03 * f);
        mover->setX(60 + f);
        ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    }
    EXPECT_EQ(renderer_.placedCopies(), before) << "nothing kept while the scale moves";
    // Just the square moves this time. The picture keeps the scale of 1.18 from the last round, so
    // it is now drawn the same way in a later frame and one copy is made.
    mover->setX(50);
    ASSERT_TRUE(renderer_.renderIfChanged(*stage_, frame_.get()));
    EXPECT_EQ(renderer_.placedCopies(), before + 1) << "drawn alike in a later frame: kept";
    Renderer fresh(pictures_);
    SurfacePtr whole = makeImageSurface(100, 100);
    fresh.renderStage(*stage_, whole.get());
    EXPECT_TRUE(samePixels(frame_.get(), whole.get()));
}

TEST_F(PictureRenderTest, AnOpaquePictureAtWholePixelsHidesAllOfItsBox) {
    std::ofstream(dir_ / "solid.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                         R"(<rect width="100" height="100" fill="#00ff00"/></svg>)";
    // Art as large as the stage under a backdrop as large as the stage.
    auto under = std::make_shared<Shape>();
    under->graphics().beginFill(0xFF0000);
    under->graphics().drawRoundRect(0, 0, 100, 100, 20, 20);
    stage_->addChild(under);
    auto backdrop = std::make_shared<Picture>(dir_ / "solid.svg", Rectangle{0, 0, 100, 100});
    // Whether a picture is opaque is known from its raster, so the raster is made before the first
    // frame. The scale of 1 matches the one the stage is drawn at here.
    pictures_.raster(backdrop->file().string(), 1);  // made, so known to be opaque
    stage_->addChild(backdrop);
    renderer_.renderIfChanged(*stage_, frame_.get());
    EXPECT_EQ(renderer_.vectorRenders(), 0u) << "hidden to its very edges";
    EXPECT_TRUE(isColor(0, 0, 0, 255, 0));
    EXPECT_TRUE(isColor(99, 99, 0, 255, 0));
    // Half a pixel off, its edges are sampled and let what is under them through.
    backdrop->setX(0.5);
    renderer_.renderIfChanged(*stage_, frame_.get());
    EXPECT_EQ(renderer_.vectorRenders(), 1u);
    EXPECT_TRUE(isColor(50, 50, 0, 255, 0));
}

TEST_F(PictureRenderTest, AResampledPictureKeptAtItsPlaceFollowsEveryChange) {
    std::ofstream(dir_ / "art.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150">)"
                                       R"(<circle cx="75" cy="75" r="70" fill="#e75a9a" stroke="#5b3a55"/>)"
                                       R"(<rect x="20" y="20" width="40" height="40" fill="#ffd166"/></svg>)";
    auto stage = std::make_shared<Stage>();
    stage->setStageSize(300, 300);
    auto holder = std::make_shared<Sprite>();
    auto art = std::make_shared<Picture>(dir_ / "art.svg", Rectangle{0, 0, 150, 150});
    holder->addChild(art);
    stage->addChild(holder);
    SurfacePtr kept = makeImageSurface(300, 300), fresh = makeImageSurface(300, 300);
    // Each frame drawn by the renderer that keeps copies matches one drawn from scratch.
    auto matches = [&] {
        renderer_.renderStage(*stage, kept.get());
        PictureCache pictures;
        Renderer scratch(pictures);
        scratch.renderStage(*stage, fresh.get());
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const std::uint32_t a = test::rawPixel(kept.get(), x, y), b = test::rawPixel(fresh.get(), x, y);
                for (int shift : {0, 8, 16, 24})
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
            }
        return true;
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"at a fraction of a pixel",
         [&] {
             holder->setX(40.35);
             holder->setY(20.6);
         }},
        {"moved whole pixels",
         [&] {
             // From 40.35 to 61.35 and from 20.6 to 45.6 are 21 and 25 whole pixels. The fractions
             // stay the same, so the resampled pixels do as well; a move to 61.8 changes them.
             holder->setX(61.35);
             holder->setY(45.6);
         }},
        {"moved a fraction", [&] { holder->setX(61.8); }},
        {"cut by the stage's edge", [&] { holder->setX(220.35); }},
        {"moved whole pixels while cut", [&] { holder->setX(230.35); }},
        {"whole again", [&] { holder->setX(100.35); }},
        {"see-through", [&] { holder->setAlpha(0.5); }},
        {"tinted",
         [&] {
             ColorTransform red;
             red.greenMultiplier = red.blueMultiplier = 0.2;
             art->setColorTransform(red);
         }},
        {"scaled", [&] { holder->setScaleX(1.2); }},
        {"rotated", [&] { holder->setRotation(10); }},
    };
    for (const Step& step : steps) {
        step.apply();
        // Repeated frames matter because a copy is made when the picture is drawn alike again: the
        // later ones check the kept copy, the first one checks that an outdated copy isn't used.
        for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(matches()) << step.what << ", frame " << frame;
    }
}

// The game's full-stage backdrops: wholly opaque, so whatever lies under them is left out.
TEST(Backdrops, AreWhollyOpaque) {
    Render::init(std::string(VAY_SOURCE_DIR) + "/assets");
    for (const char* file :
         {"shell/bg_toenail_studio.svg", "shell/bg_toenail_decoration.svg", "shell/bg_foot_spa.svg",
          "machine/machine_bg.svg", "shell/bg_start.svg", "shell/bg_mode_choice.svg", "shell/bg_level_select.svg"}) {
        // Paths here are relative to the assets directory given to Render::init, unlike the full
        // paths of the temporary files above. A null result stops the test with the file's name
        // before it is dereferenced.
        const PictureCache::Raster* raster = Render::pictures().raster(file, 1);
        ASSERT_NE(raster, nullptr) << file;
        // This flag is what lets the renderer leave out art lying under a backdrop. If an edit to
        // one of these files made part of it see-through, what lies beneath would have to be drawn
        // again.
        EXPECT_TRUE(raster->opaque) << file;
    }
}

TEST_F(PictureRenderTest, PictureIsRasterisedOnceAtItsOnScreenScale) {
    auto pic = Picture::load(dir_ / "half.svg");
    ASSERT_TRUE(pic);
    pic->setScaleX(4);
    pic->setScaleY(4);
    stage_->addChild(pic);
    render();
    EXPECT_TRUE(isRed(20, 20));
    EXPECT_TRUE(isWhite(60, 20));
    pic->setX(1);
    render();
    render();
    // Three frames and a move by one whole pixel share a single raster. The count is read before
    // the direct raster call below, so that call can't affect it.
    EXPECT_EQ(pictures_.renderCount(), 1u);
    // 20 wide at a scale of 4 gives 80: the picture is rasterised at the size it is shown, not
    // drawn small and stretched.
    EXPECT_EQ(cairo_image_surface_get_width(pictures_.raster((dir_ / "half.svg").string(), 4)->surface.get()), 80);
}

// Both points lie inside the 20 × 10 box, but only the left one is painted. A hit needs a drawn
// pixel, so the clear half lets the pointer through.
TEST_F(PictureRenderTest, AlphaHitTestUsesTheDrawnPicture) {
    auto pic = Picture::load(dir_ / "half.svg");
    ASSERT_TRUE(pic);
    EXPECT_TRUE(pic->hitContent({5, 5}));
    EXPECT_FALSE(pic->hitContent({15, 5}));
}

}  // namespace
}  // namespace engine

/*
 * Paints small in-memory Cairo surfaces, runs one filter over them in place and reads back single
 * pixels to check the result. Colour filters get a flat 4 × 4 fill, so the pixel read doesn't
 * matter. Glow and shadow get a white square on a transparent ground, where a pixel's distance
 * from the edges at 15 and 25 tells object, halo and empty ground apart. Expected colours are
 * unpremultiplied, and small tolerances allow for 8-bit rounding. The last tests cover the extra
 * room a filter asks for and its limits.
 */
#include "engine/render/FilterEffects.h"

#include <gtest/gtest.h>

#include "engine/render/CairoHandles.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using test::pixel;

// A 40 × 40 transparent surface with an opaque white 10 × 10 square at (15, 15).
SurfacePtr squareSurface() {
    SurfacePtr s = makeImageSurface(40, 40);
    ContextPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_rectangle(cr.get(), 15, 15, 10, 10);
    cairo_fill(cr.get());
    return s;
}

// SOURCE replaces the pixel, alpha included, instead of blending, so the surface holds exactly the
// colour asked for. Cairo stores it premultiplied: red 200 at alpha 0.5 is kept as about 100.
SurfacePtr filled(double r, double g, double b, double a) {
    SurfacePtr s = makeImageSurface(4, 4);
    ContextPtr cr(cairo_create(s.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), r, g, b, a);
    cairo_paint(cr.get());
    return s;
}

// Each row of five gives one output channel: factors for red, green, blue and alpha, then an
// offset. Green and blue share a row, so both come to 100 × 0.59 + 50 × 0.11 = 64.5.
TEST(ColorMatrix, TintMatrixOnAKnownPixel) {
    SurfacePtr s = filled(200 / 255.0, 100 / 255.0, 50 / 255.0, 1);
    ColorMatrixFilter f;
    // Red tint: red in scaled by 1, luminance-like green and blue terms, alpha kept.
    f.matrix = {1, 0.59, 0.11, 0, 0, 0, 0.59, 0.11, 0, 0, 0, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
    FilterEffects::applyColorMatrix(s.get(), f);
    auto p = pixel(s.get(), 1, 1);
    EXPECT_EQ(p.r, 255);  // 200 + 59 + 5.5 clamps
    EXPECT_NEAR(p.g, 65, 1);
    EXPECT_NEAR(p.b, 65, 1);
    EXPECT_EQ(p.a, 255);
}

// Red must be 200 × 0.5 + 10 = 110. Run on the stored premultiplied 100 it would give 60, which
// reads back as about 120 at half alpha and falls outside the tolerance. Offsets are on the 0 to
// 255 scale.
TEST(ColorMatrix, WorksOnUnpremultipliedValuesWithOffsets) {
    SurfacePtr s = filled(200 / 255.0, 100 / 255.0, 0, 0.5);
    ColorMatrixFilter f;
    f.matrix = {0.5, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0, 1, 0, 40, 0, 0, 0, 1, 0};
    FilterEffects::applyColorMatrix(s.get(), f);
    auto p = pixel(s.get(), 0, 0);
    EXPECT_NEAR(p.r, 110, 2);
    EXPECT_NEAR(p.g, 100, 2);
    EXPECT_NEAR(p.b, 40, 2);
    EXPECT_NEAR(p.a, 128, 1);
}

// The four multipliers come first, then the four offsets. The second case drops the input colour
// and leaves the offsets alone; the third halves alpha and must leave the unpremultiplied colour
// as it was.
TEST(ColorTransformOnSurface, MultipliersAndOffsets) {
    struct Case {
        ColorTransform t;
        int r, g, b, a;
    } cases[] = {
        {{0.5, 1, 1, 1, 0, 0, 0, 0}, 100, 100, 50, 255},
        {{0, 0, 0, 1, 255, 0, 128, 0}, 255, 0, 128, 255},
        {{1, 1, 1, 0.5, 0, 0, 0, 0}, 200, 100, 50, 128},
    };
    for (const Case& c : cases) {
        SurfacePtr s = filled(200 / 255.0, 100 / 255.0, 50 / 255.0, 1);
        FilterEffects::applyColorTransform(s.get(), c.t);
        auto p = pixel(s.get(), 2, 2);
        EXPECT_NEAR(p.r, c.r, 2);
        EXPECT_NEAR(p.g, c.g, 2);
        EXPECT_NEAR(p.b, c.b, 2);
        EXPECT_NEAR(p.a, c.a, 1);
    }
}

// A red offset added to a fully transparent pixel must not make it visible, or tinting an object
// would fill its whole bounding box.
TEST(ColorTransformOnSurface, OffsetsDoNotPaintEmptyPixels) {
    SurfacePtr s = squareSurface();
    ColorTransform t;
    t.setColor(0xFF0000);
    FilterEffects::applyColorTransform(s.get(), t);
    EXPECT_EQ(pixel(s.get(), 2, 2).a, 0);
    EXPECT_EQ(pixel(s.get(), 20, 20).r, 255);
    EXPECT_EQ(pixel(s.get(), 20, 20).g, 0);
}

// The source colour is Cairo's default opaque black, so alpha alone carries the result. The square
// covers 9 to 11, which puts 7 within reach and 6 beyond it. The centre thins out because its
// window is wider than the square.
TEST(BoxBlur, SpreadsSymmetricallyByItsRadius) {
    SurfacePtr s = makeImageSurface(21, 21);
    ContextPtr cr(cairo_create(s.get()));
    cairo_rectangle(cr.get(), 9, 9, 3, 3);
    cairo_fill(cr.get());
    FilterEffects::boxBlur(s.get(), 4, 4, 1);  // radius 2: reaches two pixels out
    EXPECT_EQ(pixel(s.get(), 8, 10).a, pixel(s.get(), 12, 10).a);
    EXPECT_EQ(pixel(s.get(), 10, 8).a, pixel(s.get(), 10, 12).a);
    EXPECT_GT(pixel(s.get(), 7, 10).a, 0);
    EXPECT_EQ(pixel(s.get(), 6, 10).a, 0);
    EXPECT_LT(pixel(s.get(), 10, 10).a, 255);
}

// (13, 20) lies two pixels left of the square, inside the reach of a blur of 6, while (2, 2) is
// far beyond it.
TEST(Glow, OuterGlowColoursPixelsOutsideTheShape) {
    SurfacePtr s = squareSurface();
    GlowFilter g;  // red, blur 6, strength 2
    FilterEffects::applyGlow(s.get(), g);
    auto out = pixel(s.get(), 13, 20);
    EXPECT_GT(out.a, 60);
    EXPECT_EQ(out.r, 255);
    EXPECT_LT(out.g, 10);
    EXPECT_EQ(pixel(s.get(), 2, 2).a, 0);
    auto in = pixel(s.get(), 20, 20);  // the object stays on top
    EXPECT_EQ(in.a, 255);
    EXPECT_EQ(in.g, 255);
}

TEST(Glow, KnockoutRemovesTheObject) {
    SurfacePtr s = squareSurface();
    GlowFilter g;
    g.knockout = true;
    FilterEffects::applyGlow(s.get(), g);
    EXPECT_EQ(pixel(s.get(), 20, 20).a, 0);
    EXPECT_GT(pixel(s.get(), 13, 20).a, 60);
}

// At the edge red is laid over white, so green falls while red and alpha stay at 255. The centre
// is five pixels from the nearest edge, out of reach of a blur of 4.
TEST(Glow, InnerGlowStaysInsideAtTheEdges) {
    SurfacePtr s = squareSurface();
    GlowFilter g;
    g.inner = true;
    g.blurX = g.blurY = 4;
    FilterEffects::applyGlow(s.get(), g);
    EXPECT_EQ(pixel(s.get(), 13, 20).a, 0);
    auto edge = pixel(s.get(), 15, 20);
    EXPECT_EQ(edge.a, 255);
    EXPECT_EQ(edge.r, 255);
    EXPECT_LT(edge.g, 200);
    EXPECT_EQ(pixel(s.get(), 20, 20).g, 255);  // the middle is untouched
}

TEST(Glow, AlphaZeroLeavesTheObjectAlone) {
    SurfacePtr s = squareSurface();
    GlowFilter g;
    g.alpha = 0;
    FilterEffects::applyGlow(s.get(), g);
    EXPECT_EQ(pixel(s.get(), 13, 20).a, 0);
    EXPECT_EQ(pixel(s.get(), 20, 20).g, 255);
}

// The offset is 4 × cos 45° ≈ 2.8 on each axis, so the shadow spans roughly 18 to 28. (26, 26) is
// past the object but under the shadow.
TEST(DropShadow, FallsDownRightAtFortyFiveDegrees) {
    SurfacePtr s = squareSurface();
    DropShadowFilter d;  // distance 4, angle 45, black, blur 4
    FilterEffects::applyDropShadow(s.get(), d);
    auto below = pixel(s.get(), 26, 26);
    EXPECT_GT(below.a, 100);
    EXPECT_LT(below.r, 10);
    EXPECT_EQ(pixel(s.get(), 13, 13).a, 0);
    EXPECT_EQ(pixel(s.get(), 20, 20).r, 255);
}

// (21, 21) lies under both object and shadow, so a dark pixel there proves that the white object
// was left out.
TEST(DropShadow, HideObjectShowsOnlyTheShadow) {
    SurfacePtr s = squareSurface();
    DropShadowFilter d;
    d.hideObject = true;
    FilterEffects::applyDropShadow(s.get(), d);
    auto mid = pixel(s.get(), 21, 21);
    EXPECT_GT(mid.a, 200);
    EXPECT_LT(mid.r, 10);
}

TEST(DropShadow, SpreadCoversTheOffsetSide) {
    DropShadowFilter d;
    d.blurX = d.blurY = 8;
    d.distance = 10;
    d.angle = 90;
    auto s = FilterEffects::spread(BitmapFilter{d});
    // Angle 90 points down: 10 of distance plus half the blur of 8 gives 14. A colour matrix moves
    // no pixels, so it asks for no room.
    EXPECT_GE(s.bottom, 14);
    EXPECT_LT(s.top, s.bottom);
    EXPECT_EQ(FilterEffects::spread(BitmapFilter{ColorMatrixFilter{}}).left, 0);
}


// Huge but finite blurs and distances (from a clip file, say) are clamped: the spread stays
// a small int and applying the filter neither overflows nor leaves the surface broken.
TEST(FilterBounds, HugeBlursAndDistancesAreClamped) {
    auto shadow = [](double blur, double distance) {
        DropShadowFilter d;
        d.blurX = d.blurY = blur;
        d.quality = 15;
        d.distance = distance;
        return d;
    };
    // Equal spreads show that 1e12 and 1e15 land on the same limits as a blur of 255 and a
    // distance of 4096.
    const auto huge = FilterEffects::spread(BitmapFilter{shadow(1e12, 1e15)});
    const auto most = FilterEffects::spread(BitmapFilter{shadow(255, 4096)});
    EXPECT_EQ(huge.left, most.left);
    EXPECT_EQ(huge.right, most.right);
    EXPECT_EQ(huge.bottom, most.bottom);
    SurfacePtr surface = squareSurface();
    FilterEffects::applyDropShadow(surface.get(), shadow(1e12, 1e15));
    GlowFilter g;
    // 1e300 fits no integer type, and converting it unclamped would be undefined behaviour. The
    // glow runs on the shadow's result, so the status check below covers both.
    g.blurX = g.blurY = 1e300;
    FilterEffects::applyGlow(surface.get(), g);
    EXPECT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
}

}  // namespace
}  // namespace engine

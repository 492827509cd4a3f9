/*
 * Checks what display objects contain and how it is measured: vector shapes, pixels, SVG sizes and
 * text. The objects are used directly, without a stage, and their bounds, hits and metrics are
 * compared with numbers worked out by hand. The bitmap drawer, the picture alpha test and the text
 * measurer are installed process-wide, so a test that sets one puts null back at its end;
 * otherwise later tests would run with it.
 */
#include <gtest/gtest.h>

#include "engine/display/Bitmap.h"
#include "engine/display/Graphics.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

using namespace engine;

TEST(GraphicsContent, BoundsCoverShapesAndStrokes) {
    Shape s;
    auto& g = s.graphics();
    g.lineStyle(4, 0x000000);
    g.beginFill(0xFF0000);
    g.drawRect(10, 10, 20, 10);
    g.endFill();
    // Half of the 4 wide stroke lies outside each edge: 10 - 2 = 8 for x and y, 20 + 4 = 24 wide
    // and 10 + 4 = 14 high.
    EXPECT_EQ(g.bounds(), (Rectangle{8, 8, 24, 14}));
    // Must drop the line style too: with the stroke kept, the circle's bounds would start at -12
    // and not at -10.
    g.clear();
    g.beginFill(0);
    g.drawCircle(0, 0, 10);
    const Rectangle b = g.bounds();
    EXPECT_NEAR(b.x, -10, 1e-9);
    EXPECT_NEAR(b.width, 20, 1e-9);
    EXPECT_TRUE(g.hitTest({0, 0}));
    EXPECT_FALSE(g.hitTest({9, 9}));  // outside the circle, inside its box
}

TEST(GraphicsContent, OpenPathIsClosedForFillAndLinesAloneDoNotHit) {
    Shape s;
    auto& g = s.graphics();
    g.beginFill(0);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(0, 10);
    // The path never returns to (0,0), yet the fill treats it as a closed triangle bounded by x +
    // y = 10. (2,2) sums to 4 and is inside; (8,8) sums to 16 and is outside.
    EXPECT_TRUE(g.hitTest({2, 2}));
    EXPECT_FALSE(g.hitTest({8, 8}));
    g.clear();
    g.lineStyle(2, 0);
    g.moveTo(0, 0);
    g.lineTo(10, 10);
    // (5,5) lies exactly on the line, but a stroke without a fill gives no hit area.
    EXPECT_FALSE(g.hitTest({5, 5}));
}

TEST(GraphicsContent, GradientBoxMapsUnitGradientOntoBox) {
    const Matrix m = createGradientBox(200, 100, 0, 10, 20);
    // The unit gradient is 1638.4 wide around 0. Scaled by 200 / 1638.4 and centred at 10 + 100 =
    // 110, its ends land on 10 and 210; y is the box centre, 20 + 50 = 70.
    const Point left = m.apply({-819.2, 0}), right = m.apply({819.2, 0});
    EXPECT_NEAR(left.x, 10, 1e-9);
    EXPECT_NEAR(right.x, 210, 1e-9);
    EXPECT_NEAR(left.y, 70, 1e-9);
}

TEST(BitmapContent, PixelsArePremultipliedInsideAndStraightOutside) {
    BitmapData bd(4, 3, true, 0x80FF0000);
    EXPECT_EQ(bd.stride(), 16);
    EXPECT_EQ(bd.getPixel32(0, 0) >> 24, 0x80u);
    EXPECT_EQ(bd.getPixel(0, 0), 0xFF0000u);
    // Red 0xFF at alpha 0x80 is stored as 0xFF * 0x80 / 0xFF = 0x80. The getters divide the alpha
    // back out, which is why getPixel() gave 0xFF.
    EXPECT_EQ(bd.data()[0], 0x80800000u);  // premultiplied red
    // Reading outside the 4 by 3 area gives 0 instead of failing.
    EXPECT_EQ(bd.getPixel(10, 10), 0u);
    // Changes the colour only; the pixel keeps its alpha of 0x80, while fillRect() below replaces
    // both.
    bd.setPixel(1, 1, 0x00FF00);
    EXPECT_EQ(bd.getPixel32(1, 1), 0x8000FF00u);
    bd.fillRect({0, 0, 2, 2}, 0xFF0000FF);
    EXPECT_EQ(bd.getPixel(1, 1), 0x0000FFu);
    // Without transparency the fill's alpha byte, here 0, is replaced by 0xFF.
    BitmapData opaque(2, 2, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
}

TEST(BitmapContent, SharedDataChangesReachEveryBitmapsRevision) {
    auto bd = std::make_shared<BitmapData>(2, 2);
    auto holder = std::make_shared<Sprite>();
    auto a = std::make_shared<Bitmap>(bd), b = std::make_shared<Bitmap>(bd);
    // Only `a` gets a parent, so both routes are tested: the change must climb from `a` to the
    // holder and also reach `b`, which stands alone.
    holder->addChild(a);
    const auto h0 = holder->revision(), b0 = b->revision();
    bd->setPixel(0, 0, 0x123456);
    EXPECT_GT(holder->revision(), h0);
    EXPECT_GT(b->revision(), b0);
    Bitmap none;
    EXPECT_DOUBLE_EQ(none.width(), 0);
    EXPECT_DOUBLE_EQ(a->width(), 2);
}

TEST(BitmapContent, DrawGoesThroughTheInstalledDrawer) {
    BitmapData bd(2, 2);
    Sprite src;
    int calls = 0;
    BitmapData::setDrawer(
        [&](BitmapData& target, const DisplayObject& s, const Matrix& m, const ColorTransform*, bool) {
            ++calls;
            EXPECT_EQ(&s, &src);
            EXPECT_DOUBLE_EQ(m.tx, 3);
            target.setPixel32(0, 0, 0xFF00FF00);
        });
    bd.draw(src, Matrix::translation(3, 0));
    // The drawer captures locals by reference, so it must be removed before they go out of scope.
    BitmapData::setDrawer(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bd.getPixel(0, 0), 0x00FF00u);
}

TEST(PictureContent, SvgRootSize) {
    struct Case {
        const char* svg;
        double w, h;
    };
    // Usable lengths win over the viewBox, and percentages count as absent. If one length is
    // absent it follows the viewBox ratio: 60 wide with a 30 by 10 box gives 60 * 10 / 30 = 20
    // high. Units convert at 96 pixels per inch, so 72pt and 1in are both 96.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"></svg>)", 120, 80},
        {R"(<?xml version="1.0"?><!-- a > comment --><svg viewBox="0 0 300 150"/>)", 300, 150},
        {R"(<svg width="100%" height="100%" viewBox="0,0,40,20"/>)", 40, 20},
        {R"(<svg width="60px" viewBox="0 0 30 10"/>)", 60, 20},
        {R"(<svg width="72pt" height="1in"/>)", 96, 96},
    };
    for (const auto& c : cases) {
        auto s = readSvgSize(c.svg);
        ASSERT_TRUE(s) << c.svg;
        EXPECT_DOUBLE_EQ(s->width, c.w) << c.svg;
        EXPECT_DOUBLE_EQ(s->height, c.h) << c.svg;
    }
    EXPECT_FALSE(readSvgSize("<html/>"));
    EXPECT_FALSE(readSvgSize("<svg/>"));
}

TEST(PictureContent, HitsItsBoxUnlessTheAlphaHookSaysNo) {
    Picture p("x.svg", {0, 0, 10, 10});
    EXPECT_TRUE(p.hitContent({5, 5}));
    EXPECT_FALSE(p.hitContent({11, 5}));
    // The hook can only narrow the box here: x = 6 lies inside it but is refused.
    Picture::setAlphaHitTest([](const Picture&, Point l) { return l.x < 5; });
    EXPECT_FALSE(p.hitContent({6, 5}));
    Picture::setAlphaHitTest(nullptr);
}

TEST(TextContent, FixedAdvanceMetrics) {
    TextField t;
    TextFormat f;
    f.size = 20;
    t.setDefaultTextFormat(f);
    t.setText("abcd\nxy");
    // At size 20 a glyph advances 20 * 0.6 = 12 and a line takes 20 * 1.2 = 24. The longest line
    // sets the width.
    EXPECT_DOUBLE_EQ(t.textWidth(), 4 * 12);
    EXPECT_DOUBLE_EQ(t.textHeight(), 2 * 24);
    EXPECT_EQ(t.numLines(), 2);
    // The line break takes an index of its own: a to d are 0 to 3, the break is 4, x is 5 and y is
    // 6, one advance into the second line.
    const Rectangle c = t.getCharBoundaries(6);  // 'y' on line 2
    EXPECT_DOUBLE_EQ(c.x, TextField::kGutter + 12);
    EXPECT_DOUBLE_EQ(c.y, TextField::kGutter + 24);
    EXPECT_TRUE(t.getCharBoundaries(4).isEmpty());  // the break
}

TEST(TextContent, WordWrapOnlyWhenAsked) {
    TextField t;
    TextFormat f;
    f.size = 10;  // 6 per glyph
    t.setDefaultTextFormat(f);
    // 40 units hold six glyphs of 6. "aaa bbb" needs 7 * 6 = 42, so each word gets its own line,
    // and the width of 18 leaves out the space at the break.
    t.setBoxWidth(40 + 2 * TextField::kGutter);
    t.setText("aaa bbb ccc");
    EXPECT_EQ(t.numLines(), 1);
    t.setWordWrap(true);
    EXPECT_EQ(t.numLines(), 3);
    EXPECT_DOUBLE_EQ(t.textWidth(), 18);
}

TEST(TextContent, FormatsSurviveTextAndApplyToRanges) {
    TextField t;
    TextFormat big;
    big.size = 30;
    big.bold = true;
    t.setDefaultTextFormat(big);
    t.setText("hello");
    EXPECT_EQ(*t.getTextFormat(0).size, 30);
    TextFormat red;
    red.color = 0xFF0000;
    // The end is exclusive, so characters 1 and 2 turn red and the text splits into the runs "h",
    // "el" and "lo". Only the fields that are set are applied, so bold survives.
    t.setTextFormat(red, 1, 3);
    EXPECT_EQ(*t.getTextFormat(0).color, 0x000000u);
    EXPECT_EQ(*t.getTextFormat(1).color, 0xFF0000u);
    EXPECT_EQ(*t.getTextFormat(2).color, 0xFF0000u);
    EXPECT_EQ(*t.getTextFormat(3).color, 0x000000u);
    EXPECT_TRUE(*t.getTextFormat(2).bold);
    EXPECT_EQ(t.runs().size(), 3u);
    // New text drops the range formats and starts again as one run in the default format.
    t.setText("again");
    EXPECT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(*t.getTextFormat(1).size, 30);
    t.setTextColor(0x00FF00);
    EXPECT_EQ(t.textColor(), 0x00FF00u);
}

TEST(TextContent, MeasurerCanBeReplaced) {
    struct Wide : FixedAdvanceMeasurer {
        Wide() : FixedAdvanceMeasurer(1.0) {}
    };
    TextField t;
    t.setText("ab");
    EXPECT_DOUBLE_EQ(t.textWidth(), 2 * 12 * 0.6);
    TextMeasurer::install(std::make_shared<Wide>());
    // The text is not set again, so a width cached from the old measurer would fail here.
    EXPECT_DOUBLE_EQ(t.textWidth(), 2 * 12);
    TextMeasurer::install(nullptr);
}

TEST(TextContent, CodePointIndices) {
    TextField t;
    t.setText("元件6");
    // Counts characters, not bytes: the text takes 3 + 3 + 1 = 7 bytes in UTF-8. Index 3 is one
    // past the end and gives an empty rectangle.
    EXPECT_EQ(t.length(), 3u);
    EXPECT_FALSE(t.getCharBoundaries(2).isEmpty());
    EXPECT_TRUE(t.getCharBoundaries(3).isEmpty());
}

/*
 * Drives ShapedText through its public calls and checks what Pango laid out: line counts, line
 * ranges, character boxes, ink size and rendered pixels. A typical test sets a default style and a
 * text, adds wrap, alignment or ranges where needed, then measures; the layout is brought up to
 * date by the measuring call, so setters can come in any order before it. Character positions are
 * code point indexes in logical order, not bytes. The fixture chooses the fonts once for the
 * suite, and the measurements depend on that choice.
 */
#include "engine/render/ShapedText.h"

#include <pango/pangocairo.h>

#include <gtest/gtest.h>

#include "engine/render/CairoHandles.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

class ShapedTextTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the fonts are chosen
    // before any layout exists. UsesOurFontConfiguration confirms the result; without it, widths
    // and glyph coverage could vary with the fonts installed on the machine.
    static void SetUpTestSuite() { test::useGameFonts(); }

    // Starts from a default TextStyle and changes only size and weight, so tests that need
    // alignment, colour or underline set those on the returned copy.
    static TextStyle style(double size = 20, bool bold = false) {
        TextStyle s;
        s.size = size;
        s.bold = bold;
        return s;
    }
};

TEST_F(ShapedTextTest, UsesOurFontConfiguration) { EXPECT_TRUE(Fonts::usingPrivateConfig()); }

// One caption per language entry, in that entry's script.
struct Caption {
    // Labels failure messages, and is also compared by value to leave "th" and "hi" out of the
    // box-by-box comparison, so renaming those two entries would change what that test covers.
    const char* entry;
    const char* text;
};
const Caption kCaptions[] = {
    {"en_us", "Play more games"},
    {"en_uk", "Colour your nails"},
    {"ru", "Играть ещё раз, русский"},
    {"fr", "Réessayer, français"},
    {"es_ar", "¡Jugá de nuevo! español"},
    {"es_mx", "¿Jugar otra vez? español"},
    {"br", "Próximo, português"},
    {"pt", "Continuação, português"},
    {"nl", "Volgende, nederlands"},
    {"zh", "继续游戏 中文"},
    {"de", "Weiter spielen, Größe, deutsch"},
    {"es", "Atrás, español"},
    {"it", "Più giochi, italiano"},
    {"ja", "ゲームをつづける 日本語"},
    {"pl", "Zagraj ponownie, język polski, źdźbło"},
    {"sv", "Spela igen, svenska, åäö"},
    {"tr", "Tekrar oyna, türkçe, ğışİ"},
    {"ko", "다시 하기 한국어"},
    {"ar", "العب مرة أخرى العربية"},
    {"ms", "Main lagi, bahasa Melayu"},
    {"th", "เล่นอีกครั้ง ไทย"},
    {"da", "Spil igen, dansk, æøå"},
    {"fi", "Pelaa uudelleen, suomi, äö"},
    {"hu", "Játssz újra, magyar, őű"},
    {"nb", "Spill igjen, norsk bokmål"},
    {"hi", "फिर से खेलें हिन्दी, हिंदी"},
    {"cs", "Hrát znovu, čeština, řůě"},
};

TEST_F(ShapedTextTest, EveryEntryLaysOutWithoutMissingGlyphs) {
    // Both weights are tried because a bold face can cover fewer characters than the regular one.
    for (bool bold : {false, true}) {
        for (const Caption& c : kCaptions) {
            ShapedText layout;
            layout.setDefaultStyle(style(20, bold));
            layout.setText(c.text);
            EXPECT_EQ(layout.unknownGlyphs(), 0) << c.entry << (bold ? " bold" : "");
            // A loose lower bound: it catches a layout that reports no missing glyphs merely
            // because it shaped little or nothing.
            EXPECT_GT(layout.textWidth(), 20) << c.entry;
            EXPECT_EQ(layout.numLines(), 1) << c.entry;
        }
    }
}

TEST_F(ShapedTextTest, ArabicRunsRightToLeft) {
    ShapedText layout;
    layout.setDefaultStyle(style());
    layout.setText("مرحبا");
    // Indexes follow reading order, so 0 is the first letter read and 4 the last of five. In a
    // right-to-left run the first letter sits at the right, hence the larger x.
    auto first = layout.charBoundaries(0), last = layout.charBoundaries(4);
    ASSERT_TRUE(first && last);
    EXPECT_GT(first->x, last->x);
}

TEST_F(ShapedTextTest, LatinCharBoundariesAdvanceFromTheOrigin) {
    ShapedText layout;
    layout.setDefaultStyle(style());
    layout.setText("Hello world");
    auto b0 = layout.charBoundaries(0);
    ASSERT_TRUE(b0);
    EXPECT_DOUBLE_EQ(b0->x, 0);
    double prev = b0->x;
    // The text has 11 characters, so 1 to 10 are the rest of the valid indexes, and 11, one past
    // the end, must give no box.
    for (std::size_t i = 1; i < 11; ++i) {
        auto b = layout.charBoundaries(i);
        ASSERT_TRUE(b) << i;
        EXPECT_GT(b->x, prev) << i;
        EXPECT_GT(b->width, 0) << i;
        prev = b->x;
    }
    EXPECT_FALSE(layout.charBoundaries(11));
}

TEST_F(ShapedTextTest, IndexesCountCodePoints) {
    ShapedText layout;
    layout.setDefaultStyle(style());
    layout.setText("čřž");  // two bytes each
    // Three letters take six bytes in UTF-8. Index 2 is the last letter and 3 is past the end;
    // with byte indexes, 3 would still fall inside the text.
    EXPECT_TRUE(layout.charBoundaries(2));
    EXPECT_FALSE(layout.charBoundaries(3));
}

// Reads the weight from the font Pango picked for the first run, not from the requested style, so
// a bold request that fell back to a regular face shows up. The layout must have at least one run
// on its first line, since the head of the run list is dereferenced unchecked.
PangoWeight firstRunWeight(ShapedText& layout) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.pangoLayout(), 0);
    auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
    // pango_font_describe returns a new description owned by the caller, so the weight is copied
    // out before it is freed.
    PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
    PangoWeight w = pango_font_description_get_weight(d);
    pango_font_description_free(d);
    return w;
}

// Every box in one pass is what looking each character up gives, in every script's
// caption (where each character is its own cluster), over hard breaks, wrapped lines,
// alignment, mixed sizes and right-to-left runs.
TEST_F(ShapedTextTest, AllBoxesAtOnceMatchEachBoxLookedUp) {
    struct Case {
        std::string text;
        bool wrap = false;
        TextAlign align = TextAlign::Left;
        std::vector<TextRange> ranges;
    };
    TextStyle big = style(34, true);
    big.underline = true;
    // Ranges are half-open: {9, 23} covers "privacy policy", from the p at 9 up to, but not
    // including, the space at 23. The text ending in a line break also exercises an empty last
    // line.
    std::vector<Case> cases = {
        {"Read our privacy policy now", false, TextAlign::Left, {}},
        {"two\nlines\n\nand an empty one\n", false, TextAlign::Left, {}},
        {"a long sentence that has to wrap over several lines in a narrow box", true, TextAlign::Center, {}},
        {"right aligned words that wrap too", true, TextAlign::Right, {}},
        {"Read our privacy policy now", false, TextAlign::Left, {{9, 23, big}}},
        {"Go to العب مرة أخرى and back", true, TextAlign::Left, {}},
        {"العب مرة أخرى العربية", false, TextAlign::Left, {}},
    };
    // Thai and Hindi are left out because their marks share a cluster with a letter, so the two
    // ways of measuring need not agree; they get looser checks below.
    for (const Caption& c : kCaptions)
        if (std::string(c.entry) != "th" && std::string(c.entry) != "hi")
            cases.push_back({c.text, false, TextAlign::Left, {}});
    for (const Case& c : cases) {
        ShapedText layout;
        TextStyle s = style(24);
        s.align = c.align;
        layout.setDefaultStyle(s);
        layout.setText(c.text);
        layout.setRanges(c.ranges);
        // The box is 300 wide even when wrapping is off, so unwrapped cases still go through the
        // alignment path.
        layout.setAlignWidth(300);
        layout.setWrap(c.wrap, 300);
        std::vector<Rectangle> boxes;
        layout.charBoxes(boxes);
        // One box per code point, line breaks included. This has to hold before the loop, which
        // uses the same index for both sources.
        ASSERT_EQ(boxes.size(), layout.length()) << c.text;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A character without a box of its own compares as a default Rectangle, so charBoxes
            // has to fill the same value in that slot.
            const Rectangle one = layout.charBoundaries(i).value_or(Rectangle{});
            EXPECT_NEAR(boxes[i].x, one.x, 0.01) << c.text << " #" << i;
            EXPECT_NEAR(boxes[i].y, one.y, 0.01) << c.text << " #" << i;
            EXPECT_NEAR(boxes[i].width, one.width, 0.01) << c.text << " #" << i;
            EXPECT_NEAR(boxes[i].height, one.height, 0.01) << c.text << " #" << i;
        }
    }
    // Scripts whose marks join a letter in one cluster share the cluster's box out; the
    // boxes still cover the line and never go backwards in a left-to-right text.
    for (const char* text : {"เล่นอีกครั้ง ไทย", "फिर से खेलें हिन्दी"}) {
        ShapedText layout;
        layout.setDefaultStyle(style(24));
        layout.setText(text);
        std::vector<Rectangle> boxes;
        layout.charBoxes(boxes);
        double x = 0;
        for (const Rectangle& b : boxes) {
            // Compares left edges with the previous box, allowing 0.01 for rounding. Equal edges
            // pass, since a mark may get a box of no width.
            EXPECT_GE(b.x + 0.01, x) << text;
            EXPECT_GE(b.width, 0) << text;
            x = b.x;
        }
        EXPECT_NEAR(boxes.back().right(), layout.textWidth(), 0.5) << text;
    }
}

// Pango measures in 32-bit fractions of a pixel: a text whose characters add up to a few
// million pixels would overflow and come out as one broken line. Such a text is laid out
// as far as a layout can reach, and wraps as it should.
TEST_F(ShapedTextTest, ATextTooWideForTheLayoutIsLaidOutAsFarAsItReaches) {
    // Pango uses 1024 units per pixel, so a signed 32-bit width ends near 2.1 million pixels.
    // 250000 characters pass that once they average about 8.4 pixels each.
    std::string words;
    while (words.size() < 250000) words += "word ";
    ShapedText layout;
    layout.setDefaultStyle(style(24));
    layout.setText(words);
    layout.setWrap(true, 700);
    // The length still counts the whole text, although characters beyond the laid-out part have no
    // box: index 10 has one, index 200000 has none.
    EXPECT_EQ(layout.length(), words.size());
    EXPECT_GT(layout.numLines(), 100);
    EXPECT_LE(layout.textWidth(), 700);
    EXPECT_TRUE(layout.charBoundaries(10));
    EXPECT_FALSE(layout.charBoundaries(200000));
    // A larger size reaches fewer characters.
    layout.setDefaultStyle(style(240));
    // Text and wrap width carry over from above; only the style changed, so the reachable part
    // must be worked out again for the new size.
    const int lines = layout.numLines();
    EXPECT_GT(lines, 1);
    EXPECT_LE(layout.textWidth(), 700);
}

TEST_F(ShapedTextTest, BoldIsWiderThanRegularInEveryScript) {
    for (const char* text : {"Play again", "Играть", "العربية", "ไทย เล่น", "हिन्दी", "中文继续", "한국어"}) {
        ShapedText regular, bold;
        regular.setDefaultStyle(style(20, false));
        bold.setDefaultStyle(style(20, true));
        regular.setText(text);
        bold.setText(text);
        EXPECT_EQ(firstRunWeight(bold), PANGO_WEIGHT_BOLD) << text;
        EXPECT_EQ(firstRunWeight(regular), PANGO_WEIGHT_NORMAL) << text;
        // Han and Hangul keep their full-width advance in bold.
        bool fullWidth = Fonts::detectLanguage(text) == "zh-cn" || Fonts::detectLanguage(text) == "ko";
        if (fullWidth)
            EXPECT_GE(bold.textWidth(), regular.textWidth()) << text;
        else
            EXPECT_GT(bold.textWidth(), regular.textWidth()) << text;
    }
}

TEST_F(ShapedTextTest, HardBreaksMakeLinesAndHeightAddsUp) {
    ShapedText one, three;
    one.setDefaultStyle(style());
    three.setDefaultStyle(style());
    one.setText("Line");
    three.setText("Line\nLonger line\nx");
    EXPECT_EQ(one.numLines(), 1);
    EXPECT_EQ(three.numLines(), 3);
    EXPECT_NEAR(three.textHeight(), 3 * one.textHeight(), 1);
    ShapedText longer;
    longer.setDefaultStyle(style());
    longer.setText("Longer line");
    EXPECT_DOUBLE_EQ(three.textWidth(), longer.textWidth());  // the widest line
    // "Line" fills 0 to 3 and its break is 4, so the second line begins at 5 and ends at 16, after
    // 11 characters. The break belongs to neither line's range, yet index 4 still returns a box,
    // an empty one.
    EXPECT_EQ(three.lines()[1].begin, 5u);
    EXPECT_EQ(three.lines()[1].end, 16u);
    auto brk = three.charBoundaries(4);
    ASSERT_TRUE(brk);
    EXPECT_TRUE(brk->isEmpty());
}

TEST_F(ShapedTextTest, WrapsOnlyWhenAsked) {
    ShapedText layout;
    layout.setDefaultStyle(style());
    layout.setText("one two three four five six seven");
    // With wrapping off the width is ignored; the check that the text exceeds 76 proves that the
    // later wrap has something to do.
    layout.setWrap(false, 76);
    EXPECT_EQ(layout.numLines(), 1);
    EXPECT_GT(layout.textWidth(), 76);
    layout.setWrap(true, 76);
    EXPECT_GT(layout.numLines(), 2);
    EXPECT_LE(layout.textWidth(), 76);
    const auto& lines = layout.lines();
    EXPECT_EQ(lines.front().begin, 0u);
    EXPECT_EQ(lines[1].begin, lines[0].end);  // a wrapped line keeps its trailing space
    EXPECT_GT(lines[1].y, lines[0].y);
}

TEST_F(ShapedTextTest, SizeScalesTheMeasure) {
    ShapedText small, big;
    small.setDefaultStyle(style(10));
    big.setDefaultStyle(style(20));
    small.setText("Measure me");
    big.setText("Measure me");
    EXPECT_NEAR(big.textWidth(), 2 * small.textWidth(), 0.5);
    EXPECT_NEAR(big.textHeight(), 2 * small.textHeight(), 0.5);
}

TEST_F(ShapedTextTest, AlignmentPlacesTheLineInTheBox) {
    struct Case {
        TextAlign align;
        double expectedLeft;  // as a fraction of the slack
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 0.5}, {TextAlign::Right, 1}};
    for (const Case& c : cases) {
        ShapedText layout;
        TextStyle s = style();
        s.align = c.align;
        layout.setDefaultStyle(s);
        layout.setText("Hi");
        // The slack is what the text leaves free in this box. If "Hi" were 16 wide, the slack
        // would be 180, putting the left edge at 0, 90 or 180.
        layout.setAlignWidth(196);
        double slack = 196 - layout.textWidth();
        EXPECT_NEAR(layout.charBoundaries(0)->x, c.expectedLeft * slack, 0.01);
    }
}

TEST_F(ShapedTextTest, RangesChangeTheMeasure) {
    ShapedText plain, ranged;
    plain.setDefaultStyle(style());
    ranged.setDefaultStyle(style());
    plain.setText("small BIG");
    ranged.setText("small BIG");
    TextStyle big = style(40);
    ranged.setRanges({{6, 9, big}});
    EXPECT_GT(ranged.textWidth(), plain.textWidth());
    EXPECT_GT(ranged.textHeight(), plain.textHeight());
    // The range covers only "BIG", at 6 to 8, so the first letter must keep its plain width while
    // the line grows around it.
    EXPECT_NEAR(ranged.charBoundaries(0)->width, plain.charBoundaries(0)->width, 0.01);
}

TEST_F(ShapedTextTest, ReshapesOnlyWhenSomethingChanged) {
    ShapedText layout;
    layout.setDefaultStyle(style());
    layout.setText("Cached");
    // Called for its side effect: measuring forces the shaping, so the count read next is a
    // settled baseline.
    layout.textWidth();
    auto shaped = layout.shapeCount();
    SurfacePtr s = makeImageSurface(100, 40);
    ContextPtr cr(cairo_create(s.get()));
    layout.draw(cr.get());
    // Setting equal values must not invalidate the layout, and neither drawing nor measuring may
    // shape again. The real change further down must cost exactly one more pass.
    layout.setText("Cached");
    layout.setDefaultStyle(style());
    layout.textHeight();
    EXPECT_EQ(layout.shapeCount(), shaped);
    layout.setText("Changed");
    layout.textWidth();
    EXPECT_EQ(layout.shapeCount(), shaped + 1);
}

TEST_F(ShapedTextTest, DrawsInTheRunColourTintedByTheTransform) {
    ShapedText layout;
    TextStyle s = style(30, true);
    s.color = 0x0000FF;
    layout.setDefaultStyle(s);
    layout.setText("\u2588\u2588");  // full blocks: solid ink to sample
    SurfacePtr surface = makeImageSurface(100, 50);
    ContextPtr cr(cairo_create(surface.get()));
    ColorTransform t;
    t.alphaMultiplier = 0.5;
    layout.draw(cr.get(), t);
    auto box = layout.charBoundaries(0);
    ASSERT_TRUE(box);
    auto p = test::pixel(surface.get(), static_cast<int>(box->x + box->width / 2),
                         static_cast<int>(box->y + box->height / 2));
    // Half of 255 is 127.5, hence 128 with a small tolerance. Blue still reads 255 at half alpha,
    // so the sampled colour is compared unpremultiplied.
    EXPECT_NEAR(p.a, 128, 3);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.r, 0);
}

TEST_F(ShapedTextTest, LanguageGuessPicksTheHanForms) {
    EXPECT_EQ(Fonts::detectLanguage("ゲーム"), "ja");
    // Kana decides for Japanese even when Han characters come first, as here; Han characters alone
    // give "zh-cn".
    EXPECT_EQ(Fonts::detectLanguage("日本語です"), "ja");
    EXPECT_EQ(Fonts::detectLanguage("中文"), "zh-cn");
    EXPECT_EQ(Fonts::detectLanguage("한국어"), "ko");
    EXPECT_EQ(Fonts::detectLanguage("Play"), "");
    // Only the presence of the family in the list is checked, not its position.
    EXPECT_EQ(Fonts::familyList("", "ja").find("Noto Sans CJK JP") != std::string::npos, true);
    EXPECT_EQ(Fonts::familyList("", "ko").find("Noto Sans CJK KR") != std::string::npos, true);
}

}  // namespace
}  // namespace engine

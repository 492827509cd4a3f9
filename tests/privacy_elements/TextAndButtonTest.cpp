// Texts with their format and inline link, and buttons with their label.

#include "ElementsFixture.h"
#include "engine/display/TextField.h"
#include "engine/render/PangoTextMeasurer.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/TalButton.h"
#include "src/privacy/elements/TalText.h"

namespace {

using TextElement = ElementsFixture;

// The link's script stands in square brackets, so it needs no quotes of its own inside a text
// value that the description already puts in single quotes.
constexpr const char* kLinkText =
    "Read our <a color=0xFF9715 underline=1 onPress=[goto=privacy;]>privacy policy</a> now";

TEST_F(TextElement, ShowsTheLinkWordsColouredAndUnderlinedWithinTheSentence) {
    popup(std::string("txt_a:{ textSize:'24', textColor:'0x6B3A1E', width:'600', height:'80', text:'") + kLinkText +
          "' }");
    auto a = el<TalText>("txt_a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tf->text(), "Read our privacy policy now");
    // Positions count the shown characters, not the markup: "Read our " is 9 long, so the link
    // begins at 9, and "privacy policy" adds 14, so it ends at 23, one past its last character.
    EXPECT_EQ(a->linkBegin(), 9);
    EXPECT_EQ(a->linkEnd(), 23);
    const engine::TextFormat link = a->tf->getTextFormat(10);
    EXPECT_EQ(*link.color, 0xFF9715u);
    EXPECT_TRUE(*link.underline);
    // The tag gives no textSize, so the link keeps the element's 24; only the colour and the
    // underline differ from the words around it.
    EXPECT_EQ(*link.size, 24);
    const engine::TextFormat plain = a->tf->getTextFormat(2);
    EXPECT_EQ(*plain.color, 0x6B3A1Eu);
    EXPECT_FALSE(*plain.underline);
    EXPECT_TRUE(*plain.bold);
    ASSERT_TRUE(a->btn);
    // The link's button is an invisible cover laid over the words. It must exist to take presses
    // although nothing of it is seen.
    EXPECT_EQ(a->btn->alpha(), 0);
}

TEST_F(TextElement, APressOnTheLinkOpensThePrivacyPageAndElsewhereDoesNot) {
    // An x of -350 with a width of 700 centres the text on the controller's origin, which lies at
    // the stage's centre.
    popup(std::string("txt_a:{ textSize:'30', width:'700', height:'60', x:'-350', y:'0', text:'") + kLinkText + "' }");
    auto a = el<TalText>("txt_a");
    ASSERT_TRUE(a && a->btn);
    // "Read" is left of the link.
    const engine::Rectangle read = a->tf->getCharBoundaries(1);
    // Character boxes are in the field's own coordinates while taps are given in stage
    // coordinates, so the middle of the letter is converted first.
    const engine::Point p = a->tf->localToGlobal({read.x + read.width / 2, read.y + read.height / 2});
    tapAt(p.x, p.y);
    EXPECT_EQ(privacyOpened, 0);
    // A press beside the link still counts as a press on the element; only the link's script stays
    // unrun.
    EXPECT_TRUE(a->clicked);
    tap(*a->btn);
    EXPECT_EQ(privacyOpened, 1);
    // The cover spans the link's glyphs.
    const engine::Rectangle first = a->tf->getCharBoundaries(a->linkBegin());
    // linkEnd is exclusive, so the last glyph of the link is the one before it.
    const engine::Rectangle last = a->tf->getCharBoundaries(a->linkEnd() - 1);
    const engine::Rectangle cover = a->btn->getBounds(a.get());
    EXPECT_NEAR(cover.x, first.x, 1);
    EXPECT_NEAR(cover.right(), last.right(), 2);
}

// A description may hold a link text up to its whole size limit. Laying it out is one
// shaping and one pass over the characters whatever its length, never a search of the
// layout per character (which made a quarter-megabyte link take minutes).
TEST_F(TextElement, ALinkAsLongAsADescriptionMayBeIsLaidOutInOnePass) {
    auto measurer = std::make_shared<engine::PangoTextMeasurer>();
    // The measurer has to be installed before the first popup is built, so that both layouts below
    // go through the one whose counters are read.
    engine::TextMeasurer::install(measurer);
    struct Counts {
        std::uint64_t shapes, passes, lookups;
    };
    // Builds a description of exactly the given length and returns what its layout added to the
    // counters. The length must exceed the head and the tail together, because the subtraction
    // below is unsigned.
    auto layOut = [&](std::size_t length) {
        std::string words;
        while (words.size() + 5 <= length) words += "word ";
        const std::string head = "popup_group:{ p:{ txt_a:{ width:'760', height:'200', textSize:'24', text:'Read <a color=0xFF9715 onPress=[goto=privacy;]>";
        const std::string tail = "</a> now' } } }";
        // For 1024 the loop stops at 1020 characters of words; the cut then leaves just the room
        // between head and tail, so the whole comes to 1024.
        words.resize(std::min(words.size(), length - head.size() - tail.size()));
        const engine::ShapedText& shaped = measurer->shaped();
        // The counters run on from one layout to the next, so each layout is measured as a
        // difference from this snapshot.
        const Counts before{shaped.shapeCount(), shaped.charPasses(), shaped.charLookups()};
        run(head + words + tail);
        auto a = el<TalText>("txt_a");
        EXPECT_TRUE(a && a->btn);
        EXPECT_GT(a->tf->numLines(), 1) << length;
        return Counts{shaped.shapeCount() - before.shapes, shaped.charPasses() - before.passes,
                      shaped.charLookups() - before.lookups};
    };
    const Counts small = layOut(1024);
    const Counts large = layOut(CtrlEU::MAX_DESCRIPTION);
    EXPECT_EQ(large.lookups, 0u);
    // Equal counts for a description of 1024 characters and for the largest one allowed show that
    // the number of shapings and passes does not grow with the text.
    EXPECT_EQ(large.shapes, small.shapes);
    EXPECT_EQ(large.passes, small.passes);
    EXPECT_LE(large.passes, 2u);
}

struct LinkCase {
    // The markup as it is given, the words that must remain visible, and whether a pressable link
    // must come out of it.
    const char* text;
    const char* shown;
    bool button;
    double size;  // 0: the element's size
};

class LinkMarkup : public ElementsFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkMarkup, ReadsTheMarkup) {
    const LinkCase& c = GetParam();
    popup("txt_a:{ textSize:'20', width:'600', height:'80' }");
    auto a = el<TalText>("txt_a");
    // The text is set on the element directly, so the markup reaches it without first going
    // through the description's own syntax.
    a->setText(c.text);
    EXPECT_EQ(a->tf->text(), c.shown) << c.text;
    EXPECT_EQ(a->btn != nullptr, c.button) << c.text;
    // A negative start means that the text holds no link, and then there is no link format to look
    // at.
    if (a->linkBegin() >= 0) {
        // A size given in the tag is cut to a whole number: 32.7 becomes 32.
        EXPECT_EQ(*a->tf->getTextFormat(a->linkBegin()).size, c.size ? c.size : 20) << c.text;
    }
}

// A tag without a script or without its closing part leaves no button, but its words stay. A tag
// that never ends is dropped from its opening sign on. Only the first link is read; the markup of
// a second one is shown as plain text.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkMarkup,
    ::testing::Values(LinkCase{"plain words", "plain words", false, 0},
                      LinkCase{"a <a color=0x00FF00>link</a> without a script", "a link without a script", false, 0},
                      LinkCase{"big <a textSize=32.7 onPress=[goto=game;]>words</a>", "big words", true, 32},
                      LinkCase{"no end <a onPress=[goto=game;]>here", "no end here", false, 0},
                      LinkCase{"no tag end <a", "no tag end ", false, 0},
                      LinkCase{"<a onPress=[int_x=1;]>first</a> and <a>second</a>", "first and <a>second</a>", true, 0},
                      LinkCase{"ends on the <a onPress=[goto=game;]>link</a>", "ends on the link", true, 0}));

TEST_F(TextElement, FormatAttributesApplyToTheCurrentTextAndReadBack) {
    popup("txt_a:{ text:'Hello', textSize:'40', align:'center', color:'#FF0000', width:'300', height:'50' }");
    auto a = el<TalText>("txt_a");
    const engine::TextFormat f = a->tf->getTextFormat(0);
    EXPECT_EQ(*f.size, 40);
    EXPECT_EQ(*f.align, "center");
    EXPECT_EQ(*f.color, 0xFF0000u);
    EXPECT_EQ(*f.font, "Noto Sans");
    EXPECT_DOUBLE_EQ(a->tf->boxWidth(), 300);
    // The width goes to the field's box and does not stretch the element, so the glyphs keep their
    // shape.
    EXPECT_DOUBLE_EQ(a->scaleX(), 1);
    engine::Value v;
    ASSERT_TRUE(a->getPopupProperty("textSize", v));
    EXPECT_EQ(PopupValue::toNumber(v), 40);
    ASSERT_TRUE(a->getPopupProperty("color", v));
    // Colours read back as plain decimal numbers whatever notation set them: 0xFF0000 is 255 *
    // 65536 = 16711680.
    EXPECT_EQ(PopupValue::toText(v), "16711680");
    a->setPopupProperty("textColor", engine::Value("255"));
    ASSERT_TRUE(a->getPopupProperty("textColor", v));
    EXPECT_EQ(PopupValue::toNumber(v), 255);
}

TEST_F(TextElement, TheTextIsNotAPointerTargetButPressesOnItCount) {
    popup("txt_a:{ text:'Tap me', width:'300', height:'60', x:'-150', y:'-30', onPress:'int_n=1;' }");
    auto a = el<TalText>("txt_a");
    EXPECT_FALSE(a->tf->mouseEnabled());
    EXPECT_FALSE(a->tf->selectable());
    // The field itself ignores the pointer, so the press has to be picked up by the element around
    // it for the script to run.
    tap(*a->tf);
    EXPECT_EQ(num("int_n"), 1);
}

using ButtonElement = ElementsFixture;

TEST_F(ButtonElement, StartsWithACentredAcceptLabel) {
    popup("btn_a:{ }");
    auto b = el<TalButton>("btn_a");
    ASSERT_TRUE(b && b->txt && b->bg);
    const double bw = b->bg->picWidth(), bh = b->bg->picHeight();
    ASSERT_GT(bw, 0);
    EXPECT_EQ(b->txt->tf->text(), "Accept");
    EXPECT_EQ(*b->txt->tf->getTextFormat(0).size, TalButton::DFL_SIZE);
    EXPECT_EQ(*b->txt->tf->getTextFormat(0).align, "center");
    EXPECT_EQ(b->txt->tf->textColor(), 0u);
    // The label takes 90 percent of the picture's width and starts 5 percent in, which leaves
    // equal margins on both sides. Its height is the text size plus 10, and y centres that box.
    EXPECT_DOUBLE_EQ(b->txt->tf->boxWidth(), 0.9 * bw);
    EXPECT_DOUBLE_EQ(b->txt->tf->boxHeight(), TalButton::DFL_SIZE + 10);
    EXPECT_DOUBLE_EQ(b->txt->x(), 0.05 * bw);
    EXPECT_DOUBLE_EQ(b->txt->y(), (bh - TalButton::DFL_SIZE - 10) / 2);
}

TEST_F(ButtonElement, TextSizePlacesTheLabel) {
    popup("btn_a:{ text:'OK', textSize:'48' }");
    auto b = el<TalButton>("btn_a");
    EXPECT_EQ(b->txt->tf->text(), "OK");
    EXPECT_DOUBLE_EQ(b->txt->tf->boxHeight(), 58);
    // With an explicit size the label sits 2 higher than true centring would put it: for a picture
    // 100 high, y is 3 + (100 - 68) / 2 = 19, where a centred box of 58 would start at 21.
    EXPECT_DOUBLE_EQ(b->txt->y(), 3 + (b->bg->picHeight() - 68) / 2);
}

TEST_F(ButtonElement, ColourTintsTheGroundOnlyAndPathsReachTheParts) {
    // A dotted name reaches into a part of the button, so txt.textSize sets the label's size and
    // bg.alpha the ground's alpha. A plain color stays with the ground and must not tint the
    // label.
    popup("btn_a:{ color:'#808080', textColor:'0xFFFFFF', txt.textSize:'20', bg.alpha:'0.5', onPress:'int_n=1;' }");
    auto b = el<TalButton>("btn_a");
    // 0x80 is 128, and 128 / 256 gives exactly 0.5; dividing by 255 would not.
    EXPECT_DOUBLE_EQ(b->bg->colorTransform().redMultiplier, 0.5);
    EXPECT_TRUE(b->txt->colorTransform().isIdentity());
    EXPECT_EQ(*b->txt->tf->getTextFormat(0).color, 0xFFFFFFu);
    EXPECT_EQ(*b->txt->tf->getTextFormat(0).size, 20);
    EXPECT_DOUBLE_EQ(b->bg->alpha(), 0.5);
    tap(*b);
    EXPECT_EQ(num("int_n"), 1);
    EXPECT_TRUE(b->clicked);
}

}  // namespace

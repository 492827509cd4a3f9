// The tint, the picture registry, the script-only element and the picture and vector kinds.

#include <cmath>

#include "ElementsFixture.h"
#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Shape.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/GM.h"
#include "src/privacy/elements/TalEf.h"
#include "src/privacy/elements/TalPicBase.h"
#include "src/privacy/elements/TalPicture.h"
#include "src/privacy/elements/TalVector.h"

namespace {

// A colour as written in a description and the multipliers it should give.
struct TintCase {
    const char* text;
    double r, g, b;
};

class Tint : public ::testing::TestWithParam<TintCase> {};

// The offset and the alpha are set before the tint so that a tint which replaced the whole
// transform would be noticed. The comparison is tight, so a multiplier must be brought to two
// decimals: an unrounded 151 / 255 = 0.592 would not equal 0.59.
TEST_P(Tint, SetsTheMultipliersAndKeepsOffsetsAndAlpha) {
    const TintCase& c = GetParam();
    auto shape = std::make_shared<engine::Shape>();
    engine::ColorTransform ct;
    ct.redOffset = 12;
    ct.alphaMultiplier = 0.5;
    shape->setColorTransform(ct);
    GM::setColorHex(*shape, GM::colorHex(c.text));
    EXPECT_DOUBLE_EQ(shape->colorTransform().redMultiplier, c.r) << c.text;
    EXPECT_DOUBLE_EQ(shape->colorTransform().greenMultiplier, c.g) << c.text;
    EXPECT_DOUBLE_EQ(shape->colorTransform().blueMultiplier, c.b) << c.text;
    EXPECT_DOUBLE_EQ(shape->colorTransform().redOffset, 12);
    EXPECT_DOUBLE_EQ(shape->colorTransform().alphaMultiplier, 0.5);
}

// The first three texts are one colour in three notations, since 16750357 is 0xFF9715 in decimal.
// Its parts are 255, 151 and 21, which divided by 255 give 1, 0.59 and 0.08. Text that is not a
// colour, and a negative number, give black.
INSTANTIATE_TEST_SUITE_P(Colours, Tint,
                         ::testing::Values(TintCase{"#FF9715", 1, 0.59, 0.08}, TintCase{"0xFF9715", 1, 0.59, 0.08},
                                           TintCase{"16750357", 1, 0.59, 0.08}, TintCase{"0x808080", 0.5, 0.5, 0.5},
                                           TintCase{"#FFFFFF", 1, 1, 1}, TintCase{"orange", 0, 0, 0},
                                           TintCase{"", 0, 0, 0}, TintCase{"-5", 0, 0, 0}));

using PictureRegistry = ElementsFixture;

// Comparing the two results compares pointers, so a second request must hand back the same picture
// and not an equal copy. The width check rules out an empty placeholder of one pixel. Vector names
// are unknown to getPic().
TEST_F(PictureRegistry, SharesOnePictureOfEachBuiltInName) {
    for (const char* name : {"BmpBgDark", "BmpBgHoney", "BmpBtnHoney", "BmpFlagUp", "BmpFlagDown"}) {
        auto pic = TalPicBase::INS().getPic(name);
        ASSERT_TRUE(pic) << name;
        EXPECT_GT(pic->width(), 1) << name;
        EXPECT_EQ(pic, TalPicBase::INS().getPic(name)) << name;
    }
    EXPECT_FALSE(TalPicBase::INS().getPic("BmpNothing"));
    EXPECT_FALSE(TalPicBase::INS().getPic("VecBgHoney"));
}

// Here the pointers must differ: each request makes its own clip, so resizing one element's clip
// leaves another's alone.
TEST_F(PictureRegistry, MakesANewVectorClipOfTheTwoVectorNamesOnly) {
    auto a = TalPicBase::INS().getVec("VecBgHoney");
    auto b = TalPicBase::INS().getVec("VecBgHoney");
    ASSERT_TRUE(a);
    EXPECT_NE(a, b);
    EXPECT_TRUE(TalPicBase::INS().getVec("VecBgBlue"));
    // Other library clips are not reachable through the vector kind.
    EXPECT_FALSE(TalPicBase::INS().getVec("McBgCover"));
    EXPECT_FALSE(TalPicBase::INS().getVec("BmpBtnHoney"));
}

// Shifting the 32-bit pixel right by 24 leaves its top byte, the alpha: 0xFF is opaque and 0 is
// fully transparent.
TEST_F(PictureRegistry, DrawsTheButtonPicture) {
    auto pic = TalPicBase::INS().getPic("BmpBtnHoney");
    ASSERT_TRUE(pic);
    // The pill's middle is opaque honey, its corner transparent.
    EXPECT_EQ(pic->getPixel32(pic->width() / 2, pic->height() / 2) >> 24, 0xFFu);
    EXPECT_EQ(pic->getPixel32(0, 0) >> 24, 0u);
}

using ScriptElement = ElementsFixture;

// The press is sent to a child added by the test, so it reaches the element's listener only by
// bubbling up. After dispose() a press sent straight to the element must no longer run the script.
TEST_F(ScriptElement, APressOnAChildSetsClickedAndRunsThePressScript) {
    popup("ctrl_a:{ onPress:'int_n=1;' }");
    auto a = el<TalEf>("ctrl_a");
    ASSERT_TRUE(a);
    auto child = std::make_shared<engine::MovieClip>();
    a->addChild(child);
    EXPECT_FALSE(a->clicked);
    child->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    EXPECT_TRUE(a->clicked);
    EXPECT_EQ(num("int_n"), 1);
    // Set back to 0 so that another run of the script, which writes 1, would show.
    ctrl->setVal("int_n", 0);
    a->dispose();
    a->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    EXPECT_EQ(num("int_n"), 0);
}

// onStart is checked before any frame has run, so it must take effect while the popup is being
// built. onEf runs with the frames: it sees clicked as true, records that and clears it. clicked
// would stay true if the script did not reset it.
TEST_F(ScriptElement, OnStartRunsAtOnceAndClearingClickedWaitsForTheNextPress) {
    popup("ctrl_a:{ onStart:'int_started=1;', onEf:'if(ctrl_a.clicked==true)[int_seen=1; ctrl_a.clicked=false;];' }");
    EXPECT_EQ(num("int_started"), 1);
    auto a = el<TalEf>("ctrl_a");
    a->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    frames(1);
    EXPECT_EQ(num("int_seen"), 1);
    EXPECT_FALSE(a->clicked);
    // With the mark cleared, the three frames that follow would set it again if the old press were
    // still seen.
    ctrl->setVal("int_seen", 0);
    frames(3);
    EXPECT_EQ(num("int_seen"), 0);
    a->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    frames(1);
    EXPECT_EQ(num("int_seen"), 1);
}

using PictureElement = ElementsFixture;

// Properties are applied in the order they are written. Width and height come before there is a
// picture to resize, so the element has to remember them and apply them once defPic brings one.
TEST_F(PictureElement, SizeGivenBeforeThePictureIsAppliedWhenItArrives) {
    popup("pic_a:{ width:'300', height:'50', defPic:'BmpBtnHoney' }");
    auto a = el<TalPicture>("pic_a");
    ASSERT_TRUE(a && a->bmp && a->bmp->bitmapData());
    EXPECT_DOUBLE_EQ(a->bmp->width(), 300);
    EXPECT_DOUBLE_EQ(a->bmp->height(), 50);
    engine::Value w;
    ASSERT_TRUE(a->getPopupProperty("width", w));
    EXPECT_DOUBLE_EQ(PopupValue::toNumber(w), 300);
}

// Only the height is given, so the width keeps the picture's natural value and the proportions are
// not preserved. The scale goes on the element, not on the bitmap: the bitmap still measures 60
// inside it and takes up 120 in the element's parent.
TEST_F(PictureElement, SizeGivenAfterResizesTheCurrentPictureAndScaleScalesTheElement) {
    popup("pic_a:{ defPic:'BmpFlagUp', height:'60', scale:'2' }");
    auto a = el<TalPicture>("pic_a");
    const double natural = TalPicBase::INS().getPic("BmpFlagUp")->width();
    EXPECT_DOUBLE_EQ(a->bmp->width(), natural);
    EXPECT_DOUBLE_EQ(a->bmp->height(), 60);
    EXPECT_DOUBLE_EQ(a->scaleX(), 2);
    EXPECT_DOUBLE_EQ(a->scaleY(), 2);
}

// The element itself is still built and keeps its bitmap object, but without picture data, so its
// width is 0. A name known only to the vector kind counts as unknown here. Each popup() call
// replaces the element of the round before.
TEST_F(PictureElement, UnknownOrPathLikeNamesShowNothing) {
    for (const char* name : {"BmpNothing", "../../etc/passwd", "VecBgHoney", ""}) {
        popup(std::string("pic_a:{ defPic:'") + name + "' }");
        auto a = el<TalPicture>("pic_a");
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->bmp->bitmapData()) << name;
        EXPECT_DOUBLE_EQ(a->width(), 0) << name;
    }
}

TEST_F(PictureElement, ColourTintsTheWholeElement) {
    popup("pic_a:{ defPic:'BmpBtnHoney', color:'#808080' }");
    EXPECT_DOUBLE_EQ(el<TalPicture>("pic_a")->colorTransform().greenMultiplier, 0.5);
}

using VectorElement = ElementsFixture;

// The width is written before defPic and the height after it, so one text covers both the
// remembered and the direct way. The small tolerance leaves room for floating point error in the
// resized clip.
TEST_F(VectorElement, SizesTheClipBeforeOrAfterItIsChosen) {
    popup("vec_a:{ width:'860', defPic:'VecBgBlue', height:'520' }");
    auto a = el<TalVector>("vec_a");
    ASSERT_TRUE(a && a->mc);
    EXPECT_NEAR(a->mc->width(), 860, 1e-6);
    EXPECT_NEAR(a->mc->height(), 520, 1e-6);
}

// A key may appear twice in one block, and the later one wins. The single child shows that the
// first clip was removed and not just covered. A name that gives no clip still removes the old
// one, after which the width reads as 0.
TEST_F(VectorElement, ANewNameReplacesTheClipAndAnUnknownOneLeavesItEmpty) {
    popup("vec_a:{ defPic:'VecBgHoney', defPic:'VecBgBlue' }");
    auto a = el<TalVector>("vec_a");
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_EQ(a->mc->className(), "VecBgBlue");
    a->setDefPic("BmpBtnHoney");
    EXPECT_EQ(a->numChildren(), 0);
    engine::Value w;
    ASSERT_TRUE(a->getPopupProperty("width", w));
    EXPECT_DOUBLE_EQ(PopupValue::toNumber(w), 0);
    a->setWantedWidth(100);  // no clip: only recorded
    EXPECT_DOUBLE_EQ(a->clipWidth(), 0);
}

// Running a new description disposes the old popup. The test's own pointer keeps the element alive
// past that, so it can check that the clip was released and that a late press runs nothing. int_n
// was never set, so num() gives NaN, which needs isnan() because NaN equals nothing.
TEST_F(VectorElement, DisposeRemovesTheClipAndStopsPresses) {
    popup("vec_a:{ defPic:'VecBgHoney', onPress:'int_n=1;' }");
    auto a = el<TalVector>("vec_a");
    run("popup_group:{ q:{ ctrl_b:{ } } }");
    EXPECT_FALSE(a->mc);
    a->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    EXPECT_TRUE(std::isnan(num("int_n")));
}

}  // namespace

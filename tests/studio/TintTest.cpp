// The tint strip's gradient and colour pick, the tint matrix, and that a tint stays on this
// visit's own swatch sheet.

#include <cstdint>
#include <cstdlib>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "src/studio/ColorPath.h"
#include "src/studio/ColorRect.h"
#include "src/studio/Game2.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "tests/studio/StudioFixture.h"

namespace {

using Tint = StudioFixture;

// A shift of 16 gives red, 8 green and 0 blue: 0x3366FF with 8 gives 0x66, or 102.
int channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Channels are compared one by one, since a difference of 1 in red would be 65536 in the whole
    // number. With tolerance 5, 0x05FAFF still counts as near 0x00FFFF.
    for (int shift : {16, 8, 0})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

// What the tint matrix makes of a straight colour.
std::uint32_t tinted(std::uint32_t pixel, std::uint32_t picked) {
    // Each row has five entries: weights for red, green, blue and alpha, then an offset. Picking
    // 0x3366FF turns grey 0x646464 into 0x5A6EAA, since red is 0.2 * 100 + 59 + 11 = 90, green 110
    // and blue 170.
    const auto& m = Game2::tintMatrix(picked).matrix;
    auto out = [&](int row) {
        double v = m[row * 5] * channel(pixel, 16) + m[row * 5 + 1] * channel(pixel, 8) +
                   m[row * 5 + 2] * channel(pixel, 0) + m[row * 5 + 4];
        // The weights can add up to more than 1, so bright pixels overflow: white with a full
        // picked channel gives 433.5 and is cut to 255.
        return std::uint32_t(std::clamp(int(std::lround(v)), 0, 255));
    };
    return (out(0) << 16) | (out(1) << 8) | out(2);
}

// Every picture is read at the same point, so two results differ only through the tint or the
// swatch.
std::uint32_t pixelOf(const engine::Bitmap& picture) { return picture.bitmapData()->getPixel(25, 60); }

}  // namespace

TEST_F(Tint, TheMatrixTakesThePickedChannelsAndGreyWeights) {
    const auto m = Game2::tintMatrix(0x3366FF).matrix;
    // The picked colour replaces only the red weight of each row, 0x33 / 255 being 0.2, while the
    // green and blue weights stay 0.59 and 0.11. The last row passes alpha through.
    const double expected[20] = {
        0x33 / 255.0, 0.59, 0.11, 0, 0, 0x66 / 255.0, 0.59, 0.11, 0, 0, 1.0, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
    for (int k = 0; k < 20; ++k) EXPECT_DOUBLE_EQ(m[k], expected[k]) << k;
}

TEST_F(Tint, GetColorAtTheStopsGivesTheStopColours) {
    auto strip = library->createAs<ColorPath>("ColorPath");
    ASSERT_TRUE(strip);
    for (std::size_t k = 0; k < ColorPath::RATIOS.size(); ++k) {
        // Ratios run from 0 to 255 across WIDTH. A ratio of 255 would fall on WIDTH itself, past
        // the last pixel, so it is pulled back by half a pixel.
        double x = std::min(ColorPath::RATIOS[k] / 255 * ColorPath::WIDTH, ColorPath::WIDTH - 0.5);
        EXPECT_TRUE(near(strip->colorAt(x, 75), ColorPath::COLORS[k], 5)) << "stop " << k;
    }
    EXPECT_EQ(strip->colorAt(390, 75), 0u) << "inside the frame, beyond the gradient";
    EXPECT_EQ(strip->colorAt(-10, 75), 0u) << "outside the picture";
    EXPECT_EQ(strip->colorAt(100, 160), 0u);
}

TEST_F(Tint, GetColorReadsUnderThePointerWhereverTheStripStands) {
    auto strip = library->createAs<ColorPath>("ColorPath");
    auto holder = std::make_shared<engine::Sprite>();
    // The offset and the 0.8 scale make stage and strip coordinates differ, so getColor passes
    // only if it converts the pointer into the strip's own space.
    holder->setX(200);
    holder->setY(100);
    holder->setScaleX(0.8);
    holder->setScaleY(0.8);
    holder->addChild(strip);
    stage->addChild(holder);
    auto sp = strip->getChildByName("drawSp");
    engine::Point at = sp->localToGlobal({84.0 / 255 * 380, 40});
    moveTo(at);
    EXPECT_TRUE(near(strip->getColor(), 0xFFFF00, 5));
}

TEST_F(Tint, ATintedPixelIsTheMatrixResultAndStaysOnThisVisitsSheet) {
    HandSkin::getInstanse()->zjBox()->gotoAndStop(3);
    auto game = open<Game2>("code.Game2");
    host->advance(600);
    auto shelf = game->getChildAs<engine::MovieClip>("colorBox");
    auto nailBox = [](int i) { return NailClip::boxOf(HandSkin::getInstanse()->nail(i).get()); };
    const int swatch = 1;
    // Taken from a separate sheet before any tint, as the reference for both the untinted and the
    // tinted checks.
    const std::uint32_t plain = pixelOf(*ColorRect::make()->getBitMap(swatch));

    // Paint nail 0 before the tint.
    press(shelf->getChildByName("btid1"));
    // Goes off the nails first, so the next move is an entry and paints nail 0 with the plain
    // swatch.
    moveTo({640, 560});
    moveTo(origin(*HandSkin::getInstanse()->nail(0)));
    moveTo({640, 560});

    // Tint from the strip's cyan stop.
    auto strip = std::dynamic_pointer_cast<ColorPath>(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(shelf->getChildByName("drawSp"))
            ->getChildByName("drawMc"));
    const engine::Point pick = strip->getChildByName("drawSp")->localToGlobal({126.0 / 255 * 380, 75});
    press(pick);
    // Asks the strip for the colour at the pressed point. The expected pixel is worked out from
    // this real value, not from ideal cyan, which it may miss by a few steps.
    const std::uint32_t picked = strip->colorAt(126.0 / 255 * 380, 75);
    EXPECT_TRUE(near(picked, 0x00FFFF, 5));
    ASSERT_EQ(game->colorRect->swatch(swatch)->filters().size(), 1u);

    auto tip = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
            game->getChildAs<engine::MovieClip>("pen")->getChildByName("tou"))
            ->getChildByName("box"));
    // The brush tip must already show the tinted swatch, without the bottle being pressed again.
    ASSERT_EQ(tip->numChildren(), 1);
    const std::uint32_t expected = tinted(plain, picked);
    // One step per channel is allowed for rounding when the picture is drawn.
    EXPECT_TRUE(near(pixelOf(*std::dynamic_pointer_cast<engine::Bitmap>(tip->getChildAt(0))), expected, 1));

    // Nail 1 painted now shows the tint; nail 0 keeps what it was given.
    moveTo(origin(*HandSkin::getInstanse()->nail(1)));
    EXPECT_TRUE(near(pixelOf(*std::dynamic_pointer_cast<engine::Bitmap>(nailBox(1)->getChildAt(0))), expected, 1));
    EXPECT_EQ(nailBox(1)->colorId, swatch);
    // An exact match: nail 0 holds the picture it was painted with, so a later filter on the sheet
    // must not reach it.
    EXPECT_EQ(pixelOf(*std::dynamic_pointer_cast<engine::Bitmap>(nailBox(0)->getChildAt(0))), plain);

    // Another sheet (the slot page's, the next visit's) draws the same swatch untinted.
    EXPECT_EQ(pixelOf(*ColorRect::make()->getBitMap(swatch)), plain);
    // The tint lives in the screen's own colorRect, so closing this visit and opening another must
    // start from swatches without filters.
    game->dispose();
    auto next = open<Game2>("code.Game2");
    EXPECT_TRUE(next->colorRect->swatch(swatch)->filters().empty());
}

TEST_F(Tint, PressingTheBottleAgainClearsItsTint) {
    auto game = open<Game2>("code.Game2");
    auto shelf = game->getChildAs<engine::MovieClip>("colorBox");
    press(shelf->getChildByName("btid2"));
    // Presses the middle of the strip; which colour it gives doesn't matter, only that swatch 2
    // gets one filter.
    press(shelf->getChildByName("drawSp"));
    EXPECT_EQ(game->colorRect->swatch(2)->filters().size(), 1u);
    press(shelf->getChildByName("btid2"));
    EXPECT_TRUE(game->colorRect->swatch(2)->filters().empty());
}

// The feet clip, its nails and layers, the design tables and the swatch sheet, and the
// instance names the screens look up in the clip definitions.

#include <string>
#include <vector>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "src/studio/ColorPath.h"
#include "src/studio/ColorRect.h"
#include "src/studio/MachineColorClip.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "tests/studio/StudioFixture.h"

namespace {

using FeetModel = StudioFixture;

// Follows a dotted instance path one name at a time and returns the object it ends at, or null
// once a name is not found or a step is not a container. For "bar.barMc" the dot is at 3, so start
// goes from 0 to 4 and the names looked up are "bar" and "barMc".
std::shared_ptr<engine::DisplayObject> path(const std::shared_ptr<engine::DisplayObject>& from, const std::string& p) {
    std::shared_ptr<engine::DisplayObject> at = from;
    std::size_t start = 0;
    while (at && start <= p.size()) {
        std::size_t dot = p.find('.', start);
        auto c = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(at);
        // On the last name dot is npos, and the huge length that results is cut by substr to the
        // end of the string.
        at = c ? c->getChildByName(p.substr(start, dot - start)) : nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

}  // namespace

TEST_F(FeetModel, TheRunStartsWithOneBareFootClip) {
    auto feet = HandSkin::getInstanse();
    ASSERT_TRUE(feet);
    EXPECT_EQ(feet, HandSkin::getInstanse());
    ASSERT_TRUE(feet->bgMc());
    ASSERT_TRUE(feet->handColorMc());
    ASSERT_TRUE(feet->stuffBox());
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 1);
    // On frame 1 no shape is chosen, so zjCon and the nails do not exist and their getters give
    // null.
    EXPECT_EQ(feet->shapeFrame(), 1);
    EXPECT_FALSE(feet->nailsShown());
    EXPECT_FALSE(feet->zjCon());
    EXPECT_FALSE(feet->nail(0));
    host->steps(3);
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 1) << "the skin layer stays stopped";
    EXPECT_EQ(feet->zjBox()->currentFrame(), 1);
}

TEST_F(FeetModel, EveryShapeHoldsTenNailsWithTheirLayers) {
    auto feet = HandSkin::getInstanse();
    for (int shape = HandSkin::FIRST_SHAPE; shape <= HandSkin::LAST_SHAPE; ++shape) {
        SCOPED_TRACE(shape);
        // Each shape is a frame of zjBox; the nails can be fetched only after the playhead has
        // moved to one.
        feet->zjBox()->gotoAndStop(shape);
        ASSERT_TRUE(feet->zjCon());
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            auto nail = feet->nail(i);
            ASSERT_TRUE(nail) << i;
            EXPECT_EQ(NailClip::indexOf(nail->name()), i);
            EXPECT_EQ(nail->currentFrame(), 1);
            auto box = NailClip::boxOf(nail.get());
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->colorId) << "never painted";
            ASSERT_TRUE(NailClip::machineColorOf(nail.get()));
            EXPECT_EQ(NailClip::machineColorOf(nail.get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
            auto pattern = NailClip::partternOf(nail.get());
            ASSERT_TRUE(pattern);
            // A new nail's pattern layer rests on its last frame, not on frame 1.
            EXPECT_EQ(pattern->currentFrame(), pattern->totalFrames());
            EXPECT_FALSE(NailClip::ggOf(nail.get())) << "the done mark belongs to the care view";
            // Frame 2 is the care view. The box must be the same object on both frames, since it
            // carries colorId and a replacement would lose the polish.
            nail->gotoAndStop(2);
            EXPECT_TRUE(NailClip::ggOf(nail.get()));
            EXPECT_EQ(NailClip::boxOf(nail.get()), box) << "the polish holder lives through both views";
        }
    }
}

TEST_F(FeetModel, ChoosingAShapeAnewGivesNewBareNails) {
    auto feet = HandSkin::getInstanse();
    feet->zjBox()->gotoAndStop(2);
    // Holding the old nail keeps its memory in use, so the comparison with the new nail cannot be
    // fooled by a reused address.
    auto before = feet->nail(3);
    NailClip::boxOf(before.get())->colorId = 7;
    // Leaving shape 2 drops its nails and coming back builds others, so the colorId of 7 is gone.
    // A nail pointer must be fetched again after each change of shape.
    feet->zjBox()->gotoAndStop(3);
    feet->zjBox()->gotoAndStop(2);
    auto after = feet->nail(3);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_FALSE(NailClip::boxOf(after.get())->colorId);
}

TEST_F(FeetModel, NoCustomColourShowsNoPattern) {
    auto feet = HandSkin::getInstanse();
    feet->zjBox()->gotoAndStop(4);
    auto colour = NailClip::machineColorOf(feet->nail(0).get());
    auto pattern = NailClip::partternOf(feet->nail(0).get());
    // The colour layer decides whether the pattern is seen: on frame 5 the pattern shows, on
    // NONE_COLOR_FRAME it is hidden but stays in the nail.
    colour->gotoAndStop(5);
    pattern->gotoAndStop(2);
    EXPECT_TRUE(pattern->visible());
    colour->gotoAndStop(NailClip::NONE_COLOR_FRAME);
    EXPECT_FALSE(pattern->visible());
    EXPECT_EQ(NailClip::partternOf(feet->nail(0).get()), pattern) << "the pattern is still there for a capture";
}

TEST_F(FeetModel, SlotsStartFree) {
    // Slots are numbered from 1 up to and including SLOTS, so each table needs an entry at index
    // SLOTS.
    for (int k = 1; k <= GameData2::SLOTS; ++k) {
        EXPECT_FALSE(GameData2::handSlot[k]);
        EXPECT_TRUE(GameData2::nailColorId[k].empty());
        EXPECT_TRUE(GameData2::nailColorCurFrame[k].empty());
        EXPECT_TRUE(GameData2::nailPatternCurFrame[k].empty());
        EXPECT_EQ(GameData2::legCurFrame[k], 1);
        EXPECT_EQ(GameData2::currentLegNail[k], 1);
    }
}

TEST_F(FeetModel, SwatchPicturesAreSmoothed50By100OnClearGround) {
    auto sheet = ColorRect::make();
    for (int n = 1; n <= ColorRect::SWATCHES; ++n) ASSERT_TRUE(sheet->swatch(n)) << n;
    auto picture = sheet->getBitMap(9);
    ASSERT_TRUE(picture->bitmapData());
    EXPECT_EQ(picture->bitmapData()->width(), 50);
    EXPECT_EQ(picture->bitmapData()->height(), 100);
    EXPECT_TRUE(picture->smoothing());
    // The point (25, 50) is the middle of the 50 by 100 picture. The top byte of the pixel is its
    // alpha, so 0xFF means fully opaque.
    EXPECT_EQ(picture->bitmapData()->getPixel32(25, 50) >> 24, 0xFFu) << "the swatch is drawn";
    EXPECT_NE(sheet->getBitMap(9)->bitmapData(), picture->bitmapData()) << "a new picture each time";
    // A number without a swatch still gives a picture with bitmap data, clear at its middle, so
    // callers get no null here.
    auto none = sheet->getBitMap(99);
    EXPECT_EQ(none->bitmapData()->getPixel32(25, 50), 0u);
}

TEST_F(FeetModel, EveryInstanceNameTheScreensLookUpExists) {
    struct Case {
        const char* clip;
        std::vector<std::string> paths;
    };
    std::vector<std::string> care{"nextBt",    "tool", "tool.mov",  "tool.hit", "bar",
                                  "bar.barMc", "star", "mouseSign", "handBox",  "bg"};
    // Adds btzj2 to btzj5 and btfs2 to btfs5; the suffix is the frame number that the button
    // selects.
    for (int d = 2; d <= 5; ++d) {
        care.push_back("btzj" + std::to_string(d));
        care.push_back("btfs" + std::to_string(d));
    }
    const std::vector<Case> cases{
        {"code.Game1", care},
        {"code.Game2",
         {"colorBox", "colorBox.drawSp", "colorBox.drawSp.drawMc", "colorBox.drawSp.drawMc.drawSp", "pen", "pen.tou",
          "pen.tou.box", "btcleanTool", "btNext", "btnextGame", "btBack", "loadBtn", "handBox", "bg"}},
        {"HandSkin", {"bgMc", "handColorMc", "zjBox", "stuffBox"}},
    };
    for (const auto& c : cases) {
        auto made = library->create(c.clip);
        ASSERT_TRUE(made) << c.clip;
        // EXPECT rather than ASSERT, so a single run reports all the missing names.
        for (const auto& p : c.paths) EXPECT_TRUE(path(made, p)) << c.clip << ": " << p;
    }
    auto game2 = library->create("code.Game2");
    auto pen = std::dynamic_pointer_cast<engine::MovieClip>(path(game2, "pen"));
    // removeMc is looked up on frame 2 of the pen, which is why it is checked apart from the table
    // above.
    pen->gotoAndStop(2);
    EXPECT_TRUE(pen->getChildByName("removeMc"));
    EXPECT_TRUE(std::dynamic_pointer_cast<ColorPath>(path(game2, "colorBox.drawSp.drawMc")));
    // Every bottle is on some shelf page, once.
    auto shelf = std::dynamic_pointer_cast<engine::MovieClip>(path(game2, "colorBox"));
    // One entry more than there are swatches, so that seen[n] can be indexed by the bottle's
    // number; entry 0 stays unused.
    std::vector<int> seen(ColorRect::SWATCHES + 1, 0);
    for (int page = 1; page <= shelf->totalFrames(); ++page) {
        shelf->gotoAndStop(page);
        for (int n = 1; n <= ColorRect::SWATCHES; ++n)
            if (shelf->getChildByName("btid" + std::to_string(n))) ++seen[n];
    }
    // A count of 0 means a bottle is on no page, 2 that it is on two of them.
    for (int n = 1; n <= ColorRect::SWATCHES; ++n) EXPECT_EQ(seen[n], 1) << "btid" << n;
}

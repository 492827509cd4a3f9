// The slot page reached from the result screen: a slot's thumbnail shows the whole design,
// centred, and while the overwrite prompt is open only its YES and NO take a press.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "src/studio/GameData2.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/UISlotPage2.h"
#include "tests/walk/Route.h"

namespace {

class SlotPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(route.toResult());
        ASSERT_TRUE(route.pressObject(route.chain<ShowSkin>()->getChildByName("saveBtn")));
        page = game.findAs<UISlotPage2>("slotMc2");
        ASSERT_TRUE(page && page->visible());
        ASSERT_FALSE(page->isLoad);
    }
    bool press(const char* name) { return route.pressPath(std::string("slotMc2.") + name); }
    bool promptOpen() { return game.find("slotMc2.overwriteMc")->visible(); }

    GameHarness game;
    Route route{game};
    std::shared_ptr<UISlotPage2> page;
};

TEST_F(SlotPrompt, AThumbnailShowsTheWholeDesignCentred) {
    ASSERT_TRUE(press("b1"));
    ASSERT_TRUE(page->bitmapArr[1]);
    const auto& pixels = *page->bitmapArr[1]->bitmapData();
    // The columns and rows where the picture is not its white ground.
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.getPixel(x, y) != 0xFFFFFFu) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "an empty thumbnail";
    EXPECT_NEAR(left, pixels.width() - 1 - right, 3) << "centred across: " << left << " to " << right;
    EXPECT_NEAR(top, pixels.height() - 1 - bottom, 3) << "centred down: " << top << " to " << bottom;
    EXPECT_TRUE(top <= 2 || left <= 2) << "as large as the slot holds it";
    route.shot("slot-thumbnail");
}

TEST_F(SlotPrompt, WhileThePromptIsOpenOnlyYesAndNoAnswer) {
    ASSERT_TRUE(press("b1"));
    ASSERT_TRUE(press("b1"));
    ASSERT_TRUE(promptOpen());
    const auto thumbnail = page->bitmapArr[1];
    for (const char* beneath : {"b2", "b3", "b4", "closeBtn"}) {
        SCOPED_TRACE(beneath);
        ASSERT_TRUE(press(beneath));
        EXPECT_TRUE(promptOpen());
        EXPECT_TRUE(page->visible()) << "the page stays";
        EXPECT_EQ(page->num, 1);
    }
    for (int k = 2; k <= 4; ++k) EXPECT_FALSE(page->bitmapArr[k]) << "slot " << k << " stays free";
    ASSERT_TRUE(press("overwriteMc.bsMc.noBtn"));
    EXPECT_FALSE(promptOpen());
    EXPECT_EQ(page->bitmapArr[1], thumbnail);
    // With the prompt gone, the slots beneath answer again.
    ASSERT_TRUE(press("b2"));
    EXPECT_TRUE(page->bitmapArr[2]);
    ASSERT_TRUE(press("b2"));
    ASSERT_TRUE(promptOpen());
    ASSERT_TRUE(press("overwriteMc.bsMc.yesBtn"));
    EXPECT_FALSE(promptOpen());
    EXPECT_NE(page->bitmapArr[2], nullptr);
}

TEST_F(SlotPrompt, ClosingThePageLeavesTheResultScreensHomeButtonHidden) {
    // The result screen hides the home button; the page's own hiding of it gives it back as
    // it found it.
    EXPECT_FALSE(game.find("bt_mc")->visible());
    ASSERT_TRUE(press("closeBtn"));
    EXPECT_FALSE(page->visible());
    EXPECT_FALSE(game.find("bt_mc")->visible());
}

}  // namespace

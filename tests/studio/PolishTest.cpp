// The polish screen driven with the pointer: bottles and the brush, painting on entry, the
// remover's overlap test, the shelf's paging and leaving the screen.

#include "engine/display/Bitmap.h"
#include "engine/display/MouseEvent.h"
#include "src/studio/ColorRect.h"
#include "src/studio/Game2.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "tests/studio/StudioFixture.h"

namespace {

// Each test starts with shape frame 2 on the shared feet, the screen opened on that shape and 600
// ms already run, so nail positions can be read at once.
class Polish : public StudioFixture {
protected:
    void SetUp() override {
        StudioFixture::SetUp();
        // The shape is set before the screen opens and lives on the shared HandSkin. The last test
        // sets frame 1 instead, which leaves no zjCon.
        HandSkin::getInstanse()->zjBox()->gotoAndStop(2);
        game = open<Game2>("code.Game2");
        // A fatal failure in SetUp keeps the test body from running, so the bodies use game
        // without checking it.
        ASSERT_TRUE(game);
        host->advance(600);  // the feet are in place
    }

    std::shared_ptr<engine::MovieClip> shelf() { return game->getChildAs<engine::MovieClip>("colorBox"); }
    std::shared_ptr<engine::DisplayObject> bottle(int n) { return shelf()->getChildByName("btid" + std::to_string(n)); }
    std::shared_ptr<engine::MovieClip> nail(int i) { return HandSkin::getInstanse()->nail(i); }
    std::shared_ptr<NailBox> box(int i) { return NailClip::boxOf(nail(i).get()); }
    std::shared_ptr<engine::MovieClip> pen() { return game->getChildAs<engine::MovieClip>("pen"); }
    // Walks the pointer in small steps, so whatever follows it keeps up.
    void walkTo(engine::Point to, int steps = 12) {
        // The start is read once, before the loop moves the pointer, so every step is an equal
        // share of the whole way: 640 to 700 in 12 steps goes 5 pixels at a time, and step 12
        // lands on the target.
        engine::Point from{stage->pointerX(), stage->pointerY()};
        for (int k = 1; k <= steps; ++k)
            moveTo({from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
    }
    void paint(int bottleNumber, int nailIndex) {
        // Ends off the nails, below the toes, so the next move onto a nail counts as a new entry.
        press(bottle(bottleNumber));
        walkTo(origin(*nail(nailIndex)));
        walkTo({640, 560});
    }

    std::shared_ptr<Game2> game;
};

}  // namespace

TEST_F(Polish, EntryPlacesTheScreenAndTheFeetWithNoTool) {
    EXPECT_EQ(game->x(), Game2::SCREEN_X);
    EXPECT_EQ(game->y(), Game2::SCREEN_Y);
    auto feet = HandSkin::getInstanse();
    EXPECT_EQ(feet->parent(), game->getChildByName("handBox"));
    EXPECT_EQ(feet->x(), Game2::FEET_X);
    EXPECT_DOUBLE_EQ(feet->y(), Game2::FEET_Y);
    EXPECT_FALSE(feet->bgMc()->visible());
    EXPECT_FALSE(std::dynamic_pointer_cast<engine::InteractiveObject>(feet->stuffBox())->mouseEnabled());
    EXPECT_EQ(game->gameState, "normal");
    EXPECT_EQ(game->colorId, 0);
    EXPECT_FALSE(game->penSign);
    EXPECT_EQ(shelf()->currentFrame(), 1);
}

TEST_F(Polish, ABottleTakesTheBrushWithItsSwatch) {
    press(bottle(3));
    EXPECT_EQ(game->gameState, "color");
    EXPECT_EQ(game->colorId, 3);
    EXPECT_TRUE(game->penSign);
    EXPECT_TRUE(pen()->visible());
    EXPECT_EQ(pen()->currentFrame(), Game2::BRUSH);
    EXPECT_DOUBLE_EQ(bottle(3)->scaleX(), 0.9);
    // The swatch picture sits two containers down in the brush, and one child means the tip holds
    // just the chosen swatch.
    auto tip = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(pen()->getChildByName("tou"))->getChildByName("box"));
    ASSERT_EQ(tip->numChildren(), 1);
    walkTo({700, 600});
    EXPECT_NEAR(origin(*pen()).x, 700, 1e-6);
}

TEST_F(Polish, ANailIsPaintedOncePerEntry) {
    press(bottle(5));
    walkTo(origin(*nail(2)));
    ASSERT_EQ(box(2)->numChildren(), 1);
    EXPECT_EQ(box(2)->colorId, 5);
    // Holding the picture lets later checks tell a repaint from no repaint by identity. It also
    // stays alive, so a new picture can't turn up at the same address.
    auto first = box(2)->getChildAt(0);
    // Drops the sounds logged so far, so the count below covers only the moves inside the nail.
    mixer->clearOperations();
    rub(*nail(2), 6);  // moving about inside the nail
    EXPECT_EQ(box(2)->getChildAt(0), first);
    EXPECT_EQ(plays("play ClickSound"), 0);

    // Another bottle: the brush must leave and enter again to repaint.
    press(bottle(9));
    // Pressing the bottle took the pointer off the nail and changed only the brush; the nail keeps
    // 5 until the next entry.
    EXPECT_EQ(box(2)->colorId, 5);
    mixer->clearOperations();
    moveTo(origin(*nail(2)));
    EXPECT_EQ(box(2)->colorId, 9);
    // One child, and not the earlier one: a repaint replaces the picture and doesn't stack a
    // second on top.
    ASSERT_EQ(box(2)->numChildren(), 1);
    EXPECT_NE(box(2)->getChildAt(0), first);
    EXPECT_EQ(plays("play ClickSound"), 1);
}

TEST_F(Polish, PaintingRemovesACustomColour) {
    // Sets the custom colour directly on the nail's clip, so the test doesn't depend on the way a
    // player gets one.
    NailClip::machineColorOf(nail(4).get())->gotoAndStop(12);
    paint(1, 4);
    EXPECT_EQ(NailClip::machineColorOf(nail(4).get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
    EXPECT_EQ(box(4)->colorId, 1);
}

TEST_F(Polish, WithoutAToolNothingIsPainted) {
    walkTo(origin(*nail(0)));
    EXPECT_EQ(box(0)->numChildren(), 0);
    EXPECT_FALSE(box(0)->colorId);
}

TEST_F(Polish, TheRemoverWipesOnlyWhileItsTipOverlapsTheNails) {
    paint(7, 1);
    ASSERT_EQ(box(1)->colorId, 7);
    // Has to come after paint(), because painting puts this clip back to NONE_COLOR_FRAME and the
    // wipe would then have nothing to clear.
    NailClip::machineColorOf(nail(1).get())->gotoAndStop(3);
    press(game->getChildByName("btcleanTool"));
    EXPECT_EQ(game->gameState, "clean");
    EXPECT_EQ(pen()->currentFrame(), Game2::REMOVER);
    EXPECT_DOUBLE_EQ(game->getChildByName("btcleanTool")->scaleX(), 0.9);

    // One jump from the remover's bottle onto the nail: the pad is still far from the nails
    // when the pointer enters, so nothing is wiped.
    moveTo(origin(*nail(1)));
    EXPECT_EQ(box(1)->colorId, 7);
    EXPECT_EQ(box(1)->numChildren(), 1);

    // Leaves the nail and returns in small steps, so the pad arrives along with the pointer and
    // overlaps when the nail is entered.
    walkTo({640, 560});
    walkTo(origin(*nail(1)));
    EXPECT_EQ(box(1)->colorId, 0) << "wiped, and known to be wiped";
    EXPECT_EQ(box(1)->numChildren(), 0);
    EXPECT_EQ(NailClip::machineColorOf(nail(1).get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
}

TEST_F(Polish, ABottlePressedWithTheRemoverSwitchesStraightToTheBrush) {
    press(game->getChildByName("btcleanTool"));
    press(bottle(2));
    EXPECT_EQ(game->gameState, "color");
    EXPECT_EQ(pen()->currentFrame(), Game2::BRUSH);
}

TEST_F(Polish, PagingTheShelfDropsTheBrushAndShowsTheNextPage) {
    press(bottle(1));
    // The tool is put away at the press, but the shelf's frame changes only after the shrinking,
    // so the two are checked on either side of the clock's advance.
    press(game->getChildByName("btNext"));
    EXPECT_EQ(game->gameState, "normal");
    EXPECT_EQ(game->colorId, 0) << "the chosen swatch is forgotten";
    EXPECT_FALSE(game->penSign);
    EXPECT_FALSE(pen()->visible());
    EXPECT_EQ(pen()->x(), Game2::PEN_PARK_X);
    EXPECT_EQ(pen()->y(), Game2::PEN_PARK_Y);
    EXPECT_DOUBLE_EQ(game->getChildByName("btNext")->scaleX(), 0.9);
    EXPECT_EQ(shelf()->currentFrame(), 1) << "the page turns when the bottles have shrunk";
    host->advance(520);
    EXPECT_EQ(shelf()->currentFrame(), 2);
    EXPECT_TRUE(bottle(15));
    // Shortly after the turn the new page's bottles are still growing, so they are under half size
    // here and reach full size after another 600 ms.
    EXPECT_LT(bottle(15)->scaleX(), 0.5);
    host->advance(600);
    EXPECT_DOUBLE_EQ(bottle(15)->scaleX(), 1);
    EXPECT_DOUBLE_EQ(shelf()->getChildByName("drawSp")->scaleX(), 1) << "the strip keeps its size";
    // Three more presses from page 2 pass 3 and 4 and wrap to 1. The 1200 ms wait covers both the
    // shrinking and the growing before the next press.
    for (int k = 0; k < 3; ++k) {
        press(game->getChildByName("btNext"));
        host->advance(1200);
    }
    EXPECT_EQ(shelf()->currentFrame(), 1) << "from the last page back to the first";
    press(bottle(1));
    EXPECT_EQ(game->colorId, 1) << "a page's bottles take presses as one piece";
}

TEST_F(Polish, ThePressOnTheBackgroundPutsTheToolAway) {
    press(bottle(4));
    // A stage point near the lower right corner, away from the bottles and buttons, so the press
    // reaches the background.
    press({1260, 740});
    EXPECT_EQ(game->gameState, "normal");
    EXPECT_FALSE(game->penSign);
}

TEST_F(Polish, TheTintStripWithNoBottleDoesNothing) {
    auto strip = shelf()->getChildByName("drawSp");
    // With colorId still 0 there is no swatch to tint, so every swatch must stay without filters.
    press(strip);
    EXPECT_EQ(game->gameState, "normal");
    auto sheet = game->colorRect;
    for (int n = 1; n <= ColorRect::SWATCHES; ++n) EXPECT_TRUE(sheet->swatch(n)->filters().empty());
}

TEST_F(Polish, LeavingUnbindsAndKeepsThePolishOnTheFeet) {
    paint(11, 0);
    // The polish belongs to the nails of the shared HandSkin, not to the screen, so disposing the
    // screen must leave it in place for the next one.
    game->dispose();
    EXPECT_FALSE(game->parent());
    for (const char* type :
         {engine::MouseEvent::MOUSE_DOWN, engine::MouseEvent::MOUSE_UP, engine::MouseEvent::MOUSE_OVER,
          engine::MouseEvent::MOUSE_OUT, engine::MouseEvent::MOUSE_MOVE})
        EXPECT_FALSE(game->hasEventListener(type)) << type;
    auto care = open<Game1>("code.Game1");
    EXPECT_EQ(box(0)->colorId, 11) << "back on the nail-care screen the polish stays";
    EXPECT_EQ(box(0)->numChildren(), 1);
}

TEST_F(Polish, ADesignWithNoNailShapeIsPaintedNowhereAndWipesNothing) {
    // The screen from SetUp goes first, since the shape may only change to frame 1 before the new
    // screen is opened.
    game->dispose();
    HandSkin::getInstanse()->zjBox()->gotoAndStop(1);
    // The helpers shelf() and pen() still look in the disposed game, so this test finds its bottle
    // and remover through bare.
    auto bare = open<Game2>("code.Game2");
    press(bare->getChildAs<engine::MovieClip>("colorBox")->getChildByName("btid2"));
    // With no nails to ask for a position, a fixed point is used. The walks must simply pass
    // without failing, and the last check proves there was no shape.
    walkTo({640, 230});
    press(bare->getChildByName("btcleanTool"));
    walkTo({640, 230});
    EXPECT_FALSE(HandSkin::getInstanse()->zjCon());
}

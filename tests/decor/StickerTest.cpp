// Stickers on the feet, the adjust bar, custom colours on nails, and leaving the screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Timer.h"
#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/NailClip.h"
#include "src/studio/Stuff.h"
#include "src/studio/ToolBar.h"
#include "tests/decor/DecorFixture.h"

namespace {

// Drives the open screen with simulated pointer moves, presses and releases, stepping the time on,
// and checks what becomes of the sticker. A tap creates it on the pointer at the screen's top
// level; after half a second it moves into the feet's sticker layer, still dragged. A drop on the
// skin keeps it there, one beside the skin removes it. A kept sticker becomes the aim of the tool
// bar, whose buttons scale, turn, nudge or delete it. The helpers build on each other in that
// order, because the tap also zooms the feet and positions measured before that would be stale.
class StickerTest : public DecorFixture {
protected:
    void SetUp() override { ASSERT_TRUE(openGame3()); }

    // Taps item 1 and lets the sticker settle into the sticker layer, on the pointer.
    std::shared_ptr<Stuff> stickerOnPointer() {
        // The 600 ms outlast the half second at the top level, so the sticker is looked for in the
        // layer. A missing or empty layer gives null, which callers check. Child 0 is the new
        // sticker as long as the layer started empty.
        tapItem(1);
        advance(600);
        auto layer = feet->stuffBox();
        return layer && layer->numChildren() ? std::dynamic_pointer_cast<Stuff>(layer->getChildAt(0)) : nullptr;
    }
    // A point over the middle of the skin layer as it stands.
    engine::Point overSkin() {
        // The x comes from the current bounds because choosing an item scales and shifts the feet;
        // the y of 300 is fixed.
        auto b = feet->handColorMc()->getBounds(nullptr);
        return {b.x + b.width / 2, 300};
    }
    std::shared_ptr<Stuff> placedSticker() {
        auto sticker = stickerOnPointer();
        if (!sticker) return nullptr;
        const auto at = overSkin();
        move(at.x, at.y);
        down(at.x, at.y);
        up(at.x, at.y);
        return sticker;
    }
    // Returns void because ASSERT_TRUE needs a void function; a missing button ends this helper,
    // not the calling test. With ms at 0 the release follows the press at once, leaving no time
    // for a repeat.
    void holdBarButton(int k, double ms) {
        auto button = screen->toolBar()->getChildByName("bt" + std::to_string(k));
        ASSERT_TRUE(button);
        const auto c = centre(*button);
        down(c.x, c.y);
        advance(ms);
        up(c.x, c.y);
    }
};

TEST_F(StickerTest, ATapMakesAStickerThatMovesOntoTheFeetAfterHalfASecond) {
    tapItem(1);
    ASSERT_EQ(topLevelStickers(), 1);
    auto sticker = std::dynamic_pointer_cast<Stuff>(screen->getChildByName("stuff"));
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->id, "1");
    EXPECT_EQ(sticker->className(), "Stuff1");
    EXPECT_EQ(sticker->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(sticker->scaleX(), 0.8);
    EXPECT_TRUE(sticker->isDragged());
    const auto& ops = game.mixer().operations();
    // Accepts the bare operation or one followed by a space and more text, so another sound whose
    // name merely begins with ClickSound does not match.
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const std::string& op) {
        return op == "play ClickSound" || op.rfind("play ClickSound ", 0) == 0;
    }));
    advance(600);
    EXPECT_EQ(topLevelStickers(), 0);
    ASSERT_EQ(layerStickers(), 1);
    // The very same object changes parent; no second sticker is made for the layer.
    EXPECT_EQ(feet->stuffBox()->getChildAt(0), sticker);
    EXPECT_DOUBLE_EQ(sticker->scaleX(), 1);
    EXPECT_TRUE(sticker->isDragged());
}

TEST_F(StickerTest, ADropOnTheSkinKeepsTheStickerAndShowsTheBar) {
    auto sticker = placedSticker();
    ASSERT_TRUE(sticker);
    EXPECT_FALSE(sticker->isDragged());
    EXPECT_EQ(layerStickers(), 1);
    auto bar = screen->toolBar();
    EXPECT_TRUE(bar->visible());
    EXPECT_EQ(bar->toolAim(), sticker);
}

TEST_F(StickerTest, ADropBesideTheFeetThrowsTheStickerAway) {
    auto sticker = stickerOnPointer();
    ASSERT_TRUE(sticker);
    // Measured after the zoom: 80 to the left of the skin's left edge, so the drop misses it.
    const double beside = feet->handColorMc()->getBounds(nullptr).x - 80;
    move(beside, 250);
    down(beside, 250);
    up(beside, 250);
    EXPECT_EQ(layerStickers(), 0);
    EXPECT_FALSE(sticker->parent());
    EXPECT_FALSE(screen->toolBar()->toolAim());
}

TEST_F(StickerTest, ZoomFollowsTheItemAndThePage) {
    struct Case {
        int id, page;
        Game3::Zoom zoom;
    };
    // Item 30 has the same zoom on pages 1 and 4. After the table, a real tap on item 1 must bring
    // the feet to the values its row gives, scale 1.2 and y -588.95.
    for (const Case& c :
         {Case{30, 1, {0.8, -100, -213}}, Case{30, 4, {0.8, -100, -213}}, Case{1, 1, {1.2, -50, -588.95}},
          Case{6, 4, {1.4, -130, -728.95}}, Case{97, 2, {0.8, -100, -213}}, Case{26, 3, {1.2, -50, -588.95}}}) {
        const auto z = Game3::stickerZoom(c.id, c.page);
        EXPECT_DOUBLE_EQ(z.scale, c.zoom.scale) << c.id << " on page " << c.page;
        EXPECT_DOUBLE_EQ(z.x, c.zoom.x);
        EXPECT_DOUBLE_EQ(z.y, c.zoom.y);
    }
    tapItem(1);
    advance(600);
    EXPECT_DOUBLE_EQ(feet->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(feet->y(), -588.95);
}

TEST_F(StickerTest, HoldingBt1GrowsTheStickerEvery100MsUpToThree) {
    auto sticker = placedSticker();
    ASSERT_TRUE(sticker);
    auto button = screen->toolBar()->getChildByName("bt1");
    const auto c = centre(*button);
    down(c.x, c.y);
    EXPECT_NEAR(sticker->scaleX(), 1.1, 1e-9);  // the press itself
    game.host().steps(2);                       // 67 ms: no repeat yet
    EXPECT_NEAR(sticker->scaleX(), 1.1, 1e-9);
    // The hold has now lasted about 1067 ms, so ten repeats have run, at 100 to 1000 ms: 1.1 + 10
    // * 0.1 = 2.1.
    advance(1000);
    EXPECT_NEAR(sticker->scaleX(), 2.1, 1e-9);
    EXPECT_NEAR(sticker->scaleY(), 2.1, 1e-9);
    // Twenty more repeats would reach 4.1, but growth stops at 3.0.
    advance(2000);
    EXPECT_NEAR(sticker->scaleX(), 3.0, 1e-9);
    up(c.x, c.y);
    EXPECT_FALSE(screen->toolBar()->repeatTimer()->running());
}

TEST_F(StickerTest, TheReleaseEndsTheRepeat) {
    auto sticker = placedSticker();
    ASSERT_TRUE(sticker);
    // Each step turns the sticker by 5 degrees, so four steps make 20. A timer still running
    // through the second after the release would add about ten more.
    holdBarButton(4, 300);
    const double turned = sticker->rotation();
    EXPECT_NEAR(turned, 20, 1e-9);  // the press, then 100, 200 and 300 ms
    advance(1000);
    EXPECT_NEAR(sticker->rotation(), turned, 1e-9);
}

TEST_F(StickerTest, NudgesMoveOncePerPress) {
    auto sticker = placedSticker();
    ASSERT_TRUE(sticker);
    const double x = sticker->x(), y = sticker->y();
    // A full second leaves time for ten repeats, yet x moves by 2 just once, unlike the grow and
    // turn buttons.
    holdBarButton(6, 1000);
    EXPECT_DOUBLE_EQ(sticker->x(), x + 2);
    holdBarButton(9, 500);
    EXPECT_DOUBLE_EQ(sticker->y(), y + 2);
    holdBarButton(2, 0);
    EXPECT_NEAR(sticker->scaleX(), 0.9, 1e-9);
}

TEST_F(StickerTest, Bt5RemovesTheStickerAndTheBarGoesIdle) {
    auto sticker = placedSticker();
    ASSERT_TRUE(sticker);
    holdBarButton(5, 0);
    EXPECT_FALSE(sticker->parent());
    EXPECT_FALSE(screen->toolBar()->visible());
    EXPECT_FALSE(screen->toolBar()->toolAim());
}

TEST_F(StickerTest, TheBarShowsAboveAStickerDroppedLowOnTheStage) {
    auto sticker = stickerOnPointer();
    ASSERT_TRUE(sticker);
    const double x = overSkin().x;
    move(x, 740);
    down(x, 740);
    up(x, 740);
    auto bar = screen->toolBar();
    ASSERT_TRUE(bar->visible());
    // Stage y grows downwards, so the bar's origin must lie above the drop point. Its whole width
    // must also stay between 0 and 1280.
    EXPECT_LT(bar->localToGlobal({0, 0}).y, 740);
    auto b = bar->getBounds(nullptr);
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.width, 1280);
}

TEST_F(StickerTest, ANewStickerLeavesTheOldOneWhereItStands) {
    auto first = stickerOnPointer();
    ASSERT_TRUE(first);
    // The first sticker is still on the pointer here. The second tap must end that drag and leave
    // it in the layer; the new one joins it after its own wait.
    tapItem(15);
    EXPECT_FALSE(first->isDragged());
    EXPECT_EQ(first->parent(), feet->stuffBox());
    advance(600);
    EXPECT_EQ(layerStickers(), 2);
}

TEST_F(StickerTest, LeavingEndsTheDragWithTheDropTest) {
    auto sticker = stickerOnPointer();
    ASSERT_TRUE(sticker);
    const auto at = overSkin();
    move(at.x, at.y);
    // No release comes before this, so dispose() itself has to end the drag and decide, from the
    // place over the skin, that the sticker stays.
    screen->dispose();
    EXPECT_FALSE(screen->parent());
    EXPECT_FALSE(engine::Sprite::dragged());
    EXPECT_EQ(sticker->parent(), feet->stuffBox());
    // Nothing the screen started is left running.
    advance(2000);
    EXPECT_EQ(sticker->parent(), feet->stuffBox());
}

TEST_F(StickerTest, LeavingWithAStickerBesideTheFeetThrowsItAway) {
    tapItem(1);  // still at the screen's top level
    auto sticker = screen->getChildByName("stuff");
    move(20, 250);
    screen->dispose();
    // Longer than the half second before a sticker changes layers, so a move still pending would
    // show up in the layer count.
    advance(1000);
    EXPECT_FALSE(sticker->parent());
    EXPECT_EQ(layerStickers(), 0);
}

TEST_F(StickerTest, ACustomColourGoesOntoTheFirstNailTheCursorTouches) {
    feet->zjBox()->gotoAndStop(2);
    storeColours(3);
    auto tab = screen->getChildAs<engine::MovieClip>("main_panel")->getChildByName("s5");
    auto t = centre(*tab);
    down(t.x, t.y);
    up(t.x, t.y);
    auto chip = screen->itemPanel()->getChildAs<engine::MovieClip>("ma2")->getChildAs<engine::MovieClip>("cc");
    ASSERT_TRUE(chip);
    auto c = centre(*chip);
    // Pressed without a release: the press alone picks up the colour and pattern and starts the
    // drag.
    down(c.x, c.y);
    auto cursor = screen->getChildAs<engine::MovieClip>("obj");
    EXPECT_TRUE(cursor->visible());
    EXPECT_TRUE(screen->colourDragging);
    EXPECT_EQ(screen->dragColour, 2);
    EXPECT_EQ(screen->dragPattern, 3);
    advance(600);  // the feet zoom to the nails
    auto nail = feet->nail(4);
    auto hit = cursor->getChildByName("hit");
    const auto n = centre(*nail);
    const auto h = centre(*hit);
    // The hit area sits at an offset from the cursor's origin, so the pointer has to aim short by
    // that offset. If its centre lay 10 to the right of the origin, the pointer would go 10 to the
    // left of the nail's centre.
    const auto cur = cursor->localToGlobal({0, 0});
    // Put the hit area on the nail's centre.
    move(n.x - (h.x - cur.x), n.y - (h.y - cur.y));
    // The nail is coloured before the release, so touching it is enough. Nail 0 was not touched
    // and keeps the empty frame.
    EXPECT_EQ(NailClip::machineColorOf(nail.get())->currentFrame(), 2);
    EXPECT_EQ(NailClip::partternOf(nail.get())->currentFrame(), 3);
    EXPECT_EQ(NailClip::machineColorOf(feet->nail(0).get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
    up(n.x - (h.x - cur.x), n.y - (h.y - cur.y));
    EXPECT_FALSE(cursor->visible());
    EXPECT_FALSE(screen->colourDragging);
}

}  // namespace

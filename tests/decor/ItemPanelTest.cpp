// The item panel: the tap test, the glide, the locks and the custom-colour slots.

#include <gtest/gtest.h>

#include "engine/anim/Timer.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Stage.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/Stuff.h"
#include "src/studio/ToolBar.h"
#include "tests/decor/DecorFixture.h"

namespace {

// Opens a fresh Game3 for each test. A fatal failure in SetUp skips the test body, so the tests
// use `screen` without checking it.
class ItemPanelTest : public DecorFixture {
protected:
    void SetUp() override { ASSERT_TRUE(openGame3()); }

    std::shared_ptr<engine::MovieClip> panelFrameChild(std::string_view name) {
        auto frame = screen->getChildAs<engine::MovieClip>("main_panel");
        return frame ? frame->getChildAs<engine::MovieClip>(name) : nullptr;
    }
    // Taps tab `s` + k as a player would. The tests let 300 ms pass afterwards when they go on to
    // place the panel or read its items.
    void pressTab(int k) {
        auto tab = panelFrameChild("s" + std::to_string(k));
        ASSERT_TRUE(tab);
        const auto c = centre(*tab);
        down(c.x, c.y);
        up(c.x, c.y);
    }
    // Looks in the same frame as panelFrameChild but without the MovieClip cast, because the
    // arrows are SimpleButtons and that cast would give null.
    std::shared_ptr<engine::DisplayObject> arrow(std::string_view name) {
        auto frame = screen->getChildAs<engine::MovieClip>("main_panel");
        return frame ? frame->getChildByName(name) : nullptr;
    }
};

// --- the tap test --------------------------------------------------------------------------

struct TapCase {
    // Used only in the failure message; the test names come from the case index.
    const char* what;
    int heldFrames;  // frames between press and release, at 30 fps (33.3 ms each)
    double dx, dy;   // travel from press to release
    bool tap;
};

class TapTest : public ItemPanelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, MakesAStickerOnlyForAShortStillPress) {
    const TapCase& c = GetParam();
    auto it = item(1);
    ASSERT_TRUE(it);
    // The travel is centred on the sticker, so both ends lie on its picture.
    const auto mid = centre(*it);
    // Half of the sideways travel lies on each side of the centre: for dx 30 the press lands 15 px
    // left of it and the release 15 px right. Vertical travel starts at the centre itself.
    const engine::Point at{mid.x - c.dx / 2, mid.y};
    down(at.x, at.y);
    // Spreads the travel evenly and leaves the last step to the release. With 3 frames and dx 30
    // the moves go to +10 and +20 and the release to +30; with 1 frame there are no moves.
    for (int f = 1; f < c.heldFrames; ++f) move(at.x + c.dx * f / c.heldFrames, at.y + c.dy * f / c.heldFrames);
    up(at.x + c.dx, at.y + c.dy);
    EXPECT_EQ(topLevelStickers(), c.tap ? 1 : 0) << c.what;
}

// The cases sit on both sides of each limit: 6 held frames still tap and 8 do not, 9 px up still
// taps and 10 px up or down does not. Sideways travel has no such limit here, as 30 px still makes
// a sticker.
INSTANTIATE_TEST_SUITE_P(Cases, TapTest,
                         ::testing::Values(TapCase{"press and release", 1, 0, 0, true},
                                           TapCase{"three ticks held (200 ms)", 6, 0, 0, true},
                                           TapCase{"four ticks held (267 ms)", 8, 0, 0, false},
                                           TapCase{"9 px up", 3, 0, -9, true}, TapCase{"10 px up", 3, 0, -10, false},
                                           TapCase{"10 px down", 3, 0, 10, false},
                                           TapCase{"30 px sideways in 100 ms", 3, 30, 0, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The first press is held for 12 frames, about 400 ms, which is too long for a tap. The count must
// be back at 0 after the release, or the ticks of that press would spoil the short one that
// follows.
TEST_F(ItemPanelTest, EachPressCountsFromZero) {
    auto it = item(1);
    const auto at = centre(*it);
    down(at.x, at.y);
    frames(12);
    up(at.x, at.y);
    EXPECT_EQ(topLevelStickers(), 0);
    EXPECT_EQ(screen->tapTimer()->currentCount(), 0);
    advance(200);
    down(at.x, at.y);
    up(at.x, at.y);
    EXPECT_EQ(topLevelStickers(), 1);
}

// --- the glide -----------------------------------------------------------------------------

struct GlideCase {
    int tab;
    // y grows downwards, so a positive speed moves the panel towards its top end at 0. Speed is in
    // pixels per frame.
    double startY, speed, endY;
    const char* dimmed;  // the arrow faded at the end, or ""
};

class GlideTest : public ItemPanelTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, SlowsToAStopWithinTheBounds) {
    const GlideCase& c = GetParam();
    pressTab(c.tab);
    advance(300);
    auto panel = screen->itemPanel();
    // Position and speed are written only after the tab press has settled, so the glide starts
    // from exactly these values.
    panel->setY(c.startY);
    screen->speed = c.speed;
    advance(3000);
    EXPECT_DOUBLE_EQ(panel->y(), c.endY);
    EXPECT_EQ(screen->speed, 0);
    // An empty name skips the check; it does not claim that both arrows are at full strength.
    if (*c.dimmed) {
        EXPECT_DOUBLE_EQ(arrow(c.dimmed)->alpha(), 0.2);
    }
}

// A speed of 75 loses 10 a frame and covers 320 px in all, so -1000 ends at -680 or -1320. The
// last three cases would run past an end and are held there: -1600 - 320 would be -1920 but stops
// at -1712, and -100 + 320 would be 220 but stops at 0. Tab 5 has no room to move at all.
INSTANTIATE_TEST_SUITE_P(Cases, GlideTest,
                         ::testing::Values(GlideCase{1, -1000, 75, -680, ""},  // 75 + 65 + … + 5
                                           GlideCase{1, -1000, -75, -1320, ""},
                                           GlideCase{4, -500, -250, -3000, ""},  // 200 a frame at most
                                           GlideCase{1, -1600, -75, -1712, "prev_bt"},
                                           GlideCase{2, -100, 75, 0, "next_bt"}, GlideCase{5, 0, -75, 0, "prev_bt"}));

// A panel at rest shows its arrows faded at its ends and changes nothing on the screen from one
// frame to the next (an idle frame has nothing to draw).
struct RestCase {
    int tab;
    // next_bt belongs to the top end at y 0 and prev_bt to the bottom end; 0.2 is faded and 1 is
    // full.
    double y, nextAlpha, prevAlpha;
};

class PanelAtRestTest : public ItemPanelTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PanelAtRestTest, ChangesNothingFromFrameToFrame) {
    const RestCase& c = GetParam();
    pressTab(c.tab);
    advance(300);
    screen->itemPanel()->setY(c.y);
    advance(500);
    EXPECT_DOUBLE_EQ(arrow("next_bt")->alpha(), c.nextAlpha);
    EXPECT_DOUBLE_EQ(arrow("prev_bt")->alpha(), c.prevAlpha);
    // Read only after the 500 ms above, because placing the panel and fading the arrows change the
    // stage themselves.
    const auto revision = game.stage().revision();
    frames(10);
    EXPECT_EQ(game.stage().revision(), revision);
}

// On tab 1 the panel rests at the top, in between and at the bottom. On tab 5 both ends lie at 0,
// so both arrows are faded at once.
INSTANTIATE_TEST_SUITE_P(Cases, PanelAtRestTest,
                         ::testing::Values(RestCase{1, 0, 0.2, 1}, RestCase{1, -1000, 1, 1},
                                           RestCase{1, -1712, 1, 0.2}, RestCase{5, 0, 0.2, 0.2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ItemPanelTest, TheArrowsSetTheGlideSpeed) {
    pressTab(1);
    advance(300);
    screen->itemPanel()->setY(-1000);
    auto next = std::dynamic_pointer_cast<engine::SimpleButton>(arrow("next_bt"));
    ASSERT_TRUE(next);
    const auto c = centre(*next);
    // The pointer is moved onto the arrow before the press, and press and release both fall before
    // the next frame.
    game.host().pointerMove(c.x, c.y);
    game.host().pointerDown(c.x, c.y);
    game.host().pointerUp(c.x, c.y);
    frames(1);
    advance(2000);
    // The panel travels 320 px towards the top, the same distance as a glide that starts at speed
    // 75.
    EXPECT_DOUBLE_EQ(screen->itemPanel()->y(), -680);
}

TEST_F(ItemPanelTest, DraggingKeepsThePointUnderTheFingerAndGlidesOn) {
    pressTab(1);
    advance(300);
    auto panel = screen->itemPanel();
    panel->setY(-800);
    const auto at = centre(*item(1));
    const double x = at.x + 40, y = 500;
    down(x, y);
    move(x, y - 30);
    move(x, y - 60);
    // Two moves of 30 px carry the panel from -800 to -860, while the speed is that of the last
    // move alone, -30 and not -60.
    EXPECT_DOUBLE_EQ(panel->y(), -860);
    EXPECT_DOUBLE_EQ(screen->speed, -30);
    up(x, y - 60);
    // 100 ms later it glides on with the last move's speed: 30 + 20 + 10.
    advance(1000);
    EXPECT_NEAR(panel->y(), -920, 1e-9);
}

// --- locks ---------------------------------------------------------------------------------

TEST_F(ItemPanelTest, LockableItemsOfAnUnpaidPageShowTheLockAndMakeNothing) {
    pressTab(2);
    advance(300);
    EXPECT_EQ(item(2)->currentFrame(), 1);   // 2 mod 3 = 2
    EXPECT_EQ(item(16)->currentFrame(), 2);  // 16 mod 3 = 1
    // Frame 1 is the locked look and frame 2 the open one. Stickers are counted in both places
    // after the wait, because one could have left the top level for the feet's layer by then.
    tapItem(2);
    advance(600);
    EXPECT_EQ(topLevelStickers() + layerStickers(), 0);
    tapItem(16);
    EXPECT_EQ(topLevelStickers(), 1);
}

TEST_F(ItemPanelTest, APaidPageOpensEveryItemAndOnlyThatPage) {
    // The page is marked as paid before its tab is pressed, so it is already paid when it is
    // shown.
    store()["add2"] = 1;
    pressTab(2);
    advance(300);
    // Each of these ids leaves remainder 2 when divided by 3, so each would show the lock if the
    // page were unpaid.
    for (int id : {2, 44, 65, 11, 23, 32, 50, 59, 14}) EXPECT_EQ(item(id)->currentFrame(), 2) << id;
    tapItem(2);
    EXPECT_EQ(topLevelStickers(), 1);
    engine::Sprite::cancelDrag();  // the new sticker would take the next press
    pressTab(1);
    // 26 and 92 also leave remainder 2 and stay locked on page 1, while 1 leaves remainder 1 and
    // is open without payment.
    EXPECT_EQ(item(26)->currentFrame(), 1);
    EXPECT_EQ(item(92)->currentFrame(), 1);
    EXPECT_EQ(item(1)->currentFrame(), 2);
}

TEST_F(ItemPanelTest, TheLockRuleIsIdModThreeEqualsTwo) {
    int lockable = 0;
    for (int id = 1; id <= 98; ++id)
        if (Stuff::exists(id) && screen->lockable(id)) ++lockable;
    // From 2 to 98 there are 33 ids with remainder 2; the count is 31 because two of them do not
    // pass Stuff::exists.
    EXPECT_EQ(lockable, 31);
    EXPECT_TRUE(screen->lockable(98));
    EXPECT_FALSE(screen->lockable(97));
}

// --- custom-colour slots -------------------------------------------------------------------

struct SlotCase {
    // `filled` is `stored` capped at 10, and the add slot is the one right after the filled ones.
    // With ten or more colours no slot is left for it.
    int stored;
    int filled;   // slots 1 … filled show a colour
    int addSlot;  // the add slot, 0 for none
};

class SlotTest : public ItemPanelTest, public ::testing::WithParamInterface<SlotCase> {
protected:
    // Works for any holder with children ma1 to ma10, so the item page and the drawer are held to
    // the same rule.
    void expectSlots(const engine::DisplayObjectContainer& holder) {
        const SlotCase& c = GetParam();
        for (int k = 1; k <= 10; ++k) {
            auto slot = holder.getChildAs<engine::MovieClip>("ma" + std::to_string(k));
            ASSERT_TRUE(slot) << k;
            // Frame 3 is a colour, 1 the add slot and 2 an empty slot. With 3 stored colours,
            // slots 1 to 3 show frame 3, slot 4 shows frame 1 and slots 5 to 10 show frame 2.
            const int expected = k <= c.filled ? 3 : k == c.addSlot ? 1 : 2;
            EXPECT_EQ(slot->currentFrame(), expected) << "slot " << k;
            if (expected != 3) continue;
            auto chip = slot->getChildAs<engine::MovieClip>("cc");
            ASSERT_TRUE(chip);
            // storeColours gave colour k the chip k, so slot and chip numbers agree; slot 9
            // carries pattern 10 and slot 10 pattern 1.
            EXPECT_EQ(chip->currentFrame(), k);
            EXPECT_EQ(chip->getChildAs<engine::MovieClip>("pattern")->currentFrame(), k % 10 + 1);
        }
    }
};

TEST_P(SlotTest, TheFirstTenColoursFillTheSlotsAndTheNextIsTheAddSlot) {
    storeColours(GetParam().stored);
    pressTab(5);
    expectSlots(*screen->itemPanel());
    // Both bounds are 0 because the colour page does not scroll.
    EXPECT_EQ(screen->topBound, 0);
    EXPECT_EQ(screen->bottomBound, 0);
}

TEST_P(SlotTest, TheDrawerShowsTheSameColours) {
    storeColours(GetParam().stored);
    auto open = screen->getChildByName("arr_bt");
    const auto c = centre(*open);
    // Opening the drawer swaps the two arrow buttons: arr_bt disappears and arr_bt1 takes over.
    down(c.x, c.y);
    up(c.x, c.y);
    auto drawer = screen->getChildAs<engine::MovieClip>("demc");
    EXPECT_EQ(drawer->currentFrame(), 2);
    EXPECT_FALSE(open->visible());
    EXPECT_TRUE(screen->getChildByName("arr_bt1")->visible());
    auto tray = drawer->getChildAs<engine::MovieClip>("tray");
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->currentFrame(), 4);
    expectSlots(*tray->getChildAs<engine::DisplayObjectContainer>("con"));
}

// Nine colours leave slot 10 as the add slot, and ten leave none. With twelve the last two are
// stored but not shown.
INSTANTIATE_TEST_SUITE_P(Counts, SlotTest,
                         ::testing::Values(SlotCase{0, 0, 1}, SlotCase{3, 3, 4}, SlotCase{9, 9, 10},
                                           SlotCase{10, 10, 0}, SlotCase{12, 10, 0}));

TEST_F(ItemPanelTest, TheMachineClosingShowsTheSlotsAnew) {
    pressTab(5);
    // The colours arrive while the page is already open, and refreshfun is called directly in
    // place of closing the machine.
    storeColours(2);
    screen->refreshfun();
    EXPECT_EQ(screen->itemPanel()->getChildAs<engine::MovieClip>("ma2")->currentFrame(), 3);
    EXPECT_EQ(screen->itemPanel()->getChildAs<engine::MovieClip>("ma3")->currentFrame(), 1);
}

TEST_F(ItemPanelTest, TheAddSlotOpensTheColourMachine) {
    pressTab(5);
    EXPECT_FALSE(screen->getChildByName("machine_mc")->visible());
    // ma1 is the add slot only while no colour is stored, so nothing may be stored before this
    // press.
    auto add = screen->itemPanel()->getChildAs<engine::MovieClip>("ma1");
    const auto c = centre(*add);
    down(c.x, c.y);
    up(c.x, c.y);
    EXPECT_TRUE(screen->getChildByName("machine_mc")->visible());
}

// --- page buttons and names ----------------------------------------------------------------

TEST_F(ItemPanelTest, LeftBtStepsThroughThePagesWithoutTouchingTheBounds) {
    pressTab(5);
    auto left = screen->getChildByName("leftBt");
    const auto c = centre(*left);
    down(c.x, c.y);
    up(c.x, c.y);
    // From page 5 the button wraps round to page 1. The bound keeps page 5's value of 0, although
    // page 1 scrolls down to -1712 when its own tab opens it.
    EXPECT_EQ(screen->itemPanel()->currentFrame(), 1);
    EXPECT_EQ(screen->bottomBound, 0);
    down(c.x, c.y);
    up(c.x, c.y);
    EXPECT_EQ(screen->itemPanel()->currentFrame(), 2);
}

struct NameCase {
    const char* name;
    int spBoxFrame;  // after a press on a clip of that name
};

class TabBoxNameTest : public ItemPanelTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TabBoxNameTest, OnlyToAndOneDigitChoosesTheTabBoxFrame) {
    auto fake = std::make_shared<engine::MovieClip>();
    fake->setName(GetParam().name);
    // The filled rectangle gives the clip an area to be hit, and being added last puts it above
    // the rest of the screen, so the press lands on it.
    fake->graphics().beginFill(0xFF0000);
    fake->graphics().drawRect(0, 0, 40, 40);
    fake->graphics().endFill();
    screen->addChild(fake);
    const auto c = centre(*fake);
    down(c.x, c.y);
    up(c.x, c.y);
    EXPECT_EQ(screen->getChildAs<engine::MovieClip>("spBox")->currentFrame(), GetParam().spBoxFrame);
}

// Only "to1" and "to2" choose a frame. A second digit, a letter or nothing after "to" leaves spBox
// at 3.
INSTANTIATE_TEST_SUITE_P(Names, TabBoxNameTest,
                         ::testing::Values(NameCase{"to1", 1}, NameCase{"to2", 2}, NameCase{"to12", 3},
                                           NameCase{"tox", 3}, NameCase{"tool", 3}, NameCase{"to", 3}),
                         [](const auto& info) { return std::string("n") + std::to_string(info.index); });

}  // namespace

// The foot spa's sequence: the fixed order of the tools over both passes, the tray's pages,
// arming only the next tool, the finish with Done, and the two exits.

#include <utility>
#include <vector>

#include "engine/display/MouseEvent.h"
#include "tests/spa/SpaFixture.h"

namespace {

using engine::MouseEvent;

class SpaSequence : public SpaFixture {};

TEST_F(SpaSequence, StartsWithTheTrayOutAndArmsToolOneAfterItsSlide) {
    EXPECT_EQ(scene->nxtVar, 1);
    // With the counter at 1, the first pointer move of a rub step flips it to 0 and counts.
    EXPECT_EQ(scene->movecnt, 1);
    EXPECT_EQ(scene->legcount, 0);
    EXPECT_FALSE(scene->dummy_mc);
    EXPECT_FALSE(child("loader")->visible());
    EXPECT_FALSE(scene->getChildByName("dreenbubble")->visible());
    EXPECT_EQ(child("panel")->x(), Symbol21_120::PANEL_OUT_X);
    EXPECT_EQ(child("panel")->currentFrame(), 1);
    EXPECT_FALSE(armed(item(1)));

    game.advance(900);  // still waiting before the slide
    EXPECT_EQ(child("panel")->x(), Symbol21_120::PANEL_OUT_X);
    // 1900 ms after entry the tray is still on its way. Arming waits for the end of the slide, so
    // a tool cannot be taken from a moving tray.
    game.advance(1000);  // sliding: nothing armed yet
    EXPECT_FALSE(armed(item(1)));
    ASSERT_TRUE(waitArmed(1));
    // These items lie on the same page as tool 1, so being on show is not enough to be armed.
    for (int n : {2, 3}) EXPECT_FALSE(armed(item(n))) << n;
    auto hand = child("panel")->getChildAs<engine::MovieClip>("hand_mc");
    EXPECT_TRUE(hand->visible());
    EXPECT_FALSE(hand->mouseEnabled());
    EXPECT_DOUBLE_EQ(hand->x(), item(1)->x() + 100);
    EXPECT_DOUBLE_EQ(hand->y(), item(1)->y());
}

TEST_F(SpaSequence, ATapOnAnItemThatIsNotArmedDoesNothing) {
    ASSERT_TRUE(waitArmed(1));
    // A true result means only that the press was made on the item. The checks below show that no
    // tool was taken by it.
    ASSERT_TRUE(pick(2));
    EXPECT_FALSE(scene->dummy_mc);
    EXPECT_FALSE(obj()->visible());
    EXPECT_EQ(child("panel")->x(), 0);
    EXPECT_EQ(count("play click"), 0);
}

TEST_F(SpaSequence, APickTakesTheToolSlidesTheTrayOutAndShowsTheStepsHints) {
    ASSERT_TRUE(waitArmed(1));
    ASSERT_TRUE(pick(1));
    EXPECT_EQ(count("play click"), 1);
    EXPECT_EQ(scene->str, 1);
    EXPECT_EQ(scene->dummy_mc, obj());
    EXPECT_TRUE(obj()->visible());
    EXPECT_EQ(obj()->currentFrame(), 1);
    EXPECT_TRUE(obj()->isDragged());
    // Tool 1 is let go over its target, so it listens for the release. The rubbing tools listen
    // for moves instead, and a tool never has both listeners after a pick.
    EXPECT_TRUE(obj()->hasEventListener(MouseEvent::MOUSE_UP));
    EXPECT_FALSE(obj()->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(armed(item(1)));
    // On top, below only the back button.
    EXPECT_EQ(scene->getChildIndex(obj()), scene->numChildren() - 2);
    EXPECT_EQ(scene->getChildIndex(scene->getChildByName("bt_mc")), scene->numChildren() - 1);
    EXPECT_FALSE(child("panel")->getChildByName("hand_mc")->visible());
    for (const char* foot : {"place11", "place12"}) EXPECT_TRUE(leg(foot)->getChildByName("target1")->visible());
    game.advance(1100);
    EXPECT_EQ(child("panel")->x(), Symbol21_120::PANEL_OUT_X);
}

// Every step once, in order, on both passes: which tool is armed, on which page, with which
// zoomed foot showing; then the finish.
TEST_F(SpaSequence, EighteenToolsInTheirFixedOrderOverBothFeet) {
    struct Offer {
        int tool, pass, page;
    };
    // Tools 7 to 10 are offered once for each foot and the others once in all: 10 + 4 + 8 = 22
    // offers for 18 tools. Tools 11 to 18 keep pass 1, because the pass number is not set back
    // after the second foot.
    std::vector<Offer> expected;
    for (int n = 1; n <= 10; ++n) expected.push_back({n, 0, SpaSteps::page(n)});
    for (int n = 7; n <= 10; ++n) expected.push_back({n, 1, SpaSteps::page(n)});
    for (int n = 11; n <= 18; ++n) expected.push_back({n, 1, SpaSteps::page(n)});
    ASSERT_EQ(expected.size(), 22u);

    for (const Offer& o : expected) {
        SCOPED_TRACE("tool " + std::to_string(o.tool) + " pass " + std::to_string(o.pass));
        ASSERT_TRUE(waitArmed(o.tool));
        EXPECT_EQ(scene->legcount, o.pass);
        EXPECT_EQ(child("panel")->currentFrame(), o.page);
        // item(n) gives null for a tool with no item on the tray at this point, so those are
        // skipped and the rest must all be unarmed.
        for (int n = 1; n <= 18; ++n)
            if (n != o.tool && item(n)) {
                EXPECT_FALSE(armed(item(n))) << "item " << n;
            }
        // The change of foot has to be complete by the time tool 7 is armed again: the left foot
        // and its zoomed view are gone and the right one's view is showing.
        if (o.tool == 7 && o.pass == 1) {
            EXPECT_FALSE(leg("left_leg")->visible());
            EXPECT_FALSE(legPart("left_leg_de")->visible());
            EXPECT_TRUE(legPart("right_leg_de")->visible());
        }
        if (o.tool == 11) {
            EXPECT_FALSE(leg("right_leg")->visible());
            EXPECT_FALSE(legPart("right_leg_de")->visible());
        }
        playStep();
        // playStep can fail fatally without ending this function. Without the return, each
        // remaining offer would report a follow-up failure.
        if (HasFatalFailure()) return;
    }

    ASSERT_TRUE(waitFor([&] { return scene->nxtVar == SpaSteps::FINISHED; }));
    EXPECT_TRUE(game.logs().contains("success"));
    game.advance(1100);
    EXPECT_DOUBLE_EQ(child("done_bt")->x(), Symbol21_120::DONE_X);
    EXPECT_EQ(child("panel")->x(), Symbol21_120::PANEL_OUT_X);
    for (int n = 16; n <= 18; ++n) EXPECT_FALSE(armed(item(n)));
    // Which of its two values the counter ends on is left open, since it depends on how many moves
    // the steps took.
    EXPECT_EQ(scene->movecnt == 0 || scene->movecnt == 1, true);

    ASSERT_TRUE(game.press("cleanbg.done_bt"));
    game.frames(1);
    EXPECT_EQ(game.rootLabel(), "levelselect");
}

TEST_F(SpaSequence, DoneIsArmedFromTheStartAndLeadsToLevelselect) {
    auto done = child("done_bt");
    EXPECT_GT(done->x(), 1280);
    EXPECT_TRUE(done->hasEventListener(MouseEvent::MOUSE_DOWN));
    // Moving the button by hand makes it pressable without playing all 22 steps. This works
    // because its listener is there from the start, not added by the finish.
    done->setX(Symbol21_120::DONE_X);  // where the finish puts it
    ASSERT_TRUE(game.press("cleanbg.done_bt"));
    EXPECT_EQ(game.rootLabel(), "levelselect");
}

TEST_F(SpaSequence, BackWhileAToolFollowsThePointerRemovesItsHandlersAndOpensTheChooser) {
    ASSERT_TRUE(waitArmed(1));
    ASSERT_TRUE(pick(1));
    // Keeps hold of the tool so that its listeners and drag state can still be read after the back
    // button has left the scene.
    auto tool = obj();
    ASSERT_TRUE(tool->hasEventListener(MouseEvent::MOUSE_UP));
    // Picking the tool has already logged a click. Clearing the log makes the count below stand
    // for the back button's click alone.
    game.mixer().clearOperations();
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    EXPECT_EQ(count("play click"), 1);
    EXPECT_FALSE(tool->hasEventListener(MouseEvent::MOUSE_UP));
    EXPECT_FALSE(tool->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(tool->isDragged());
    EXPECT_EQ(game.rootLabel(), "levelselectpage");
}

TEST_F(SpaSequence, EachVisitStartsAfresh) {
    // The first visit is taken to step 3, so that progress carried over into the second visit
    // would show up in nxtVar and in the clips' frames.
    playUntil(3);
    ASSERT_FALSE(HasFatalFailure());
    auto first = scene;
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    game.advance(500);
    enterSpa("game2_level2");
    EXPECT_NE(scene, first);
    EXPECT_EQ(scene->nxtVar, 1);
    EXPECT_EQ(leg("place11")->currentFrame(), 1);
    EXPECT_TRUE(leg("place11")->visible());
    EXPECT_EQ(child("plate")->currentFrame(), 1);
    ASSERT_TRUE(waitArmed(1));
}

}  // namespace

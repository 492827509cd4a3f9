// Drop steps and the special sequences: the plate of step 1, one foot after the other and the
// timer of step 2, the ten toenails, the zoom of step 7, step 11's drop-then-rub, the
// hourglass of step 12, and what leaving the scene does to a loop.

#include <string>

#include "engine/display/MouseEvent.h"
#include "src/spa/Symbol58_206.h"
#include "tests/spa/SpaFixture.h"

namespace {

using engine::MouseEvent;

// Each test drives the whole game through SpaFixture's pointer helpers, then reads clip frames,
// visibility, listeners and the mixer's operation log to see what the scene did. Time moves only
// through frames and advances, so a delay is bracketed by one check just before it should end and
// one just after. Most tests first let playUntil play the earlier steps. The order inside a test
// matters, because each release acts on the state the previous one left.
class SpaDrop : public SpaFixture {
protected:
    // A spot without a target1 child reads as not hinted, so a false result alone doesn't prove
    // that the child exists.
    bool hint(const Clip& spot) const {
        auto h = spot->getChildByName("target1");
        return h && h->visible();
    }
    // Somewhere on the floor, beside every spot.
    static constexpr engine::Point kBeside{430, 620};
};

// Both levels are run in one test; enterSpa replaces scene, and leg() looks clips up through it on
// each call, so the lambda reads the current level's feet.
TEST_F(SpaDrop, TheOvergrownNailTipsShowOnlyOnceTheirFootsSockComesOff) {
    auto tipsShown = [&](int first) {
        int shown = 0;
        // The names are built by appending: first = 1 gives place31 to place35, and first = 6
        // gives place36 to place39 and then place310.
        for (int i = first; i < first + 5; ++i) shown += leg("place3" + std::to_string(i))->visible() ? 1 : 0;
        return shown;
    };
    for (const char* level : {"game2_level1", "game2_level2"}) {
        SCOPED_TRACE(level);
        enterSpa(level);
        EXPECT_EQ(tipsShown(1), 0);
        EXPECT_EQ(tipsShown(6), 0);
        ASSERT_TRUE(waitArmed(1));
        ASSERT_TRUE(pick(1));
        releaseOver(*leg("place11"));
        EXPECT_EQ(tipsShown(1), 5);
        EXPECT_EQ(tipsShown(6), 0);
        ASSERT_TRUE(waitToolBack());
        // The release aims at the plate's bounds at that moment, so the plate has to reach its
        // resting height first.
        ASSERT_TRUE(waitFor([&] { return child("plate")->y() == Symbol21_120::PLATE_SHOWN_Y; }));
        releaseOver(*child("plate"));
        ASSERT_TRUE(waitToolBack());
        releaseOver(*leg("place12"));
        EXPECT_EQ(tipsShown(6), 5);
    }
}

TEST_F(SpaDrop, StepOneCarriesBothSocksToThePlate) {
    ASSERT_TRUE(waitArmed(1));
    ASSERT_TRUE(pick(1));
    auto left = leg("place11"), right = leg("place12"), plate = child("plate");
    EXPECT_EQ(look()->currentFrame(), 1);

    releaseAt(kBeside);   // nothing there: the tongs stay in the hand
    releaseOver(*plate);  // the plate is still away and the tongs are empty
    EXPECT_TRUE(obj()->visible());
    EXPECT_TRUE(obj()->hasEventListener(MouseEvent::MOUSE_UP));

    // Emptying the log here makes the later counts cover this sock alone. count() matches by
    // prefix, so "play click" also takes in any longer name that starts the same way.
    game.mixer().clearOperations();
    releaseOver(*left);
    EXPECT_EQ(count("play click"), 1);
    EXPECT_FALSE(obj()->visible());
    EXPECT_FALSE(obj()->isDragged());
    EXPECT_FALSE(obj()->hasEventListener(MouseEvent::MOUSE_UP));
    EXPECT_FALSE(hint(left));
    EXPECT_FALSE(hint(right));  // hidden while the left sock comes off
    EXPECT_TRUE(left->isPlaying());

    // waitToolBack needs the tool both visible and listening for MOUSE_UP, which here happens only
    // once the sock's clip has run to frame 20.
    ASSERT_TRUE(waitToolBack());
    EXPECT_EQ(left->currentFrame(), 20);
    EXPECT_EQ(count("play starmc"), 1);
    EXPECT_EQ(look()->currentFrame(), 2);  // carrying
    EXPECT_TRUE(hint(plate));
    releaseOver(*right);  // carrying: the foot takes nothing
    EXPECT_TRUE(obj()->visible());
    ASSERT_TRUE(waitFor([&] { return plate->y() == Symbol21_120::PLATE_SHOWN_Y; }));

    releaseOver(*plate);
    // The plate's frame tells how many socks lie on it: 2 after the first and 3 after the second.
    EXPECT_EQ(plate->currentFrame(), 2);
    EXPECT_FALSE(hint(plate));
    EXPECT_FALSE(obj()->visible());
    game.advance(100);
    game.frames(1);
    EXPECT_TRUE(obj()->visible());
    EXPECT_EQ(look()->currentFrame(), 1);
    EXPECT_TRUE(hint(right));
    EXPECT_FALSE(hint(left));

    releaseOver(*right);
    ASSERT_TRUE(waitToolBack());
    releaseOver(*plate);
    EXPECT_EQ(plate->currentFrame(), 3);
    game.advance(1300);
    EXPECT_DOUBLE_EQ(plate->y(), Symbol21_120::PLATE_GONE_Y);
    EXPECT_TRUE(waitArmed(2));
}

TEST_F(SpaDrop, StepTwoOneFootAfterTheOtherThenTheClock) {
    playUntil(2);
    // A fatal assertion inside a helper returns from that helper only, so the test has to ask for
    // the failure itself before going on.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(2));
    ASSERT_TRUE(pick(2));
    game.advance(1100);
    EXPECT_EQ(child("panel")->x(), 0);  // the first offer of tool 2 leaves the tray in
    auto left = leg("place11"), right = leg("place12");
    EXPECT_TRUE(hint(left));
    EXPECT_TRUE(hint(right));

    releaseOver(*left);
    EXPECT_FALSE(hint(left));
    EXPECT_FALSE(hint(right));
    EXPECT_GE(left->currentFrame(), 21);
    EXPECT_TRUE(left->isPlaying());
    // The step number stays 2 between the feet, so this wait succeeds on the same item being armed
    // again with the tray back at x 0.
    ASSERT_TRUE(waitArmed(2));  // the right foot still waits: tool 2 once more
    EXPECT_EQ(left->currentFrame(), 27);
    EXPECT_TRUE(child("panel")->getChildByName("hand_mc")->visible());
    ASSERT_TRUE(pick(2));
    EXPECT_TRUE(hint(right));
    // The same 1100 ms as after the first pick, but this time the tray has left.
    game.advance(1100);
    EXPECT_EQ(child("panel")->x(), Symbol21_120::PANEL_OUT_X);

    auto clock = leg("place15");
    releaseOver(*right);
    ASSERT_TRUE(waitFor([&] { return right->currentFrame() == 27; }));
    game.mixer().clearOperations();
    // Brackets the clock's start: still on frame 1 at 900 ms after the right foot reaches frame
    // 27, and running within 400 ms more.
    game.advance(900);
    EXPECT_EQ(clock->currentFrame(), 1);
    ASSERT_TRUE(waitFor([&] { return clock->currentFrame() > 1; }, 400));

    // The clock's loop from its frame 4 to its frame 80, its star at 81.
    struct Case {
        int frame;
        bool loop;
    };
    // The cases must stay in ascending order, since they are all met during one run of the clock.
    // Waiting for "at least" the frame and then expecting equality also shows that no listed frame
    // was jumped over.
    for (const Case c :
         {Case{3, false}, Case{4, true}, Case{40, true}, Case{79, true}, Case{80, false}, Case{81, false}}) {
        SCOPED_TRACE(c.frame);
        ASSERT_TRUE(waitFor([&] { return clock->currentFrame() >= c.frame; }, 4000));
        EXPECT_EQ(clock->currentFrame(), c.frame);
        EXPECT_EQ(looping("timesound"), c.loop);
    }
    // One start and one stop over the whole run: the loop isn't started afresh on each frame
    // between 4 and 79.
    EXPECT_EQ(count("play timesound"), 1);
    EXPECT_EQ(count("stop timesound"), 1);
    EXPECT_EQ(count("play starmc"), 1);
    EXPECT_FALSE(clock->isPlaying());
    // The feet are hidden between 900 and 1100 ms after the clock reaches its star.
    game.advance(900);
    EXPECT_TRUE(left->visible());
    game.advance(200);
    EXPECT_FALSE(left->visible());
    EXPECT_FALSE(right->visible());
    ASSERT_TRUE(waitArmed(3));
}

TEST_F(SpaDrop, StepThreeClipsTheTenToenailsOneByOne) {
    playUntil(3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(3));
    ASSERT_TRUE(pick(3));
    auto nails = scene->spotsOf(3);
    ASSERT_EQ(nails.size(), 10u);
    for (const auto& n : nails) EXPECT_TRUE(hint(n));
    game.mixer().clearOperations();
    for (std::size_t i = 0; i < nails.size(); ++i) {
        SCOPED_TRACE(i);
        releaseOver(*nails[i]);
        EXPECT_FALSE(obj()->visible());
        EXPECT_FALSE(hint(nails[i]));
        // While one nail is being clipped, the nails still waiting lose their hints; they get them
        // back with the tool.
        for (std::size_t k = i + 1; k < nails.size(); ++k) EXPECT_FALSE(hint(nails[k]));
        // The last child index is the top of the drawing order, so the nail being clipped lies
        // above its siblings.
        EXPECT_EQ(leg("place31")->parent()->getChildIndex(nails[i]), leg("place31")->parent()->numChildren() - 1);
        // The tenth nail ends the step, so there is no returning tool to wait for; the wait for
        // item 4 below takes its place.
        if (i + 1 < nails.size()) {
            ASSERT_TRUE(waitToolBack());
            EXPECT_EQ(nails[i]->currentFrame(), 18);
            for (std::size_t k = i + 1; k < nails.size(); ++k) EXPECT_TRUE(hint(nails[k]));
        }
    }
    ASSERT_TRUE(waitArmed(4));
    EXPECT_EQ(count("play scissorsso"), 10);
    EXPECT_EQ(count("play starmc"), 10);
    EXPECT_EQ(child("panel")->currentFrame(), 2);
}

TEST_F(SpaDrop, StepSevenZoomsOnTheFootOfThePass) {
    playUntil(7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(7));
    ASSERT_TRUE(pick(7));
    auto hand = scene->getChildByName("hand_mc");
    EXPECT_TRUE(hand->visible());
    EXPECT_DOUBLE_EQ(hand->x(), 657);
    EXPECT_DOUBLE_EQ(hand->y(), 566);
    releaseAt(kBeside);
    EXPECT_FALSE(leg("left_leg")->visible());
    game.mixer().clearOperations();
    releaseOver(*leg("place41"));
    EXPECT_EQ(count("play sprays"), 1);
    EXPECT_TRUE(leg("left_leg")->visible());
    EXPECT_FALSE(leg("right_leg")->visible());
    EXPECT_FALSE(hand->visible());
    EXPECT_FALSE(obj()->visible());
    ASSERT_TRUE(waitArmed(8));

    // Plays on from step 8 through the rest of the first pass and into the second, within the same
    // scene, so hand still refers to the live clip.
    playUntil(7, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(7));
    ASSERT_TRUE(pick(7));
    EXPECT_DOUBLE_EQ(hand->x(), 1014);
    EXPECT_DOUBLE_EQ(hand->y(), 623);
    releaseOver(*leg("place42"));
    EXPECT_TRUE(leg("right_leg")->visible());
}

TEST_F(SpaDrop, StepElevenDropsTheCreamThenRubsItIn) {
    playUntil(11, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(11));
    EXPECT_EQ(child("panel")->currentFrame(), 4);
    ASSERT_TRUE(pick(11));
    EXPECT_TRUE(obj()->hasEventListener(MouseEvent::MOUSE_UP));
    releaseOver(*leg("place111"));
    ASSERT_TRUE(waitToolBack());
    EXPECT_EQ(obj()->currentFrame(), 11);  // one dollop still to go: the tube comes back
    releaseOver(*leg("place112"));
    // waitToolBack would time out here, because the rubbing tool listens for MOUSE_MOVE and not
    // MOUSE_UP.
    ASSERT_TRUE(waitFor([&] { return obj()->visible(); }));
    EXPECT_EQ(obj()->currentFrame(), SpaSteps::RUB_TOOL_FRAME);
    EXPECT_TRUE(obj()->isDragged());
    EXPECT_TRUE(obj()->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(obj()->hasEventListener(MouseEvent::MOUSE_UP));
    EXPECT_TRUE(hint(leg("placem111")));
    EXPECT_TRUE(hint(leg("placem112")));

    auto rubL = leg("placem111");
    // Sixty moves are more than the spot needs; the surplus must leave it on frame 50.
    rub(*rubL, 60);
    EXPECT_EQ(rubL->currentFrame(), 50);  // worked while at most 49: 25 moves from 1 by 2
    EXPECT_EQ(child("loader")->currentFrame(), 51);
    rub(*leg("placem112"), 100);
    // Rubbing the second foot must not disturb the finished first one.
    EXPECT_EQ(leg("placem111")->currentFrame(), 50);
    EXPECT_EQ(leg("placem112")->currentFrame(), 50);
    ASSERT_TRUE(waitArmed(12));
}

TEST_F(SpaDrop, StepTwelveRunsTheHourglassAndRefillsTheBath) {
    playUntil(12, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(12));
    ASSERT_TRUE(pick(12));
    auto hand = scene->getChildByName("hand_mc");
    EXPECT_TRUE(hand->visible());
    EXPECT_DOUBLE_EQ(hand->x(), 508);
    EXPECT_DOUBLE_EQ(hand->y(), 291);
    auto timer = leg("leg");
    releaseOver(*timer);
    EXPECT_FALSE(hand->visible());
    EXPECT_FALSE(obj()->visible());
    EXPECT_TRUE(timer->isPlaying());
    ASSERT_TRUE(waitFor([&] { return timer->currentFrame() == 81; }, 4000));
    EXPECT_EQ(leg("place51")->currentFrame(), 1);
    // The hourglass holds its last frame for between 1900 and 2100 ms; only then do the reset and
    // the bath's jump to frame 99 happen.
    game.advance(1900);
    EXPECT_EQ(scene->nxtVar, 12);
    game.advance(200);
    EXPECT_EQ(timer->currentFrame(), 1);
    EXPECT_FALSE(timer->isPlaying());
    EXPECT_EQ(leg("place51")->currentFrame(), 99);
    EXPECT_FALSE(hint(leg("place51")));
    ASSERT_TRUE(waitArmed(13));
}

TEST_F(SpaDrop, LeavingDuringARubLoopStopsIt) {
    playUntil(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(4));
    ASSERT_TRUE(pick(4));
    // Three moves are enough to start the rubbing loop and set wtVar, without finishing the spot.
    rub(*leg("place41"), 3);
    ASSERT_TRUE(looping("PaoPaoSound"));
    ASSERT_TRUE(game.root()->wtVar);
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    EXPECT_EQ(game.rootLabel(), "levelselectpage");
    EXPECT_FALSE(looping("PaoPaoSound"));
    EXPECT_FALSE(game.root()->wtVar);
}

// Here wtVar is false while a loop runs, so leaving has to stop the clock's sound without relying
// on that flag.
TEST_F(SpaDrop, LeavingWhileTheClockTicksStopsItsLoop) {
    playUntil(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(2));
    ASSERT_TRUE(pick(2));
    releaseOver(*leg("place11"));
    ASSERT_TRUE(waitArmed(2));
    ASSERT_TRUE(pick(2));
    releaseOver(*leg("place12"));
    auto clock = std::dynamic_pointer_cast<Symbol58_206>(leg("place15"));
    ASSERT_TRUE(clock);
    // Frame 30 lies well inside the looping stretch from 4 to 79, so the sound is sure to be
    // running when the scene is left.
    ASSERT_TRUE(waitFor([&] { return clock->currentFrame() == 30; }));
    ASSERT_TRUE(looping("timesound"));
    EXPECT_FALSE(game.root()->wtVar);  // the clock loops without the flag
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    EXPECT_FALSE(looping("timesound"));
}

TEST_F(SpaDrop, LeavingWithoutALoopStopsNothing) {
    ASSERT_TRUE(waitArmed(1));
    game.root()->wtVar = false;
    // Cleared just before the press, so that count("stop"), which matches any operation starting
    // with that word, sees only what leaving causes.
    game.mixer().clearOperations();
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    EXPECT_EQ(count("stop"), 0);
}

}  // namespace

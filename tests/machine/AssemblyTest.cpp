// Assembly: the first opening in a run has the player fit the four parts; every later opening,
// on this screen or a new one, finds the machine standing ready.

#include "src/shell/main.h"
#include "src/studio/Game3.h"
#include "src/studio/MachineTube.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol6copy3_530.h"
#include "src/studio/Symbol7copy3_538.h"
#include "tests/machine/MachineFixture.h"

namespace {

class Assembly : public MachineFixture {
protected:
    void expectReady() {
        auto m = machine();
        for (int t = 1; t <= 3; ++t) {
            EXPECT_EQ(m->tube(t)->currentFrame(), MachineTube::READY) << "tube " << t;
            EXPECT_FALSE(m->tube(t)->hint()->visible()) << "tube " << t;
        }
        EXPECT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::READY);
        EXPECT_EQ(m->nextPart, 1);
    }
    void closeMachine() { tapOn(*machine()->getChildByName("close_bt")); }
};

TEST_F(Assembly, TheFirstOpeningAssemblesAndLaterOnesFindTheMachineReady) {
    EXPECT_EQ(game.root()->machine1.toInt(), 0);
    ASSERT_TRUE(openMachine());
    auto m = machine();
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(m->tube(t)->currentFrame(), 1);
    EXPECT_EQ(m->mixer()->currentFrame(), 1);
    clearSounds();
    assemble();
    EXPECT_EQ(m->nextPart, 5);
    EXPECT_EQ(game.root()->machine1.toInt(), 1);
    // Each tube clicks on its way in and clicks into its socket.
    EXPECT_EQ(played("clickso"), 3);
    EXPECT_EQ(played("insertso"), 3);
    // The colour tray has come in.
    EXPECT_DOUBLE_EQ(m->getChildByName("panel1")->x(), 0);

    closeMachine();
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    expectReady();
    EXPECT_DOUBLE_EQ(m->getChildByName("panel")->x(), Symbol310_518::PARTS_AWAY_X);

    // A new decoration screen in the same run: still assembled.
    openDecoration();
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    expectReady();
}

TEST_F(Assembly, AnAssemblyClosedHalfWayStartsAgainFromPartOne) {
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    auto m = machine();
    tapOn(*part("panel", "item1"));
    tap(centre(*m->tube(1)->getChildByName("hit1")));
    game.advance(400);
    tapOn(*m->tube(1)->getChildByName("hit1"));
    game.advance(1000);
    ASSERT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_POWER);
    closeMachine();
    EXPECT_FALSE(m->visible());

    ASSERT_TRUE(openMachine());
    EXPECT_EQ(game.root()->machine1.toInt(), 0);
    EXPECT_EQ(m->tube(1)->currentFrame(), 1);
    EXPECT_EQ(m->mixer()->currentFrame(), 1);
    EXPECT_EQ(m->nextPart, 1);
    assemble();
    EXPECT_EQ(game.root()->machine1.toInt(), 1);
}

TEST_F(Assembly, ClosedRightAfterTheBowlIsFittedTheMachineStaysAssembled) {
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    auto m = machine();
    for (int n = 1; n <= 3; ++n) {
        tapOn(*part("panel", "item" + std::to_string(n)));
        tap(centre(*m->tube(n)->getChildByName("hit1")));
        game.advance(400);
        tapOn(*m->tube(n)->getChildByName("hit1"));
        game.advance(1000);
        if (n == 1) {
            tapOn(*m->mixer()->getChildByName("hit1"));
            game.advance(500);
        }
        game.advance(1200);
    }
    tapOn(*part("panel", "item4"));
    tap(m->mixer()->localToGlobal({200, 120}));
    // Closed before the fitted bowl is reported.
    closeMachine();
    EXPECT_EQ(game.root()->machine1.toInt(), 1);
    ASSERT_TRUE(openMachine());
    expectReady();
}

TEST_F(Assembly, APartDroppedBesideTheMachineStaysOnThePointer) {
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    auto m = machine();
    tapOn(*part("panel", "item1"));
    auto obj = m->getChildByName("obj");
    ASSERT_TRUE(obj->visible());
    EXPECT_FALSE(part("panel", "item1")->visible());
    // Over the empty wall right of the machine.
    tap({1150, 500});
    EXPECT_EQ(m->tube(1)->currentFrame(), 1);
    EXPECT_TRUE(obj->visible());
    moveTo({1100, 400});
    EXPECT_NEAR(centre(*obj).x, 1100, 1);
    EXPECT_NEAR(centre(*obj).y, 400, 1);
    // Only the part offered takes a press: the bowl stays in the tray.
    EXPECT_EQ(m->carriedPart, 1);
}

TEST_F(Assembly, TheBowlFitsOnlyOnceTheMixerIsPoweredOn) {
    ASSERT_TRUE(openMachine());
    game.advance(2100);
    auto m = machine();
    // Fit part 1 but leave the mixer's power off.
    tapOn(*part("panel", "item1"));
    tap(centre(*m->tube(1)->getChildByName("hit1")));
    game.advance(400);
    tapOn(*m->tube(1)->getChildByName("hit1"));
    game.advance(1000);
    ASSERT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_POWER);
    // Tapping the tube again does nothing: its tap area was used.
    tapOn(*m->tube(1)->getChildByName("hit1"));
    game.advance(200);
    EXPECT_EQ(m->tube(1)->currentFrame(), MachineTube::FITTED);
    EXPECT_EQ(m->nextPart, 1);
}

}  // namespace

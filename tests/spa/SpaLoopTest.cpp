// The rubbing sound loop as a child meets it: walked into the foot spa from the start screen,
// rubbing the soap in (step 4, the first loop), then switching effects off and on, or leaving.

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "tests/spa/SpaFixture.h"

namespace {

class SpaLoops : public SpaFixture {
protected:
    void SetUp() override {
        engine::Application::instance().setQuitHandler([this] { ++quits; });
        ASSERT_TRUE(game.toStartScreen());
        walkIn("play1");
        ASSERT_FALSE(HasFatalFailure());
        playUntil(4);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitArmed(4));
        ASSERT_TRUE(pick(4));
        rubSoap();
        ASSERT_TRUE(looping("PaoPaoSound"));
    }
    void TearDown() override { engine::Application::instance().setQuitHandler(nullptr); }

    void rubSoap() { rub(*leg("place41"), 4); }
    void toggleEffects() {
        ASSERT_TRUE(game.click("sfxbtn"));
        game.frames(1);
    }
    bool effectsOn() { return game.findAs<engine::MovieClip>("sfxbtn")->currentFrame() == 1; }
    int quits = 0;
};

TEST_F(SpaLoops, EffectsOffStopsTheLoopAndOnlyRubbingWithEffectsOnStartsItAgain) {
    toggleEffects();
    ASSERT_FALSE(effectsOn());
    EXPECT_FALSE(looping("PaoPaoSound"));
    EXPECT_FALSE(game.root()->wtVar);

    rubSoap();
    EXPECT_FALSE(looping("PaoPaoSound")) << "rubbing with effects off stays silent";

    toggleEffects();
    ASSERT_TRUE(effectsOn());
    EXPECT_FALSE(looping("PaoPaoSound")) << "switching effects on starts nothing by itself";

    rubSoap();
    EXPECT_TRUE(looping("PaoPaoSound")) << "rubbing again with effects on";
    EXPECT_TRUE(game.root()->wtVar);
}

// Done is off the stage until the last step, when no loop plays; the level's own back button
// and the exit panel are the ways out while a tool rubs.
TEST_F(SpaLoops, BackEndsTheLoop) {
    ASSERT_TRUE(game.press("cleanbg.bt_mc"));
    EXPECT_EQ(game.rootLabel(), "levelselectpage");
    EXPECT_FALSE(looping("PaoPaoSound"));
    EXPECT_FALSE(game.root()->wtVar);
}

TEST_F(SpaLoops, ExitingTheAppEndsTheLoopEvenWithTheMusicOff) {
    // With the music toggle off, turning sound off for the exit leaves effects alone.
    ASSERT_TRUE(game.click("musicBt"));
    game.host().key("back");
    game.frames(1);
    ASSERT_TRUE(game.press("stage.leaveui.leave_ui.leaveui_yes"));
    ASSERT_EQ(quits, 1);
    EXPECT_FALSE(looping("PaoPaoSound"));
    EXPECT_FALSE(game.root()->wtVar);
}

}  // namespace

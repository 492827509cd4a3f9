// The chain inside the whole game: the root's frame that hosts it starts the nail-care screen,
// Next and Back move between care and polish, and the home button leaves the chain without
// piling up handlers or disposing a screen twice.

#include "engine/display/MouseEvent.h"
#include "src/shell/main.h"
#include "src/studio/Game2.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "tests/studio/StudioFixture.h"
#include "tests/support/GameHarness.h"

namespace {

// registerExtra runs after the game's own classes are registered, so the studio's are added only
// when code.Game1 is not there yet.
GameHarness::Options withStudio() {
    GameHarness::Options o;
    o.registerExtra = [](engine::Library& lib) {
        if (!lib.hasClass("code.Game1")) registerStudioClasses(lib);
    };
    return o;
}

class StudioFlow : public ::testing::Test {
protected:
    void SetUp() override {
        resetStudio();
        ASSERT_TRUE(game.toStartScreen());
        // The root's frame starts the screen, and one frame is run so that it is in the layer
        // before the test looks.
        game.root()->gotoAndStop("game1");
        game.frames(1);
    }
    // Runs before the game member is destroyed, so the studio's state is cleared while the harness
    // still stands.
    void TearDown() override { resetStudio(); }

    std::shared_ptr<engine::DisplayObjectContainer> layer() {
        return game.findAs<engine::DisplayObjectContainer>("gameLayer");
    }
    template <class T>
    std::shared_ptr<T> shown() {
        // Looks at the topmost child only. An empty layer, or a top screen of another type, gives
        // null, so asserting on the result also checks which screen is showing.
        auto l = layer();
        return l && l->numChildren() ? std::dynamic_pointer_cast<T>(l->getChildAt(l->numChildren() - 1)) : nullptr;
    }
    void pressAt(engine::Point p) {
        // Down and up fall in separate frames, so the game handles the press before the release.
        game.host().pointerDown(p.x, p.y);
        game.frames(1);
        game.host().pointerUp(p.x, p.y);
        game.frames(1);
    }
    void pressChild(const engine::DisplayObjectContainer& screen, const char* name) {
        auto o = screen.getChildByName(name);
        // A fatal failure here ends only this helper; the calling test goes on.
        ASSERT_TRUE(o) << name;
        engine::Rectangle b = o->getBounds(nullptr);
        pressAt({b.x + b.width / 2, b.y + b.height / 2});
    }
    // Every nail of the shape done, with the pointer.
    void careForAllNails(Game1& care) {
        // Nail positions are read below, so the feet must have stopped moving first.
        game.advance(600);  // the feet are in place
        auto tool = care.getChildByName("tool");
        pressAt(tool->localToGlobal({0, 0}));
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            engine::Point c = HandSkin::getInstanse()->nail(i)->localToGlobal({0, 0});
            // Sixteen moves alternate 3 pixels left and right of the nail's origin, so each one is
            // a real movement that stays inside the nail.
            for (int k = 0; k < 16; ++k) {
                game.host().pointerMove(c.x + (k % 2 ? 3 : -3), c.y);
                game.frames(1);
            }
            // Steps off onto the feet, so the next nail is entered afresh.
            game.host().pointerMove(640, 560);
            game.frames(1);
        }
    }

    // Built before SetUp and destroyed after TearDown, so each test gets its own whole game.
    GameHarness game{withStudio()};
};

}  // namespace

TEST_F(StudioFlow, TheHostFrameStartsTheNailCareScreen) {
    auto care = shown<Game1>();
    ASSERT_TRUE(care);
    EXPECT_EQ(HandSkin::getInstanse()->parent(), care->getChildByName("handBox"));
}

TEST_F(StudioFlow, NextLeadsToPolishAndBackReturnsWithThePolishKept) {
    auto care = shown<Game1>();
    ASSERT_TRUE(care);
    pressChild(*care, "btzj4");
    careForAllNails(*care);
    // Next shows once all the nails are cared for; without that the press below would have no
    // button to use.
    ASSERT_TRUE(care->getChildByName("nextBt")->visible());
    pressChild(*care, "nextBt");
    EXPECT_TRUE(care->disposed());
    EXPECT_FALSE(care->parent());
    auto polish = shown<Game2>();
    ASSERT_TRUE(polish);
    EXPECT_EQ(layer()->numChildren(), 1);
    // Moving on puts the nail clips back to frame 1, although the shape stays chosen.
    for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_EQ(HandSkin::getInstanse()->nail(i)->currentFrame(), 1);

    game.advance(600);
    auto bottle = polish->getChildAs<engine::MovieClip>("colorBox")->getChildByName("btid6");
    engine::Rectangle b = bottle->getBounds(nullptr);
    pressAt({b.x + b.width / 2, b.y + b.height / 2});
    engine::Point n = HandSkin::getInstanse()->nail(5)->localToGlobal({0, 0});
    game.host().pointerMove(n.x, n.y);
    game.frames(1);
    ASSERT_EQ(NailClip::boxOf(HandSkin::getInstanse()->nail(5).get())->colorId, 6);

    pressChild(*polish, "btBack");
    EXPECT_TRUE(polish->disposed());
    auto again = shown<Game1>();
    ASSERT_TRUE(again);
    // care is still held here, so a different pointer proves a new screen was made and not the
    // disposed one shown again.
    EXPECT_NE(again, care);
    EXPECT_EQ(NailClip::boxOf(HandSkin::getInstanse()->nail(5).get())->colorId, 6);
    // No nail was cared for on this new screen, so a visible Next shows that the progress outlived
    // the first one.
    EXPECT_TRUE(again->getChildByName("nextBt")->visible());
}

TEST_F(StudioFlow, TheHomeButtonLeavesTheChainOnceAndHandlersNeverPileUp) {
    // A screen or handler left behind by one visit would show up in a later one, so the round is
    // made three times.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        auto care = shown<Game1>();
        ASSERT_TRUE(care);
        pressChild(*care, "btzj2");
        // Shows that the press changed the nails to frame 2; without it, frame 1 after leaving
        // would prove nothing.
        ASSERT_EQ(HandSkin::getInstanse()->nail(0)->currentFrame(), 2);
        // The home button is looked up from the root, since it is outside the nail-care screen
        // that it closes.
        auto home = game.find("bt_mc");
        ASSERT_TRUE(home);
        engine::Rectangle b = home->getBounds(nullptr);
        pressAt({b.x + b.width / 2, b.y + b.height / 2});
        game.advance(100);
        EXPECT_EQ(game.rootLabel(), "levelselectpage");
        EXPECT_TRUE(care->disposed());
        EXPECT_FALSE(care->parent());
        for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_EQ(HandSkin::getInstanse()->nail(i)->currentFrame(), 1);
        EXPECT_FALSE(care->hasEventListener(engine::MouseEvent::MOUSE_DOWN));
        // Into the chain again, as the chooser's choice does.
        game.root()->gotoAndStop("game1");
        game.frames(1);
        EXPECT_EQ(layer()->numChildren(), 1) << "one screen in the layer";
        // Switch back to another shape so the next visit's press changes something.
        HandSkin::getInstanse()->zjBox()->gotoAndStop(1);
    }
}

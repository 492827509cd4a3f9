// The nail-care screen driven with the pointer: shapes and tones, picking up the care tool,
// the rubbing rule, the bar and the sparkle, Next, and leaving the screen.

#include <optional>
#include <vector>

#include "engine/display/MouseEvent.h"
#include "src/studio/CareRule.h"
#include "src/studio/NailClip.h"
#include "tests/studio/StudioFixture.h"

namespace {

// Opens the care screen for each test and wraps the pointer work. The usual order is
// chooseShape(), takeTool(), then finish() or rub(): without a shape there are no nails and no
// tool to take, and without the tool the moves do not count.
class NailCare : public StudioFixture {
protected:
    void SetUp() override {
        StudioFixture::SetUp();
        game = open<Game1>("code.Game1");
        ASSERT_TRUE(game);
        host->advance(600);  // the feet are in place
    }

    std::shared_ptr<engine::DisplayObject> child(const char* name) { return game->getChildByName(name); }
    // Asks the foot clip on every call, so after a change of shape it gives the new nail and not
    // one kept from before.
    std::shared_ptr<engine::MovieClip> nail(int i) { return HandSkin::getInstanse()->nail(i); }
    bool nextShown() { return child("nextBt")->visible(); }
    bool barShown() { return child("bar")->visible(); }
    // The bar shows progress by the position of barMc, so its x is the value to compare; it gets
    // smaller as the bar fills.
    double fillX() {
        return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child("bar"))->getChildByName("barMc")->x();
    }

    void chooseShape(int d) { press(child(("btzj" + std::to_string(d)).c_str())); }
    void takeTool() { press(origin(*child("tool"))); }
    void finish(int i) {
        // Every fourth move within one entry counts, so 16 moves give the four counts that
        // complete a nail.
        rub(*nail(i), 16);
        leaveNails();
    }

    std::shared_ptr<Game1> game;
};

}  // namespace

TEST_F(NailCare, FirstVisitShowsNoNailsNoToolNoNext) {
    EXPECT_EQ(game->x(), Game1::SCREEN_X);
    EXPECT_EQ(game->y(), Game1::SCREEN_Y);
    auto feet = HandSkin::getInstanse();
    EXPECT_EQ(feet->parent(), child("handBox"));
    EXPECT_FALSE(feet->bgMc()->visible());
    EXPECT_FALSE(feet->stuffBox()->visible());
    EXPECT_FALSE(feet->nailsShown());
    EXPECT_FALSE(child("tool")->visible());
    EXPECT_FALSE(nextShown());
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(child("mouseSign")->visible());
    EXPECT_FALSE(child("star")->visible());
}

TEST_F(NailCare, TheFeetComeDownFromAboveInHalfASecond) {
    // The screen from SetUp has already finished its entrance, so it is closed and a new one
    // opened to catch the feet at the start of theirs.
    game->dispose();
    auto again = open<Game1>("code.Game1");
    auto feet = HandSkin::getInstanse();
    EXPECT_EQ(feet->x(), Game1::FEET_X);
    // Read before any time is advanced, while the feet are still more than 300 above their resting
    // place.
    EXPECT_LT(feet->y(), Game1::FEET_Y - 300);
    host->advance(600);
    EXPECT_DOUBLE_EQ(feet->y(), Game1::FEET_Y);
    EXPECT_EQ(feet->scaleX(), 1);
}

TEST_F(NailCare, ChoosingAShapeShowsBareNailsInCareViewAndTheTool) {
    chooseShape(3);
    auto feet = HandSkin::getInstanse();
    EXPECT_EQ(feet->shapeFrame(), 3);
    EXPECT_TRUE(child("tool")->visible());
    EXPECT_FALSE(nextShown());
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        ASSERT_TRUE(nail(i));
        // Choosing a shape here puts the nails on frame 2, the care view, where the done mark
        // exists but is still hidden.
        EXPECT_EQ(nail(i)->currentFrame(), 2);
        EXPECT_FALSE(NailClip::ggOf(nail(i).get())->visible()) << i;
        EXPECT_EQ(NailClip::machineColorOf(nail(i).get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
    }
    EXPECT_DOUBLE_EQ(child("btzj3")->scaleX(), 1.1) << "a released button grows";
}

TEST_F(NailCare, ToneButtonsSetTheSkinLayer) {
    // The number in the button's name is also the frame expected on the skin layer; the mixed
    // order shows that tones can be chosen in any sequence.
    for (int d : {4, 2, 5}) {
        press(child(("btfs" + std::to_string(d)).c_str()));
        EXPECT_EQ(HandSkin::getInstanse()->handColorMc()->currentFrame(), d);
    }
}

TEST_F(NailCare, TakingTheToolMakesItFollowThePointerAndLetTheNailsThrough) {
    chooseShape(2);
    takeTool();
    EXPECT_TRUE(game->toolSign);
    EXPECT_TRUE(child("mouseSign")->visible());
    moveTo({700, 500});
    auto at = origin(*child("tool"));
    EXPECT_NEAR(at.x, 700, 1e-6);
    EXPECT_NEAR(at.y, 500, 1e-6);
    // The tool sits right under the pointer, so if it took mouse events the nails below would not
    // get them.
    EXPECT_FALSE(std::dynamic_pointer_cast<engine::InteractiveObject>(child("tool"))->mouseEnabled());
}

// Moves count in groups of four, and leaving the nail throws away an unfinished group. So 15 moves
// give 3 counts, 4 and 4 give 2, and four entries of 3 moves give 0 although they add up to 12.
// From count 2 to count 3 the fill's x drops by 26.5, from 112.8 to 86.3. At count 4 the nail is
// done and the bar is gone, hence no fill value.
TEST_F(NailCare, RubbingRule) {
    struct Case {
        const char* what;
        std::vector<int> entries;  // moves made over the nail on each entry
        int counter;
        std::optional<double> fill;  // where the bar's fill ends up, while still on the nail
    };
    const std::vector<Case> cases{
        {"16 moves in one entry", {16}, 4, std::nullopt},
        {"three moves on each of four entries", {3, 3, 3, 3}, 0, CareRule::EMPTY_X},
        {"4 moves, out, in, 4 moves", {4, 4}, 2, 112.8},
        {"15 moves in one entry", {15}, 3, 86.3},
    };
    chooseShape(2);
    takeTool();
    // Each case rubs a nail of its own, 0 to 3, so no count carries over from the case before.
    int j = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            // Leaves between entries but not after the last one, because the bar is shown only
            // while the tool is on the nail.
            if (k > 0) leaveNails();
            rub(*nail(j), c.entries[k]);
        }
        host->advance(400);  // the fill's 0.3 s tween
        // The first index is the shape's frame minus 2: shape 2 uses row 0 and shape 5 uses row 3.
        EXPECT_EQ(Game1::mArr[0][j], c.counter);
        if (c.fill) {
            ASSERT_TRUE(barShown());
            EXPECT_NEAR(fillX(), *c.fill, 1e-9);
        } else {
            EXPECT_FALSE(barShown());
        }
        EXPECT_EQ(NailClip::ggOf(nail(j).get())->visible(), c.counter == CareRule::DONE);
        leaveNails();
        ++j;
    }
}

TEST_F(NailCare, EnteringANailPlaysTheRubAndPlacesTheBarBesideIt) {
    chooseShape(2);
    takeTool();
    // Drops the sounds of choosing and taking the tool, so the count below covers the rub alone.
    mixer->clearOperations();
    rub(*nail(4), 1);
    EXPECT_EQ(game->aimedNail(), nail(4));
    EXPECT_EQ(plays("play Game1Sound start=1000"), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::MovieClip>(
                    std::dynamic_pointer_cast<engine::MovieClip>(child("tool"))->getChildByName("mov"))
                    ->isPlaying());
    ASSERT_TRUE(barShown());
    // The bar is placed in the screen's own coordinates, so the nail's stage position is converted
    // before the offsets of 50 and -90 are applied.
    engine::Point n = game->globalToLocal(origin(*nail(4)));
    EXPECT_NEAR(child("bar")->x(), n.x + 50, 1e-6);
    EXPECT_NEAR(child("bar")->y(), n.y - 90, 1e-6);
    EXPECT_DOUBLE_EQ(fillX(), CareRule::EMPTY_X);

    leaveNails();
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(game->aimedNail());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::MovieClip>(
                  std::dynamic_pointer_cast<engine::MovieClip>(child("tool"))->getChildByName("mov"))
                  ->currentFrame(),
              1);
}

TEST_F(NailCare, APartlyDoneNailShowsAnEmptyBarUntilTheNextCountedMove) {
    chooseShape(2);
    takeTool();
    // Eight moves make two counts. After leaving and returning, the first move shows an empty bar
    // although those counts are kept; three more moves complete a group of four, the count becomes
    // 3 and the fill jumps to 86.3.
    rub(*nail(1), 8);
    leaveNails();
    rub(*nail(1), 1);
    ASSERT_TRUE(barShown());
    EXPECT_DOUBLE_EQ(fillX(), CareRule::EMPTY_X);
    rub(*nail(1), 3);
    host->advance(400);
    EXPECT_NEAR(fillX(), 86.3, 1e-9);
}

TEST_F(NailCare, ADoneNailIgnoresTheTool) {
    chooseShape(2);
    takeTool();
    mixer->clearOperations();
    finish(6);
    EXPECT_EQ(plays("play GoodSound"), 1);
    EXPECT_TRUE(child("star")->visible());
    host->steps(30);
    EXPECT_FALSE(child("star")->visible()) << "the sparkle runs once and hides";

    mixer->clearOperations();
    // Eight moves would be worth two counts on an unfinished nail; here the nail is not even aimed
    // at, and its count stays at 4.
    rub(*nail(6), 8);
    EXPECT_EQ(plays("play Game1Sound"), 0);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(game->aimedNail());
    EXPECT_EQ(Game1::mArr[0][6], 4);
}

TEST_F(NailCare, MovesWithoutTheToolCountForNothing) {
    chooseShape(2);
    // With the tool in hand, 20 moves would be more than enough to finish the nail.
    rub(*nail(0), 20);
    EXPECT_EQ(Game1::mArr[0][0], 0);
    EXPECT_FALSE(barShown());
}

TEST_F(NailCare, NextAppearsOnlyWhenAllTenNailsAreDone) {
    chooseShape(5);
    takeTool();
    for (int i = 0; i < HandSkin::NAILS; ++i) {
        EXPECT_FALSE(nextShown()) << "before nail " << i;
        // Finishing a nail keeps the tool in hand; it is dropped only once the tenth is done.
        EXPECT_TRUE(game->toolSign);
        finish(i);
    }
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(game->toolSign) << "the finished row drops the tool";
    EXPECT_EQ(child("tool")->x(), Game1::TOOL_PARK_X);
    EXPECT_EQ(child("tool")->y(), Game1::TOOL_PARK_Y);
    for (int c : Game1::mArr[3]) EXPECT_EQ(c, 4);
}

TEST_F(NailCare, SwitchingShapeAndBackKeepsTheDoneMarksOnNewNails) {
    chooseShape(2);
    takeTool();
    finish(0);
    finish(3);
    auto oldNail = nail(0);
    // Marks the old nail with a colour, so the check at the end shows that the new nail starts
    // without one.
    NailClip::machineColorOf(oldNail.get())->gotoAndStop(7);
    chooseShape(4);
    EXPECT_FALSE(game->toolSign) << "any button drops the tool";
    // Progress is kept per shape, so the nails finished under shape 2 leave no marks under shape
    // 4.
    for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_FALSE(NailClip::ggOf(nail(i).get())->visible());
    chooseShape(2);
    // The marks come back from the stored counts, as the nails themselves are new objects.
    for (int i = 0; i < HandSkin::NAILS; ++i)
        EXPECT_EQ(NailClip::ggOf(nail(i).get())->visible(), i == 0 || i == 3) << i;
    EXPECT_NE(nail(0), oldNail);
    EXPECT_EQ(NailClip::machineColorOf(nail(0).get())->currentFrame(), NailClip::NONE_COLOR_FRAME);
    EXPECT_FALSE(nextShown());
}

TEST_F(NailCare, ThePressedShapeButtonOfTheShapeShownOnlyDropsTheTool) {
    chooseShape(2);
    takeTool();
    finish(2);
    auto kept = nail(2);
    chooseShape(2);
    EXPECT_FALSE(game->toolSign);
    // The nails are not rebuilt when the shape stays the same, so the same object must come back.
    EXPECT_EQ(nail(2), kept);
    EXPECT_EQ(nail(2)->currentFrame(), 2);
}

TEST_F(NailCare, LeavingPutsTheNailsBackToTheirOrdinaryViewAndUnbinds) {
    chooseShape(3);
    game->dispose();
    EXPECT_FALSE(game->parent());
    for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_EQ(nail(i)->currentFrame(), 1);
    for (const char* type :
         {engine::MouseEvent::MOUSE_DOWN, engine::MouseEvent::MOUSE_UP, engine::MouseEvent::MOUSE_OVER,
          engine::MouseEvent::MOUSE_OUT, engine::MouseEvent::MOUSE_MOVE})
        EXPECT_FALSE(game->hasEventListener(type)) << type;
    // Set to the care view by hand, so a second dispose that did its work again would show up as
    // frame 1.
    for (int i = 0; i < HandSkin::NAILS; ++i) nail(i)->gotoAndStop(2);
    game->dispose();
    EXPECT_EQ(nail(0)->currentFrame(), 2) << "a second dispose does nothing";
}

TEST_F(NailCare, ReturningWithAShapeChosenShowsNextAndTheToolAtOnce) {
    chooseShape(2);
    takeTool();
    finish(0);
    game->dispose();
    auto again = open<Game1>("code.Game1");
    host->advance(600);
    EXPECT_EQ(HandSkin::getInstanse()->parent(), again->getChildByName("handBox"));
    // One nail of ten is done, yet Next shows: on a return it depends on a shape being chosen, not
    // on the counts.
    EXPECT_TRUE(again->getChildByName("nextBt")->visible()) << "whatever the care progress";
    EXPECT_TRUE(again->getChildByName("tool")->visible());
    for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_EQ(nail(i)->currentFrame(), 1);
    // mArr is static, so the progress outlives the screen that recorded it.
    EXPECT_EQ(Game1::mArr[0][0], 4);
}

TEST_F(NailCare, AScreenThatLeavesTheStageWithItsHostIsDisposed) {
    chooseShape(2);
    auto layer = std::make_shared<engine::Sprite>();
    stage->addChild(layer);
    layer->addChild(game);
    // The screen is not removed directly but goes off the stage along with its parent, and that
    // alone must dispose it.
    stage->removeChild(layer);
    EXPECT_TRUE(game->disposed());
    for (int i = 0; i < HandSkin::NAILS; ++i) EXPECT_EQ(nail(i)->currentFrame(), 1);
    // Disposal is expected at once, but the link to the parent is checked only after the next
    // frame.
    host->step();
    EXPECT_FALSE(game->parent());
}

// Opening and closing: the popup fades by halves once per displayed frame while the pointer is
// over the picker (the grid included), the box shows frame 2 while the popup is visible, and
// the step runs only while the picker is on the stage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayEvents.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "tests/picker/PickerFixture.h"

namespace {

// Drives a picker frame by frame and compares the popup's visibility and opacity and the box's
// frame with expected values. SetUp builds the picker from a bare string table and puts an empty
// holder on the stage; show() adds the picker to it, so each test decides when the picker joins
// the stage. Pointer moves and clicks arrive with the next frame, so a test has to call step()
// before it looks at their effect.
class OpenClose : public ::testing::Test {
protected:
    void SetUp() override {
        picker = pickerOf(loc);
        ASSERT_TRUE(picker);
        holder->setX(24);
        holder->setY(696);
        game.stage().addChild(holder);
    }
    void show() { holder->addChild(picker); }

    struct Look {
        bool visible;
        double alpha;
        int frame;
    };
    // Exact comparison of opacity works because 0, 0.5 and 1 are all exact as doubles.
    void expectLook(const Look& want) {
        EXPECT_EQ(picker->popup()->visible(), want.visible);
        EXPECT_EQ(picker->popup()->alpha(), want.alpha);
        EXPECT_EQ(picker->currentFrame(), want.frame);
    }
    // The picker fully open with the pointer on the box.
    void open() {
        pointer.overBox(*picker);
        // Two frames take the opacity from 0 through 0.5 to 1; the picker must already be on the
        // stage.
        pointer.step(2);
        ASSERT_EQ(picker->popup()->alpha(), 1);
    }
    const LocBtnMc& button(int i) { return *picker->buttons()[i]; }

    // Declared first, so it is constructed before and destroyed after the others: loc needs the
    // picker classes it registers, and pointer keeps a reference to it.
    GameHarness game{pickerOptions(false)};
    LocalizationGAMETITLE loc;
    std::shared_ptr<McComboBox> picker;
    std::shared_ptr<engine::Sprite> holder = std::make_shared<engine::Sprite>();
    PointerDriver pointer{game};
};

}  // namespace

TEST_F(OpenClose, APickerWithoutAParentStaysVisibleAtNoOpacityUntilItsFirstStep) {
    pointer.step(3);
    expectLook({true, 0, 1});
    show();
    expectLook({true, 0, 1});
    pointer.step();
    expectLook({false, 0, 1});
}

TEST_F(OpenClose, ThePopupOpensInTwoFramesAndClosesInTwoHidingOnTheThird) {
    show();
    // This frame hides the popup, so the table below starts from the closed state.
    pointer.step();
    struct Step {
        const char* pointer;  // "box", "away" or "" (stays)
        Look after;
    };
    // At opacity 0 the popup stays visible for one more frame, with the box still on frame 2.
    // Frame 9 is such a moment: the pointer returns in time and frame 10 fades up to 0.5 without
    // the box closing in between.
    const std::vector<Step> steps = {
        {"box", {true, 0.5, 2}}, {"", {true, 1, 2}},      {"", {true, 1, 2}},  {"away", {true, 0.5, 2}},
        {"", {true, 0, 2}},      {"", {false, 0, 1}},     {"", {false, 0, 1}}, {"box", {true, 0.5, 2}},
        {"away", {true, 0, 2}},  {"box", {true, 0.5, 2}}, {"", {true, 1, 2}},  {"away", {true, 0.5, 2}},
        {"", {true, 0, 2}},      {"", {false, 0, 1}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + " (" + steps[i].pointer + ")");
        // Held as a std::string so that == compares the text and not the pointers.
        const std::string where = steps[i].pointer;
        if (where == "box") pointer.overBox(*picker);
        if (where == "away") pointer.away();
        pointer.step();
        expectLook(steps[i].after);
    }
}

TEST_F(OpenClose, MovingAcrossTheGridKeepsThePopupOpenAndHighlightsOneButton) {
    show();
    open();
    // Up from the box into the bottom row, along it, and up the rows of one column.
    for (int i : {0, 1, 3, 5, 4, 6, 26, 25}) {
        SCOPED_TRACE("button " + std::to_string(i));
        pointer.overButton(button(i));
        pointer.step();
        EXPECT_TRUE(picker->wantsOpen());
        expectLook({true, 1, 2});
        // Checks all the buttons, so a highlight left behind on the previous one would show.
        for (int j = 0; j < 27; ++j) EXPECT_EQ(button(j).currentFrame(), j == i ? 2 : 1) << "button " << j;
    }
    pointer.away();
    pointer.step();
    EXPECT_EQ(button(25).currentFrame(), 1);
    expectLook({true, 0.5, 2});
}

TEST_F(OpenClose, AHiddenPopupDoesNotTakeThePointer) {
    show();
    // Needed first: until this step the popup is still visible, only without opacity.
    pointer.step();
    pointer.overButton(button(4));
    pointer.step(3);
    EXPECT_FALSE(picker->wantsOpen());
    expectLook({false, 0, 1});
    EXPECT_EQ(button(4).currentFrame(), 1);
}

TEST_F(OpenClose, AnInvisiblePickerDoesNotStep) {
    show();
    open();
    picker->setVisible(false);
    pointer.away();
    // Four frames with the pointer away would normally close the popup; here the state is frozen,
    // and the fade begins with the first frame after the picker is visible again.
    pointer.step(4);
    expectLook({true, 1, 2});
    picker->setVisible(true);
    pointer.step();
    expectLook({true, 0.5, 2});
}

TEST_F(OpenClose, TheStepStopsOffTheStageAndTheBoxComesBackClosed) {
    show();
    open();
    // Removes the holder, not the picker, so leaving the stage has to reach the picker through its
    // parent.
    game.stage().removeChild(holder);
    EXPECT_FALSE(picker->hasEventListener(engine::DisplayEvents::ENTER_FRAME));
    // Nothing told the picker that the pointer left; it must not come back open.
    expectLook({false, 0, 1});
    EXPECT_FALSE(picker->wantsOpen());
    pointer.step(3);
    expectLook({false, 0, 1});

    game.stage().addChild(holder);
    EXPECT_TRUE(picker->hasEventListener(engine::DisplayEvents::ENTER_FRAME));
    // open() left the pointer over the box, so it is moved off before any frame runs.
    pointer.away();
    pointer.step(2);
    expectLook({false, 0, 1});
    pointer.overBox(*picker);
    pointer.step();
    expectLook({true, 0.5, 2});
}

TEST_F(OpenClose, AChoiceClosesThePopupAtOnce) {
    show();
    open();
    pointer.overButton(button(13));
    pointer.step();
    pointer.clickButton(button(13));
    pointer.step();
    EXPECT_EQ(loc.currentLanguage()->iconLabel, "ja");
    EXPECT_FALSE(picker->wantsOpen());
    expectLook({false, 0, 1});
    // The pointer still rests where the chosen button was; the hidden popup must not reopen under
    // it.
    pointer.step(2);
    expectLook({false, 0, 1});
    EXPECT_EQ(flagOf(*picker)->currentFrameLabel(), "ja");
}

TEST_F(OpenClose, JoiningTheStageReFitsTheButtonNames) {
    auto name = txtOf(*picker->buttons()[8]);
    const double fitted = *name->getTextFormat(0).size;
    engine::TextFormat big;
    big.size = 40;
    name->setTextFormat(big);
    // Size 40 is set while the picker has no parent, and no frame runs afterwards, so joining the
    // stage alone has to restore the fitted size.
    show();
    EXPECT_EQ(*name->getTextFormat(0).size, fitted);
}

/*
 * Runs the chooser panel on a simulated clock and stage to check how it opens, when it takes a tap
 * and what it announces. prepare() starts an opening: the panel slides in for a second, its
 * buttons grow for another, and an intro has to finish before a tap counts. A tap sends FULL_IN
 * with the chosen game, and FULL_OUT follows a second later when the panel has slid away. The
 * fixture records both events with their times, and several tests reopen the panel midway to show
 * that the older opening is dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellPartsFixture.h"
#include "engine/display/MovieClip.h"
#include "src/studio/ChooserButton.h"
#include "src/studio/TranstionEvent.h"
#include "src/studio/UITransitionPage.h"

namespace {

class Chooser : public ShellPartsFixture {
protected:
    struct Seen {
        std::string type;
        std::string label;
        double atMs;
    };

    void SetUp() override {
        ShellPartsFixture::SetUp();
        page = library->createAs<UITransitionPage>(UITransitionPage::LIBRARY_NAME);
        ASSERT_TRUE(page);
        page->setX(640);
        stage()->addChild(page);
        // The recorder is attached before a test adds listeners of its own, and it notes the clock
        // time, so both order and spacing can be checked.
        for (const char* type : {TranstionEvent::FULL_IN, TranstionEvent::FULL_OUT})
            page->addEventListener(type, [this](engine::Event& e) {
                // The cast is unchecked and relies on the panel sending these two types as
                // TranstionEvent objects.
                auto& t = static_cast<TranstionEvent&>(e);
                seen.push_back({t.type(), t.sceneLabel, now()});
            });
        host->step();
    }

    double now() const { return host->clock().nowMs(); }
    std::shared_ptr<engine::MovieClip> ba(int d) const {
        return page->getChildAs<engine::MovieClip>("ba" + std::to_string(d));
    }

    // Presses the middle of button ba<d> (on the stage at 640 ± 250, 386 + 20).
    void tap(int d) { press(d == 1 ? 390 : 890, 406); }

    // Steps until the panel takes a tap; the frames it took, or -1 after 5 s.
    int waitUntilTappable() {
        // The check comes before the step, so a panel that is already tappable gives 0 without
        // moving the clock. At 30 frames a second, 150 frames are the 5 seconds.
        for (int f = 0; f < 150; ++f) {
            if (page->acceptsTap()) return f;
            host->step();
        }
        return -1;
    }

    int count(const char* type) const {
        int n = 0;
        for (const auto& s : seen) n += s.type == type;
        return n;
    }

    std::shared_ptr<UITransitionPage> page;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(Chooser, HasItsButtonsAndTheirBurst) {
    for (int d = 1; d <= 2; ++d) {
        ASSERT_TRUE(std::dynamic_pointer_cast<ChooserButton>(ba(d))) << d;
        EXPECT_GE(ba(d)->totalFrames(), ChooserButton::READY);
        // The burst clip is looked up on the READY frame, so the button has to be sent there
        // before asking for it.
        ba(d)->gotoAndStop(ChooserButton::READY);
        EXPECT_TRUE(ba(d)->getChildAs<engine::MovieClip>("mov")) << d;
    }
}

TEST_F(Chooser, HiddenAndStoppedOnceOnTheStage) {
    EXPECT_FALSE(page->visible());
    EXPECT_FALSE(page->isPlaying());
    EXPECT_EQ(page->currentFrame(), 1);
}

TEST_F(Chooser, OpeningSlidesInThenGrowsTheButtons) {
    page->prepare(2, 1);
    EXPECT_TRUE(page->visible());
    EXPECT_EQ(page->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(page->y(), -598);
    EXPECT_EQ(ba(1)->scaleX(), 0);
    EXPECT_EQ(ba(2)->scaleY(), 0);

    host->advance(1000);
    EXPECT_DOUBLE_EQ(page->y(), 386);
    // The growth waits for the slide to end: after exactly 1000 ms the panel has arrived but the
    // buttons still have no size.
    EXPECT_EQ(ba(1)->scaleX(), 0);
    host->step();
    // Growing shows the end of the intro.
    EXPECT_EQ(ba(1)->currentFrame(), ChooserButton::INTRO_END);
    EXPECT_EQ(ba(2)->currentFrame(), ChooserButton::INTRO_END);

    host->advance(1000);
    EXPECT_DOUBLE_EQ(ba(1)->scaleX(), 1);
    EXPECT_DOUBLE_EQ(ba(2)->scaleY(), 1);
}

TEST_F(Chooser, TapsBeforeTheFirstOverDoNothing) {
    page->prepare(2, 1);
    // The taps fall at 300, 1100 and 1600 ms after opening. The slide fills the first second and
    // the growth the next, so none of them may count.
    for (double waitMs : {300.0, 800.0, 500.0}) {  // sliding in, then growing twice
        host->advance(waitMs);
        ASSERT_FALSE(page->acceptsTap());
        tap(1);
        tap(2);
    }
    EXPECT_TRUE(seen.empty());
    ASSERT_GE(waitUntilTappable(), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Chooser, OneTapSendsFullInWithTheButtonsGameThenFullOutASecondLater) {
    for (int d : {1, 2}) {
        seen.clear();
        page->prepare(2, 1);
        ASSERT_GE(waitUntilTappable(), 0);
        tap(d);
        ASSERT_EQ(seen.size(), 1u) << d;
        EXPECT_EQ(seen[0].type, TranstionEvent::FULL_IN);
        EXPECT_EQ(seen[0].label, "game" + std::to_string(d));
        // 3 - d is the other button: 2 for 1 and 1 for 2. The first tap has to disable both
        // buttons, not just the one that was hit.
        tap(3 - d);  // a second tap finds no handler
        EXPECT_EQ(seen.size(), 1u);

        host->advance(1000);
        ASSERT_EQ(seen.size(), 2u) << d;
        EXPECT_EQ(seen[1].type, TranstionEvent::FULL_OUT);
        EXPECT_EQ(seen[1].label, "");
        // The tolerance of 40 ms is a little more than one frame at 30 frames a second, because
        // the end of the slide is only noticed on a frame.
        EXPECT_NEAR(seen[1].atMs - seen[0].atMs, 1000, 40);
        EXPECT_FALSE(page->visible());
        // The slide-out ends at 386 - 900 = -514, which is not the -598 an opening starts from.
        // prepare() therefore has to set the position itself.
        EXPECT_DOUBLE_EQ(page->y(), 386 - 900);
    }
}

TEST_F(Chooser, ThePressAloneIsTheTap) {
    page->prepare(2, 1);
    ASSERT_GE(waitUntilTappable(), 0);
    // No release is sent, so FULL_IN has to come from the press.
    host->pointerDown(390, 406);
    host->step();
    ASSERT_EQ(count(TranstionEvent::FULL_IN), 1);
}

TEST_F(Chooser, TheFirstOverFromEitherButtonEnablesBoth) {
    // Variant 2 plays only ba2's intro; ba1 is still tappable once ba2 is over.
    page->prepare(2, 2);
    ASSERT_GE(waitUntilTappable(), 0);
    // Button 1 has not reached READY and yet takes the tap below. Tappability belongs to the panel
    // as a whole, not to each button's own frame.
    EXPECT_EQ(ba(1)->currentFrame(), ChooserButton::INTRO_END);
    EXPECT_EQ(ba(2)->currentFrame(), ChooserButton::READY);
    tap(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].label, "game1");
}

TEST_F(Chooser, TheIntroOfFrameOnePlaysFromTheButtonsFirstFrame) {
    page->prepare(1, 1);
    EXPECT_EQ(page->currentFrame(), 1);
    // Two seconds cover the slide and the growth, so the frames counted next belong to the intro
    // alone.
    host->advance(2000);
    int frames = waitUntilTappable();
    ASSERT_GE(frames, 0);
    // An intro played from frame 1 needs about READY frames, with two frames of leeway. A button
    // starting at INTRO_END, as in the other opening, would be ready sooner.
    EXPECT_GE(frames, ChooserButton::READY - 2);
    tap(2);
    EXPECT_EQ(count(TranstionEvent::FULL_IN), 1);
}

TEST_F(Chooser, ASecondOpeningIsTappableAgain) {
    page->prepare(2, 1);
    ASSERT_GE(waitUntilTappable(), 0);
    tap(1);
    // Longer than the one-second slide-out, so the first opening has fully ended before the second
    // begins.
    host->advance(1200);
    ASSERT_FALSE(page->visible());

    page->prepare(2, 1);
    EXPECT_DOUBLE_EQ(page->y(), -598);
    EXPECT_EQ(ba(1)->scaleX(), 0);
    ASSERT_GE(waitUntilTappable(), 0);
    tap(2);
    ASSERT_EQ(count(TranstionEvent::FULL_IN), 2);
    EXPECT_EQ(seen.back().label, "game2");
}

TEST_F(Chooser, ReopeningDuringTheSlideOutLetsOnlyTheNewestOpeningFinish) {
    page->prepare(2, 1);
    ASSERT_GE(waitUntilTappable(), 0);
    tap(1);
    host->advance(500);
    page->prepare(2, 1);
    EXPECT_DOUBLE_EQ(page->y(), -598);

    // The first opening's slide-out would have ended here: it neither dispatches nor hides.
    host->advance(700);
    EXPECT_EQ(count(TranstionEvent::FULL_OUT), 0);
    EXPECT_TRUE(page->visible());

    ASSERT_GE(waitUntilTappable(), 0);
    tap(2);
    ASSERT_EQ(count(TranstionEvent::FULL_IN), 2);
    EXPECT_EQ(seen.back().label, "game2");
    host->advance(1100);
    // Two taps were made but just one FULL_OUT arrives, and it belongs to the second opening.
    EXPECT_EQ(count(TranstionEvent::FULL_OUT), 1);
    EXPECT_FALSE(page->visible());
}

TEST_F(Chooser, ReopeningWhileSlidingInStartsOver) {
    page->prepare(2, 1);
    host->advance(1500);  // growing
    page->prepare(2, 1);
    EXPECT_DOUBLE_EQ(page->y(), -598);
    EXPECT_EQ(ba(1)->scaleX(), 0);
    EXPECT_EQ(ba(2)->scaleX(), 0);
    // The first opening's growth would have finished 500 ms after the reopening. A scale of 0 a
    // full second after it shows that the old animation no longer touches the buttons.
    host->advance(1000);
    EXPECT_FALSE(page->acceptsTap());
    EXPECT_EQ(ba(2)->scaleX(), 0);  // the first opening's growth was dropped
    ASSERT_GE(waitUntilTappable(), 0);
}

TEST_F(Chooser, AFullInListenerThatReopensKeepsThePanelOpen) {
    // prepare() is called from inside the tap's own dispatch. The tap handler must notice the
    // newer opening afterwards and not start its slide-out over it.
    page->addEventListener(TranstionEvent::FULL_IN, [this](engine::Event&) { page->prepare(2, 1); });
    page->prepare(2, 1);
    ASSERT_GE(waitUntilTappable(), 0);
    tap(1);
    // Had the slide-out run, it would have ended after 1000 ms with the panel hidden at -514.
    // Instead the new slide-in has finished at 386.
    host->advance(1500);
    EXPECT_EQ(count(TranstionEvent::FULL_OUT), 0);
    EXPECT_TRUE(page->visible());
    EXPECT_DOUBLE_EQ(page->y(), 386);
}

TEST(TranstionEventTest, ACopyKeepsItsSceneLabel) {
    TranstionEvent event(TranstionEvent::FULL_IN, "game2");
    auto copy = event.clone();
    // clone() hands back a base event, so the cast checks that the copy kept its real type. A copy
    // cut down to the base would give null and lose the label.
    auto* typed = dynamic_cast<TranstionEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type(), "full in");
    EXPECT_EQ(typed->sceneLabel, "game2");
    EXPECT_FALSE(typed->bubbles());
    EXPECT_EQ(TranstionEvent(TranstionEvent::FULL_OUT).sceneLabel, "");
}

/*
 * Checks a tween of a single property that runs beside the tween service and is not managed by it.
 * Each test starts a fade of alpha from 1 to 0 over 0.1 seconds, drives frames, and looks at the
 * value and the finish callback. Several tests concern lifetime: a started shared tween lives
 * until its end, one on the stack stops with its scope, and a dead target ends it without a
 * finish.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/SimpleTween.h"
#include "engine/anim/Tweens.h"

using namespace engine;
using animtest::AnimTest;
using animtest::FakeTarget;

namespace {
class SimpleTweenTest : public AnimTest {
protected:
    std::shared_ptr<FakeTarget> overlay = std::make_shared<FakeTarget>();
};
}  // namespace

TEST_F(SimpleTweenTest, FadesLinearlyAndFinishesOnceAtTheEnd) {
    clock.set(900);
    auto fade = std::make_shared<SimpleTween>(overlay, "alpha", 1, 0, 0.1);
    int finished = 0;
    double alphaAtFinish = -1;
    fade->setOnFinish([&] {
        ++finished;
        alphaAtFinish = (*overlay)["alpha"];
    });
    fade->start();
    EXPECT_EQ((*overlay)["alpha"], 1);
    struct Step {
        double at, alpha;
        int finished;
    };
    // The start is at 900, so 925 is a quarter of the way and gives 1 - 0.25 = 0.75. The frame at
    // 1100 shows that the finish does not repeat.
    for (const Step& s : std::vector<Step>{{925, 0.75, 0}, {950, 0.5, 0}, {1000, 0, 1}, {1100, 0, 1}}) {
        frameAt(s.at);
        EXPECT_DOUBLE_EQ((*overlay)["alpha"], s.alpha) << s.at;
        EXPECT_EQ(finished, s.finished) << s.at;
    }
    EXPECT_EQ(alphaAtFinish, 0);
    EXPECT_FALSE(fade->isPlaying());
}

TEST_F(SimpleTweenTest, StopLeavesTheValueAndNeverFinishes) {
    auto fade = std::make_shared<SimpleTween>(overlay, "alpha", 1, 0, 0.1);
    bool finished = false;
    fade->setOnFinish([&] { finished = true; });
    fade->start();
    frameAt(50);
    fade->stop();
    frameAt(500);
    EXPECT_DOUBLE_EQ((*overlay)["alpha"], 0.5);
    EXPECT_FALSE(finished);
}

TEST_F(SimpleTweenTest, ItIsNotPartOfTheTweenService) {
    auto fade = std::make_shared<SimpleTween>(overlay, "alpha", 1, 0, 0.1);
    fade->start();
    EXPECT_FALSE(Tweens::isTweening(overlay));
    // Neither the kill nor the overwriting tween of x below may disturb the fade, which still
    // reaches 0.
    Tweens::killTweensOf(overlay);
    Tweens::to(overlay, 1, {{"x", 5}});  // overwrite applies only to the service's own tweens
    frameAt(100);
    EXPECT_EQ((*overlay)["alpha"], 0);
}

TEST_F(SimpleTweenTest, AStartedTweenNobodyHoldsRunsToItsEnd) {
    bool finished = false;
    std::weak_ptr<SimpleTween> weak;
    {
        auto fade = std::make_shared<SimpleTween>(overlay, "alpha", 1, 0, 0.1, ease::quadIn);
        fade->setOnFinish([&] { finished = true; });
        fade->start();
        weak = fade;
    }
    frameAt(50);
    // Halfway, quadIn has covered 0.5 * 0.5 = 0.25 of the distance.
    EXPECT_DOUBLE_EQ((*overlay)["alpha"], 1 - 0.25);
    frameAt(100);
    EXPECT_TRUE(finished);
    // One more frame passes before the release is checked, so the tween need not be gone in the
    // frame in which it finishes.
    frameAt(133);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SimpleTweenTest, APlainTweenDestroyedWhileRunningIsForgotten) {
    {
        // It lives on the stack, so nothing can keep it alive; its destructor has to take it out
        // of the frame updates, and alpha stays where the last frame left it.
        SimpleTween fade(overlay, "alpha", 1, 0, 0.1);
        fade.start();
        frameAt(50);
    }
    frameAt(100);
    EXPECT_DOUBLE_EQ((*overlay)["alpha"], 0.5);
}

TEST_F(SimpleTweenTest, ADeadTargetEndsItSilently) {
    auto doomed = std::make_shared<FakeTarget>();
    auto fade = std::make_shared<SimpleTween>(doomed, "alpha", 1, 0, 0.1);
    bool finished = false;
    fade->setOnFinish([&] { finished = true; });
    fade->start();
    // The tween does not own its target, so this destroys it in mid-run.
    doomed.reset();
    frameAt(200);
    EXPECT_FALSE(finished);
    EXPECT_FALSE(fade->isPlaying());
}

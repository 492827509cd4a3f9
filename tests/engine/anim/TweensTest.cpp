/*
 * Checks the tween service, which moves properties, arrays and color matrices over time and calls
 * back on update and completion. Tests create tweens on a fake target, drive frames at chosen
 * times, and compare values with the arithmetic of the ease. Within a frame tweens are processed
 * in creation order, and several expectations rest on that. Overwriting, killing and the death of
 * a target remove tweens without completing them. A tween's target is not kept alive by the
 * service, so the fixture holds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::AnimTest;
using animtest::FakeTarget;

namespace {
class TweensTest : public AnimTest {
protected:
    std::shared_ptr<FakeTarget> target = std::make_shared<FakeTarget>();
    std::vector<std::string> calls;
    // Stores the bare tag, so the expectations compare which callbacks ran and in what order.
    std::function<void()> record(std::string tag) {
        return [this, tag] { calls.push_back(tag); };
    }
};
}  // namespace

TEST_F(TweensTest, ValuesAtGivenTimesFollowTheEaseExactly) {
    struct Case {
        const char* name;
        Ease ease;
        // Written out here and not taken from the ease functions, so the curves are not tested
        // against themselves.
        double (*closedForm)(double);
    };
    const std::vector<Case> cases = {
        {"default (quad out)", nullptr, [](double t) { return 1 - (1 - t) * (1 - t); }},
        {"linear", ease::linear, [](double t) { return t; }},
        {"cubic in", ease::cubicIn, [](double t) { return t * t * t; }},
        {"sine out", ease::sineOut, [](double t) { return std::sin(t * std::numbers::pi / 2); }},
        {"back out", ease::backOut,
         [](double t) {
             const double s = 1.70158, u = t - 1;
             return u * u * ((s + 1) * u + s) + 1;
         }},
        {"back in", ease::backIn,
         [](double t) {
             const double s = 1.70158;
             return t * t * ((s + 1) * t - s);
         }},
        {"bounce out", ease::bounceOut,
         [](double t) {
             // The arcs meet at 1 / 2.75, about 0.364, so progress 0.25 falls in the first and 0.5
             // in the second.
             if (t < 1 / 2.75) return 7.5625 * t * t;
             t -= 1.5 / 2.75;
             return 7.5625 * t * t + 0.75;  // the times used stay within the second arc
         }},
    };
    for (const auto& c : cases) {
        // Runs the fixture's own hooks again, so no tween of the previous case reaches the next
        // one.
        AnimTest::TearDown();
        AnimTest::SetUp();
        auto t = std::make_shared<FakeTarget>();
        t->set("x", 20);
        // Has to come before the tween is created, because the start time is taken from the clock
        // at that point.
        clock.set(1000);
        Tweens::to(t, 2, {{"x", 120}}, {.ease = c.ease});
        for (double p : {0.0, 0.25, 0.5}) {
            // Progress 0.25 lands at 1500, where the linear case gives 20 + 100 * 0.25 = 45.
            frameAt(1000 + p * 2000);
            EXPECT_DOUBLE_EQ((*t)["x"], 20 + 100 * c.closedForm(p)) << c.name << " at " << p;
        }
        frameAt(3000);
        // Compared exactly: the end value is the one given to the tween, with no rounding from the
        // ease.
        EXPECT_EQ((*t)["x"], 120) << c.name;
    }
}

TEST_F(TweensTest, EndValueIsSetExactlyAndOnCompleteRunsOnceAfterIt) {
    target->set("alpha", 1);
    double alphaSeenByComplete = -1;
    int completes = 0;
    Tweens::to(target, 1.5, {{"alpha", 0.1}, {"x", 7.3}}, {.ease = ease::elasticOut, .onComplete = [&] {
                                                               ++completes;
                                                               alphaSeenByComplete = (*target)["alpha"];
                                                           }});
    // Just short of the end at 1500, so completion may not run yet.
    frameAt(1499.9);
    EXPECT_EQ(completes, 0);
    frameAt(1533);  // past the end
    frameAt(2000);
    EXPECT_EQ(completes, 1);
    // The final value has to be written before the callback runs, since code that reacts to
    // completion may read it.
    EXPECT_EQ(alphaSeenByComplete, 0.1);
    EXPECT_EQ((*target)["x"], 7.3);
    EXPECT_FALSE(Tweens::isTweening(target));
}

TEST_F(TweensTest, OnUpdateRunsAfterEachChangeAndBeforeOnComplete) {
    std::vector<double> seen;
    Tweens::to(target, 1, {{"x", 10}}, {.ease = ease::linear, .onComplete = record("complete"), .onUpdate = [&] {
                                            seen.push_back((*target)["x"]);
                                            calls.push_back("update");
                                        }});
    frameAt(500);
    frameAt(1000);
    // The last frame also counts as an update, with the end value already in place.
    EXPECT_EQ(seen, (std::vector<double>{5, 10}));
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update", "complete"}));
}

TEST_F(TweensTest, TweensEndingInTheSameFrameCompleteInCreationOrder) {
    auto other = std::make_shared<FakeTarget>();
    // This one ends at 500 and the other at 300, yet it completes first: creation order decides,
    // not end time.
    Tweens::to(target, 0.5, {{"x", 1}}, {.onComplete = record("first")});
    Tweens::to(other, 0.3, {{"x", 1}}, {.onComplete = record("second")});
    frameAt(600);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweensTest, FromSetsTheGivenValuesAtOnceAndEndsAtTheCurrentOnes) {
    target->set("x", -100);
    target->set("y", -300);
    // The given value is where the tween begins and the present one, -300, is where it ends.
    // Halfway, y is at -600; x is not named and stays put.
    Tweens::from(target, 0.5, {{"y", -900}}, {.ease = ease::linear});
    EXPECT_EQ((*target)["y"], -900);
    frameAt(250);
    EXPECT_DOUBLE_EQ((*target)["y"], -600);
    frameAt(500);
    EXPECT_EQ((*target)["y"], -300);
    EXPECT_EQ((*target)["x"], -100);
}

TEST_F(TweensTest, DelayHoldsTheTweenAndItsStartValueIsReadWhenItStarts) {
    target->set("x", 0);
    Tweens::to(target, 1, {{"x", 100}}, {.ease = ease::linear, .delay = 0.5});
    EXPECT_TRUE(Tweens::isTweening(target));
    frameAt(300);
    EXPECT_EQ((*target)["x"], 0);
    target->set("x", 50);  // moved by someone else during the delay
    // The tween starts in this frame and reads 50 as its start, so halfway at 1000 it is at 75. A
    // start value read at creation would give 50 there.
    frameAt(500);
    EXPECT_EQ((*target)["x"], 50);
    frameAt(1000);
    EXPECT_DOUBLE_EQ((*target)["x"], 75);
    frameAt(1500);
    EXPECT_EQ((*target)["x"], 100);
}

TEST_F(TweensTest, FromWithDelayShowsItsStartValuesDuringTheDelay) {
    target->set("scaleX", 1);
    // The start value is applied at creation and not after the delay, so the target does not flash
    // at full size before it begins to grow.
    Tweens::from(target, 0.5, {{"scaleX", 0}}, {.ease = ease::linear, .delay = 0.5});
    frameAt(250);
    EXPECT_EQ((*target)["scaleX"], 0);
    frameAt(750);
    EXPECT_DOUBLE_EQ((*target)["scaleX"], 0.5);
    frameAt(1000);
    EXPECT_EQ((*target)["scaleX"], 1);
}

TEST_F(TweensTest, OverwriteTakesTheSharedPropertyAndTheOldTweenNeverCompletes) {
    Tweens::to(target, 1, {{"x", 100}, {"y", 100}}, {.ease = ease::linear, .onComplete = record("old")});
    frameAt(500);
    // At this point x is 50. The new tween takes x over and the old one goes on with y alone.
    Tweens::to(target, 1, {{"x", -100}}, {.ease = ease::linear, .onComplete = record("new")});
    frameAt(1000);
    EXPECT_EQ((*target)["y"], 100);  // the other property went on to its end
    // Half of the way from 50 to -100, which is -25.
    EXPECT_DOUBLE_EQ((*target)["x"], 50 + (-150) * 0.5);
    frameAt(1500);
    EXPECT_EQ((*target)["x"], -100);
    frameAt(3000);
    // The old tween brought y to its end but had lost x, and a tween that lost a property does not
    // report completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(TweensTest, OverwriteOfEveryPropertyRemovesTheOldTween) {
    Tweens::to(target, 1.5, {{"alpha", 0}}, {.ease = ease::linear, .onComplete = record("first fade")});
    frameAt(1000);
    target->set("alpha", 1);  // the black mask: back to opaque and fade again
    Tweens::to(target, 1.5, {{"alpha", 0}}, {.ease = ease::linear, .onComplete = record("second fade")});
    // The old tween had no other property, so it is gone as soon as the new one is created,
    // without waiting for a frame.
    EXPECT_EQ(Tweens::instance().activeCount(), 1u);
    frameAt(1750);
    // The second fade began at 1000, so 1750 is its midpoint.
    EXPECT_DOUBLE_EQ((*target)["alpha"], 0.5);
    frameAt(2500);
    EXPECT_EQ(calls, (std::vector<std::string>{"second fade"}));
}

TEST_F(TweensTest, WithoutOverwriteBothTweensRunAndTheLaterWritesLast) {
    Tweens::to(target, 1, {{"x", 100}}, {.ease = ease::linear, .onComplete = record("a")});
    // Both tweens write x in each frame, and the one created later has the final word.
    Tweens::to(target, 1, {{"x", 10}}, {.ease = ease::linear, .onComplete = record("b"), .overwrite = false});
    frameAt(1000);
    EXPECT_EQ((*target)["x"], 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TweensTest, ADelayedTweenOverwritesOnlyWhenItStarts) {
    Tweens::to(target, 1, {{"x", 100}}, {.ease = ease::linear, .onComplete = record("old")});
    Tweens::to(target, 1, {{"x", 0}}, {.ease = ease::linear, .delay = 0.5});
    frameAt(400);
    EXPECT_DOUBLE_EQ((*target)["x"], 40);  // the old one still drives x during the delay
    // In this frame the older tween first brings x to 50, then the delayed one starts from that
    // value and takes x over. Without a frame exactly here the start value would be a different
    // one.
    frameAt(500);
    frameAt(1000);
    EXPECT_DOUBLE_EQ((*target)["x"], 25);  // from 50 at 0.5 s toward 0
    frameAt(2000);
    // The old tween lost its only property, so it is removed and its callback does not run.
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweensTest, KillTweensOfRemovesRunningAndWaitingTweensWithoutCompletion) {
    auto other = std::make_shared<FakeTarget>();
    Tweens::to(target, 1, {{"x", 100}}, {.onComplete = record("x")});
    // Still waiting when the kill comes; left alone, it would have moved y between 2000 and 3000.
    Tweens::to(target, 1, {{"y", 100}}, {.delay = 2, .onComplete = record("y")});
    Tweens::to(other, 1, {{"x", 100}}, {.onComplete = record("other")});
    frameAt(500);
    // Read from the target and not computed, since the exact value under the default ease does not
    // matter here.
    const double xAtKill = (*target)["x"];
    Tweens::killTweensOf(target);
    EXPECT_FALSE(Tweens::isTweening(target));
    EXPECT_TRUE(Tweens::isTweening(other));
    frameAt(5000);
    EXPECT_EQ((*target)["x"], xAtKill);
    EXPECT_EQ((*target)["y"], 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(TweensTest, KillAllAndHandles) {
    auto h = Tweens::to(target, 1, {{"x", 100}}, {.onComplete = record("a")});
    Tweens::to(target, 1, {{"y", 100}}, {.onComplete = record("b")});
    EXPECT_TRUE(h.active());
    // A handle ends its own tween only; the one on y belongs to the same target and goes on.
    h.kill();
    EXPECT_FALSE(h.active());
    EXPECT_TRUE(Tweens::isTweening(target));
    Tweens::killAll();
    frameAt(2000);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweens::instance().activeCount(), 0u);
}

TEST_F(TweensTest, ATweenWhoseTargetDiedIsRemovedSilently) {
    auto doomed = std::make_shared<FakeTarget>();
    Tweens::to(doomed, 1, {{"x", 100}}, {.onComplete = record("complete"), .onUpdate = record("update")});
    // The service does not own the target, so this destroys it before the first frame. The update
    // callback must stay silent too, because it may use the dead object.
    doomed.reset();
    LogCapture log;
    frameAt(500);
    frameAt(1500);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Tweens::instance().activeCount(), 0u);
}

TEST_F(TweensTest, OnCompleteMayChainANewTweenOfTheSameProperty) {
    // The callback adds a tween while the service is in the middle of its update, so the list of
    // tweens has to tolerate growing at that point.
    Tweens::to(target, 1, {{"y", 386}}, {.ease = ease::linear, .onComplete = [&] {
                                             Tweens::to(target, 1, {{"y", -514}}, {.ease = ease::linear});
                                         }});
    frameAt(1000);
    EXPECT_EQ((*target)["y"], 386);
    EXPECT_TRUE(Tweens::isTweening(target));
    frameAt(1500);
    // The second tween runs from 386 to -514, a distance of 900, and is halfway at 1500.
    EXPECT_DOUBLE_EQ((*target)["y"], 386 - 450);
    frameAt(2000);
    EXPECT_EQ((*target)["y"], -514);
}

TEST_F(TweensTest, ATweenKilledFromAnotherTweensCallbackStopsAtOnce) {
    auto other = std::make_shared<FakeTarget>();
    // Created first and so processed first: its completion kills the other tween before that one
    // is updated in this frame. Otherwise x of the other target would already be 50.
    Tweens::to(target, 0.5, {{"x", 1}}, {.onComplete = [&] { Tweens::killTweensOf(other); }});
    Tweens::to(other, 1, {{"x", 100}}, {.ease = ease::linear, .onComplete = record("other")});
    frameAt(500);
    EXPECT_EQ((*other)["x"], 0);  // killed before its turn in the same frame
    frameAt(1000);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweensTest, FramePropertyIsSetToWholeFrames) {
    target->set("frame", 1);
    std::vector<double> frames;
    Tweens::to(target, 1, {{"frame", 100}},
               {.ease = ease::linear, .onUpdate = [&] { frames.push_back((*target)["frame"]); }});
    for (double t : {100.0, 333.0, 1000.0}) frameAt(t);
    // At 100 ms the raw value is 1 + 99 * 0.1 = 10.9, and at 333 ms about 33.97. They are stored
    // as 11 and 34, where cutting off the fraction would give 10 and 33.
    EXPECT_EQ(frames, (std::vector<double>{11, 34, 100}));
}

TEST_F(TweensTest, UnknownPropertyIsLoggedAndTheOthersStillTween) {
    LogCapture log;
    Tweens::to(target, 1, {{"nope", 1}, {"x", 10}}, {.ease = ease::linear});
    // The message is written when the tween is created, before any frame has run.
    EXPECT_TRUE(log.contains("nope"));
    frameAt(1000);
    EXPECT_EQ((*target)["x"], 10);
}

TEST_F(TweensTest, ZeroDurationEndsOnTheNextUpdate) {
    Tweens::to(target, 0, {{"x", 5}}, {.onComplete = record("done")});
    // No time has passed, yet the tween counts as ended, writes its end value and completes.
    frameAt(0);
    EXPECT_EQ((*target)["x"], 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(TweensTest, EndArrayTweenHandsTheCurrentArrayToItsCallback) {
    std::vector<std::vector<double>> seen;
    // The target serves only as the owner here; the values go to the callback and not to its
    // properties.
    Tweens::endArray(target, 1, {0, 10, -4}, {10, 10, 4}, [&](const std::vector<double>& v) { seen.push_back(v); },
                     {.ease = ease::linear, .onComplete = record("done")});
    frameAt(250);
    frameAt(1000);
    ASSERT_EQ(seen.size(), 2u);
    // A quarter of the way: 0 becomes 2.5, 10 stays as it is, and -4 becomes -2.
    EXPECT_EQ(seen[0], (std::vector<double>{2.5, 10, -2}));
    EXPECT_EQ(seen[1], (std::vector<double>{10, 10, 4}));
    EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(Tweens::isTweening(target));
}

TEST_F(TweensTest, EndArrayOfMismatchedLengthsIsRefused) {
    LogCapture log;
    // Entries are paired by index, so lists of two and one cannot be tweened; the returned handle
    // tests as false and nothing is registered.
    EXPECT_FALSE(Tweens::endArray(nullptr, 1, {1, 2}, {1}, [](const std::vector<double>&) {}));
    EXPECT_EQ(Tweens::instance().activeCount(), 0u);
}

TEST_F(TweensTest, ColorMatrixTweenSetsEveryEntryAndEndsOnTheTargetMatrix) {
    const ColorMatrix identity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    ColorMatrix tint{};
    // Gives each entry its own value, with the fifth column raised by 100: entry 4 is 102 and
    // entry 19 is 109.5. An entry that was skipped or mixed up with another would therefore show.
    for (std::size_t i = 0; i < tint.size(); ++i) tint[i] = static_cast<double>(i) * 0.5 + (i % 5 == 4 ? 100 : 0);
    ColorMatrix applied{};
    int applies = 0;
    Tweens::colorMatrix(target, 2, identity, tint,
                        [&](const ColorMatrix& m) {
                            applied = m;
                            ++applies;
                        },
                        {.ease = ease::quadIn});
    frameAt(1000);
    // Halfway in time, quadIn has covered 0.25 of the distance.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_DOUBLE_EQ(applied[i], identity[i] + (tint[i] - identity[i]) * 0.25) << i;
    frameAt(2000);
    EXPECT_EQ(applied, tint);
    // One call for each of the two frames; the final matrix does not come with an extra one.
    EXPECT_EQ(applies, 2);
}

TEST_F(TweensTest, ANewColorMatrixTweenOfTheOwnerReplacesTheOldOneButNotItsPropertyTweens) {
    const ColorMatrix a{};
    ColorMatrix b{};
    b.fill(1);
    Tweens::to(target, 1, {{"x", 10}}, {.onComplete = record("x")});
    Tweens::colorMatrix(target, 1, a, b, [](const ColorMatrix&) {}, {.onComplete = record("old matrix")});
    frameAt(100);
    // Replaces the earlier matrix tween because the owner is the same. The tween of x also belongs
    // to that owner but is of another kind, so it survives and completes.
    Tweens::colorMatrix(target, 1, b, a, [](const ColorMatrix&) {}, {.onComplete = record("new matrix")});
    frameAt(2000);
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "new matrix"}));
}

TEST_F(TweensTest, AnArrayTweenOfADeadOwnerIsDropped) {
    // An owner can be any shared object, even a plain int, since only its lifetime matters.
    auto owner = std::make_shared<int>(0);
    int applies = 0;
    Tweens::endArray(owner, 1, {0}, {1}, [&](const std::vector<double>&) { ++applies; });
    owner.reset();
    frameAt(500);
    EXPECT_EQ(applies, 0);
    EXPECT_EQ(Tweens::instance().activeCount(), 0u);
}

TEST_F(TweensTest, DelayedCallOfTheTweenService) {
    auto holder = std::make_shared<int>(0);
    // Without a holder nothing can cancel the call by dying, so it runs in any case.
    Tweens::delayedCall(0.5, record("plain"));
    Tweens::delayedCall(0.5, record("held"), holder);
    auto dropped = std::make_shared<int>(0);
    Tweens::delayedCall(0.5, record("dropped"), dropped);
    // The holder dies before the call is due, and the call is dropped with it; the two others keep
    // their order of creation.
    dropped.reset();
    frameAt(499);
    EXPECT_TRUE(calls.empty());
    frameAt(500);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "held"}));
}

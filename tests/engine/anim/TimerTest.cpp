/*
 * Checks a repeating timer that ticks on frames, counts its ticks and reports completion after the
 * last one. Listeners write to a shared event list, and the tests compare that list after chosen
 * frames. The timer may be stopped, reset or restarted at any moment, including from its own
 * listener during a late frame that has several ticks due. The last tests cover ownership: the
 * scheduler holds a running shared timer, while a plain one cleans up when destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"

using namespace engine;
using animtest::AnimTest;

namespace {

// Records each event with the frame time and the timer's count at that moment.
class TimerTest : public AnimTest {
protected:
    std::vector<std::string> events;
    // The tick listener keeps a reference to the timer, so the timer must outlive its ticks.
    void watch(Timer& t) {
        t.addEventListener(TimerEvent::TIMER,
                           [this, &t](Event&) { events.push_back("tick" + std::to_string(t.currentCount())); });
        t.addEventListener(TimerEvent::TIMER_COMPLETE, [this](Event&) { events.push_back("complete"); });
    }
    // Frames of 1000/fps ms from the current time up to `untilMs`; returns the
    // time of the frame in which `event` was first seen (or -1).
    double runFrames(double fps, double untilMs, const std::string& event) {
        double seenAt = -1;
        const double start = clock.nowMs();
        for (int n = 1;; ++n) {
            // Computed from the frame number and not by repeated addition, so rounding errors do
            // not build up over hundreds of frames.
            const double t = start + n * 1000.0 / fps;
            if (t > untilMs) break;
            frameAt(t);
            // Looks at the last event only, so the wanted one has to be the final event of its
            // frame, as completion is.
            if (seenAt < 0 && !events.empty() && events.back() == event) seenAt = t;
        }
        return seenAt;
    }
};

}  // namespace

TEST_F(TimerTest, TicksOnTheFrameThatReachesEachDueTimeAndCompletesRightAfterTheLast) {
    Timer timer(100, 3);
    watch(timer);
    timer.start();
    struct Step {
        double at;
        std::vector<std::string> expected;  // all events so far
    };
    // Ticks are due at 100, 200 and 300, and each waits for the first frame at or past that time.
    // The third is not due at 299.7 and comes at 333.0, with completion in the same frame.
    const std::vector<Step> steps = {
        {33.3, {}},
        {66.6, {}},
        {99.9, {}},
        {133.2, {"tick1"}},
        {199.8, {"tick1"}},
        {233.1, {"tick1", "tick2"}},
        {299.7, {"tick1", "tick2"}},
        {333.0, {"tick1", "tick2", "tick3", "complete"}},
        {1000, {"tick1", "tick2", "tick3", "complete"}},
    };
    for (const auto& s : steps) {
        frameAt(s.at);
        EXPECT_EQ(events, s.expected) << "at " << s.at;
    }
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, SeventyTicksOfAHundredMillisecondsCompleteAtSevenSecondsWhateverTheFrameRate) {
    // At 1 frame per second each frame has to deliver ten ticks, and at 60 most frames deliver
    // none. The last tick is due at 7000 in either case, so completion comes less than one frame
    // later.
    for (double fps : {30.0, 24.0, 60.0, 7.0, 1.0}) {
        Scheduler::instance().resetForTests();
        clock.set(0);
        events.clear();
        Timer guard(100, 70);
        // The end handler is registered before the tick handler; the order of events stays tick, complete.
        guard.addEventListener(TimerEvent::TIMER_COMPLETE, [this](Event&) { events.push_back("complete"); });
        guard.addEventListener(TimerEvent::TIMER, [this](Event&) { events.push_back("tick"); });
        guard.start();
        const double completedAt = runFrames(fps, 8000, "complete");
        EXPECT_GE(completedAt, 7000) << fps;
        EXPECT_LT(completedAt, 7000 + 1000.0 / fps) << fps;
        // Seventy ticks and one completion.
        ASSERT_EQ(events.size(), 71u) << fps;
        EXPECT_EQ(events.back(), "complete");
        EXPECT_EQ(guard.currentCount(), 70);
    }
}

TEST_F(TimerTest, ResetStopsAndZeroesAndAStartAfterItWaitsAWholeDelay) {
    Timer timer(100, 0);
    watch(timer);
    timer.start();
    frameAt(250);
    EXPECT_EQ(timer.currentCount(), 2);
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
    frameAt(400);
    EXPECT_EQ(events.size(), 2u);
    // The clock stands at 400, so the first tick is due at 500; nothing remains of the old
    // schedule or of the time waited before the reset.
    timer.start();
    frameAt(499);
    EXPECT_EQ(events.size(), 2u);
    frameAt(500);
    EXPECT_EQ(events.back(), "tick1");
}

TEST_F(TimerTest, StopKeepsTheCountAndStartContinuesIt) {
    Timer timer(100, 3);
    watch(timer);
    timer.start();
    frameAt(100);
    timer.stop();
    frameAt(1000);
    // One tick is already counted, so two remain. They are due at 1100 and 1200 and both arrive in
    // the frame at 1200, followed by completion.
    timer.start();
    frameAt(1200);
    EXPECT_EQ(events, (std::vector<std::string>{"tick1", "tick2", "tick3", "complete"}));
}

TEST_F(TimerTest, StartingARunningTimerChangesNothing) {
    Timer timer(100, 0);
    watch(timer);
    timer.start();
    frameAt(60);
    // Had this restarted the wait, the tick would be due at 160 and the frame at 100 would see
    // none.
    timer.start();
    frameAt(100);
    EXPECT_EQ(events, (std::vector<std::string>{"tick1"}));
}

TEST_F(TimerTest, StoppedOrResetInsideItsListenerItFiresNoMoreEvenInALateFrame) {
    struct Case {
        const char* name;
        int stopAt;
        bool reset;
        std::vector<std::string> expected;
    };
    // The listener stops the timer before it records the count, so a reset shows up as "tick0".
    // Stopping at the fifth and last tick also suppresses the completion event.
    const std::vector<Case> cases = {
        {"stop at tick 2 of 5", 2, false, {"tick1", "tick2"}},
        {"reset at tick 2 of 5", 2, true, {"tick1", "tick0"}},
        {"stop at the last tick: no completion", 5, false, {"tick1", "tick2", "tick3", "tick4", "tick5"}},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so the services, the time and the event list have to be
        // brought back to their starting state for each.
        Scheduler::instance().resetForTests();
        clock.set(0);
        events.clear();
        Timer timer(100, 5);
        timer.addEventListener(TimerEvent::TIMER, [&](Event&) {
            if (timer.currentCount() == c.stopAt) c.reset ? timer.reset() : timer.stop();
            events.push_back("tick" + std::to_string(timer.currentCount()));
        });
        timer.addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { events.push_back("complete"); });
        timer.start();
        frameAt(2000);  // every occurrence is due in this one frame
        frameAt(4000);
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

TEST_F(TimerTest, ChangingTheDelayWhileRunningRestartsTheWait) {
    Timer timer(100, 0);
    watch(timer);
    timer.start();
    frameAt(150);  // tick1
    // The new wait starts now, at 150, and ends at 450. Counting from the last due time of 100
    // would already tick at 400 and fail the check at 449.
    timer.setDelay(300);
    frameAt(449);
    EXPECT_EQ(events.size(), 1u);
    frameAt(450);
    EXPECT_EQ(events.back(), "tick2");
}

TEST_F(TimerTest, ARunningSharedTimerIsKeptAliveByTheSchedulerUntilItEnds) {
    int ticks = 0;
    std::weak_ptr<Timer> weak;
    {
        auto timer = std::make_shared<Timer>(100, 2);
        timer->addEventListener(TimerEvent::TIMER, [&](Event&) { ++ticks; });
        timer->start();
        weak = timer;
    }
    // The local pointer is gone, so whatever keeps the timer alive must come from having started
    // it.
    EXPECT_FALSE(weak.expired());
    frameAt(100);
    frameAt(200);
    EXPECT_EQ(ticks, 2);
    // With its second and last tick done, the timer is no longer held by the scheduler.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, AStoppedSharedTimerIsReleased) {
    auto timer = std::make_shared<Timer>(100, 0);
    std::weak_ptr<Timer> weak = timer;
    timer->start();
    timer->stop();
    // This resets the pointer, not the timer; stop() has already ended the scheduler's hold, so
    // the last owner goes here.
    timer.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimerTest, ADestroyedPlainTimerLeavesNothingScheduled) {
    {
        Timer timer(100, 0);
        timer.start();
        EXPECT_EQ(Scheduler::instance().scheduledCount(), 1u);
    }
    EXPECT_EQ(Scheduler::instance().scheduledCount(), 0u);
    frameAt(1000);  // nothing left to call
}

// A restart inside the last tick cancels the completion that would have followed it. The new run
// begins at the frame time of 150, so its single tick arrives by 250 and that run completes
// normally.
TEST_F(TimerTest, RestartedInsideItsLastTickItRunsAgainFromThere) {
    Timer timer(100, 1);
    int ticks = 0;
    int completes = 0;
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) {
        if (++ticks == 1) {
            timer.reset();
            timer.start();
        }
    });
    timer.addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { ++completes; });
    timer.start();
    frameAt(150);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(timer.running());
    frameAt(250);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completes, 1);
}

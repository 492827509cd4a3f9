/*
 * Checks timeouts, intervals and delayed calls, which share one scheduler and run only when a
 * frame is driven. Callbacks append to a list or bump a counter, and the tests compare that with
 * the frame times they chose. Due times come from the clock at scheduling, whereas a callback sees
 * the time of the frame that runs it. Entries may be cancelled, lose their target or throw, and
 * the remaining ones must still run in time order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Timeouts.h"
#include "engine/core/Log.h"

using namespace engine;
using animtest::AnimTest;

namespace {
class SchedulerTest : public AnimTest {
protected:
    std::vector<std::string> calls;
    // The clock is read when the callback runs, so "t@132" names the frame and not the due time of
    // 100.
    std::function<void()> record(std::string tag) {
        return [this, tag] { calls.push_back(tag + "@" + std::to_string(static_cast<int>(clock.nowMs()))); };
    }
};
}  // namespace

TEST_F(SchedulerTest, TimeoutFiresOnceOnTheFirstFrameAtOrAfterItsTime) {
    setTimeout(record("t"), 100);
    for (double t : {33.0, 66.0, 99.0}) frameAt(t);
    EXPECT_TRUE(calls.empty());
    frameAt(132);
    frameAt(500);
    EXPECT_EQ(calls, (std::vector<std::string>{"t@132"}));
    EXPECT_EQ(Scheduler::instance().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, ClearedTimeoutNeverFires) {
    const auto id = setTimeout(record("t"), 100);
    frameAt(50);
    clearTimeout(id);
    clearTimeout(id);  // twice is harmless
    frameAt(200);
    EXPECT_TRUE(calls.empty());
}

// The next due time is counted from the previous due time, not from the frame that served it.
// After the frame at 130 the second call is still due at 200, so 450 serves 200, 300 and 400, and
// 520 serves 500.
TEST_F(SchedulerTest, IntervalKeepsItsOwnScheduleAndCatchesUpOnALateFrame) {
    std::vector<double> seenAt;
    int n = 0;
    setInterval(
        [&] {
            seenAt.push_back(clock.nowMs());
            ++n;
        },
        100);
    frameAt(130);  // 1
    frameAt(450);  // 2, 3, 4 all at once
    frameAt(520);  // 5
    EXPECT_EQ(n, 5);
    EXPECT_EQ(seenAt, (std::vector<double>{130, 450, 450, 450, 520}));
}

TEST_F(SchedulerTest, IntervalClearedInsideItsOwnCallbackStops) {
    int n = 0;
    TimeoutId id = 0;
    // The callback captures id by reference, since its value is known only after setInterval
    // returns.
    id = setInterval(
        [&] {
            if (++n == 2) clearInterval(id);
        },
        100);
    // Ten occurrences are due by now, but clearing at the second must stop the catch-up within
    // this same frame.
    frameAt(1000);
    frameAt(2000);
    EXPECT_EQ(n, 2);
}

TEST_F(SchedulerTest, LateFrameRunsEveryEntryInTimeOrder) {
    setInterval(record("i"), 100);
    setTimeout(record("a"), 250);
    setTimeout(record("b"), 200);  // same time as the interval's second: the interval was scheduled first
    frameAt(300);
    // All ran in the one frame; the order is what matters.
    std::vector<std::string> tags;
    for (auto& c : calls) tags.push_back(c.substr(0, 1));
    EXPECT_EQ(tags, (std::vector<std::string>{"i", "i", "b", "a", "i"}));
}

TEST_F(SchedulerTest, CallsScheduledDuringAFrameWaitForTheNextOne) {
    int inner = 0;
    // The inner call is due at 100, the time of the running frame, and still has to wait.
    // Otherwise a zero-delay callback that reschedules itself could keep one frame running
    // forever.
    setTimeout([&] { setTimeout([&] { ++inner; }, 0); }, 10);
    frameAt(100);
    EXPECT_EQ(inner, 0);
    frameAt(101);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, DelayedCallRunsAfterItsSecondsAndCanBeCancelled) {
    auto keep = delayedCall(0.9, record("kept"));
    auto gone = delayedCall(0.9, record("gone"));
    EXPECT_TRUE(gone.pending());
    gone.cancel();
    EXPECT_FALSE(gone.pending());
    frameAt(899);
    EXPECT_TRUE(calls.empty());
    frameAt(900);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept@900"}));
    EXPECT_FALSE(keep.pending());
    keep.cancel();  // after it ran: nothing
}

TEST_F(SchedulerTest, DelayedCallWithADeadTargetIsDroppedSilently) {
    auto alive = std::make_shared<int>(1);
    auto dying = std::make_shared<int>(2);
    // The third argument ties the call to an object without keeping it alive, so dying.reset()
    // below really ends its target.
    delayedCall(0.1, record("alive"), alive);
    delayedCall(0.1, record("dying"), dying);
    dying.reset();
    LogCapture log;
    frameAt(100);
    EXPECT_EQ(calls, (std::vector<std::string>{"alive@100"}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Scheduler::instance().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, DelayedCallOnAnAlreadyDeadTargetSchedulesNothing) {
    std::weak_ptr<int> dead;
    {
        auto p = std::make_shared<int>(0);
        dead = p;
    }
    // The returned handle tests as false when nothing was scheduled.
    EXPECT_FALSE(delayedCall(0.1, record("x"), dead));
    EXPECT_EQ(Scheduler::instance().scheduledCount(), 0u);
}

TEST_F(SchedulerTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    // Both entries are due at 10 and the throwing one was scheduled first, so the second runs only
    // if the exception is contained.
    setTimeout([] { throw std::runtime_error("boom"); }, 10);
    setTimeout(record("after"), 10);
    LogCapture log;
    frameAt(10);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(calls, (std::vector<std::string>{"after@10"}));
}

TEST_F(SchedulerTest, TimesAreRelativeToTheClockAtScheduling) {
    // With the clock at 5000 the call is due at 5100; an absolute reading of 100 would fire it at
    // 5099.
    clock.set(5000);
    setTimeout(record("t"), 100);
    frameAt(5099);
    EXPECT_TRUE(calls.empty());
    frameAt(5100);
    EXPECT_EQ(calls.size(), 1u);
}

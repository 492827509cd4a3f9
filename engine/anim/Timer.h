#pragma once
// A repeating timer on the app clock, dispatching TimerEvent::TIMER on each tick
// and TimerEvent::TIMER_COMPLETE right after the last one.
//
// Ticks are due at start + k × delay (no drift); a late frame delivers every
// tick that has come due. While running, a timer made with make_shared is kept
// alive by the scheduler, so a started timer nobody holds still ticks to its
// end (or forever) — stop it to release it. A timer not owned by a shared_ptr
// is simply cancelled when destroyed.

#include <cstdint>

#include "engine/anim/Scheduler.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

class Timer : public EventDispatcher {
public:
    // repeatCount 0 ticks forever; a delay below 1 ms ticks every millisecond.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    // Starting a running timer does nothing; starting a stopped one waits a
    // whole delay from now and keeps currentCount.
    void start();
    void stop();
    // Stops and zeroes currentCount.
    void reset();

    bool running() const;
    int currentCount() const { return currentCount_; }

    double delay() const { return delayMs_; }
    // While running, the current wait starts again with the new delay.
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    // Takes effect at the next tick (a count already reached completes there).
    void setRepeatCount(int count) { repeatCount_ = count; }

private:
    void schedule();
    void tick();

    double delayMs_;
    int repeatCount_;
    int currentCount_ = 0;
    Scheduler::Id id_ = 0;
    std::uint64_t generation_ = 0;  // bumped by every start and stop
};

}  // namespace engine

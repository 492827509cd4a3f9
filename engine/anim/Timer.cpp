#include "engine/anim/Timer.h"

#include <memory>

#include "engine/anim/TimerEvent.h"

namespace engine {

Timer::Timer(double delayMs, int repeatCount) : delayMs_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    if (Scheduler::alive()) Scheduler::instance().cancel(id_);
}

bool Timer::running() const { return id_ != 0 && Scheduler::instance().isScheduled(id_); }

void Timer::start() {
    if (running()) return;
    schedule();
}

void Timer::schedule() {
    auto self = std::static_pointer_cast<Timer>(weak_from_this().lock());
    // The callback holds the timer itself when it can: that is what keeps a running timer alive.
    std::function<void()> fn;
    if (self)
        fn = [self] { self->tick(); };
    else
        fn = [this] { tick(); };
    const double period = delayMs_ < 1 ? 1 : delayMs_;
    ++generation_;
    id_ = Scheduler::instance().schedule(period, period, std::move(fn));
}

void Timer::stop() {
    const auto id = id_;
    id_ = 0;
    ++generation_;
    Scheduler::instance().cancel(id);
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

void Timer::setDelay(double ms) {
    delayMs_ = ms;
    if (running()) {
        stop();
        schedule();
    }
}

void Timer::tick() {
    ++currentCount_;
    const bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (last) stop();
    const auto generation = generation_;
    dispatchEvent(TimerEvent(TimerEvent::TIMER));
    // A listener that stopped, reset or restarted the timer has taken over: no completion.
    if (last && generation_ == generation) dispatchEvent(TimerEvent(TimerEvent::TIMER_COMPLETE));
}

}  // namespace engine

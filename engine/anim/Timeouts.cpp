/*
 * Thin wrappers that turn the game's timeouts, intervals and delayed calls into scheduler entries.
 */
#include "engine/anim/Timeouts.h"

namespace engine {

TimeoutId setTimeout(std::function<void()> fn, double ms) {
    return Scheduler::instance().schedule(ms, 0, std::move(fn));
}
void clearTimeout(TimeoutId id) { Scheduler::instance().cancel(id); }

TimeoutId setInterval(std::function<void()> fn, double ms) {
    // A zero period would mean "once" to the scheduler; intervals repeat at least every millisecond.
    const double period = ms < 1 ? 1 : ms;
    // The period is also the first delay, so nothing fires immediately.
    return Scheduler::instance().schedule(period, period, std::move(fn));
}
void clearInterval(TimeoutId id) { Scheduler::instance().cancel(id); }

DelayedCall delayedCall(double seconds, std::function<void()> fn) {
    return DelayedCall(Scheduler::instance().schedule(seconds * 1000, 0, std::move(fn)));
}
DelayedCall delayedCall(double seconds, std::function<void()> fn, std::weak_ptr<const void> target) {
    // Seconds become milliseconds, 0.5 giving 500. With a dead target the id is 0 and the handle
    // tests false.
    return DelayedCall(Scheduler::instance().schedule(seconds * 1000, 0, std::move(fn), std::move(target)));
}

}  // namespace engine

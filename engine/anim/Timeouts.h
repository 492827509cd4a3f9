#pragma once
// The game's one-shot and repeating calls on the app clock. All run from
// Scheduler::runDue, never inside the call that made them.

#include <functional>
#include <memory>

#include "engine/anim/DelayedCall.h"
#include "engine/anim/Scheduler.h"

namespace engine {

using TimeoutId = Scheduler::Id;

TimeoutId setTimeout(std::function<void()> fn, double ms);
void clearTimeout(TimeoutId id);
TimeoutId setInterval(std::function<void()> fn, double ms);
void clearInterval(TimeoutId id);

// fn after `seconds`; with a target, the call is dropped once the target has died.
DelayedCall delayedCall(double seconds, std::function<void()> fn);
DelayedCall delayedCall(double seconds, std::function<void()> fn, std::weak_ptr<const void> target);

}  // namespace engine

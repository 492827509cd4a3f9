#pragma once
// Handle of a one-shot delayed call; cancelling after it ran does nothing.

#include "engine/anim/Scheduler.h"

namespace engine {

class DelayedCall {
public:
    DelayedCall() = default;
    explicit DelayedCall(Scheduler::Id id) : id_(id) {}

    void cancel() const { Scheduler::instance().cancel(id_); }
    bool pending() const { return id_ != 0 && Scheduler::instance().isScheduled(id_); }
    Scheduler::Id id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    Scheduler::Id id_ = 0;
};

}  // namespace engine

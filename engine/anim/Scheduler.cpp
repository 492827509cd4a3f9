/*
 * Runs callbacks at their due time on the app clock. Each entry lives in a map under its id, while
 * a heap holds small nodes ordered by due time. Cancelling touches only the map; runDue later
 * drops nodes whose id is gone. A repeating entry gets a new node after each run.
 */
#include "engine/anim/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Limits catching up: after a 50 ms gap an entry fires about 50 times at most.
constexpr double kMinPeriodMs = 1;
bool destroyed = false;
}  // namespace

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

// Entries can own timers whose destructors call back into the scheduler.
Scheduler::~Scheduler() {
    resetForTests();
    // Set after the reset, so destructors triggered by it still see a live scheduler.
    destroyed = true;
}

bool Scheduler::alive() { return !destroyed; }

void Scheduler::runDue() { runDue(appClock().nowMs()); }

Scheduler::Id Scheduler::schedule(double delayMs, double periodMs, std::function<void()> fn) {
    return add(delayMs, periodMs, std::move(fn), {}, false);
}

Scheduler::Id Scheduler::schedule(double delayMs, double periodMs, std::function<void()> fn,
                                  std::weak_ptr<const void> target) {
    // An empty weak_ptr also counts as expired. The returned 0 is never a real id.
    if (target.expired()) return 0;
    return add(delayMs, periodMs, std::move(fn), std::move(target), true);
}

Scheduler::Id Scheduler::add(double delayMs, double periodMs, std::function<void()> fn,
                             std::weak_ptr<const void> target, bool hasTarget) {
    if (!fn) return 0;
    auto e = std::make_shared<Entry>();
    e->periodMs = periodMs > 0 ? std::max(periodMs, kMinPeriodMs) : 0;
    e->firstDueMs = appClock().nowMs() + std::max(delayMs, 0.0);
    e->order = nextOrder_++;
    e->fn = std::move(fn);
    e->target = std::move(target);
    e->hasTarget = hasTarget;
    const Id id = nextId_++;
    const Node node{e->dueMs(), e->order, id};
    entries_.emplace(id, std::move(e));
    push(node);
    return id;
}

void Scheduler::push(const Node& node) {
    heap_.push_back(node);
    // The inverted comparison puts the earliest node at the front instead of the latest.
    std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::cancel(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // Released after the erase: its callback may own objects whose destructors cancel again.
    auto entry = std::move(it->second);
    entries_.erase(it);
}

bool Scheduler::isScheduled(Id id) const { return entries_.count(id) != 0; }

void Scheduler::runDue(double nowMs) {
    // A callback that calls runDue returns here at once.
    if (running_) return;
    running_ = true;
    const std::uint64_t firstNew = nextOrder_;
    while (!heap_.empty() && heap_.front().dueMs <= nowMs) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const Node node = heap_.back();
        heap_.pop_back();
        auto it = entries_.find(node.id);
        if (it == entries_.end()) continue;  // cancelled
        if (node.order >= firstNew) {
            // Set aside until the loop ends; pushed back now, it would come up again forever.
            deferred_.push_back(node);
            continue;
        }
        std::shared_ptr<Entry> entry = it->second;
        if (entry->hasTarget && entry->target.expired()) {
            cancel(node.id);
            continue;
        }
        if (entry->periodMs <= 0) entries_.erase(it);  // a one-shot is done before it runs
        try {
            // Errors are caught so that the remaining entries still run and running_ is cleared
            // below.
            entry->fn();
        } catch (const std::exception& ex) {
            Log::line(std::string("Error in a timed call: ") + ex.what());
        } catch (...) {
            Log::line("Error in a timed call");
        }
        // The lookup fails if the callback cancelled its own entry. Otherwise the next node may be
        // due already: start 100 and period 50 fire twice at time 160.
        if (entry->periodMs > 0 && entries_.count(node.id)) {
            ++entry->occurrence;
            push(Node{entry->dueMs(), entry->order, node.id});
        }
    }
    for (const Node& n : deferred_) push(n);
    deferred_.clear();
    running_ = false;
}

void Scheduler::resetForTests() {
    // Moved out first: destroying callbacks can run destructors that call cancel().
    auto old = std::move(entries_);
    entries_.clear();
    heap_.clear();
    deferred_.clear();
    running_ = false;
    old.clear();
}

}  // namespace engine

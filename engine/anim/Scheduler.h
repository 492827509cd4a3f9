#pragma once
// Everything that waits on the app clock: timers, timeouts, intervals and
// delayed calls.
//
// Tick contract: the host calls, once per frame and in this order,
//   Scheduler::instance().runDue();   // due timers and delayed calls
//   ... input, enter-frame listeners ...
//   Tweens::instance().update();      // every tween at the clock's time
//   ... timelines, render ...
//
// Occurrences are due at start + k × period, computed from the scheduled time,
// so a repeating entry never drifts. A late tick fires every occurrence that
// has come due, all entries together in time order (equal times: the earlier
// scheduled first). Entries scheduled while runDue runs wait for the next call,
// so a callback that schedules again at once cannot spin the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Id = std::uint64_t;  // never 0; never reused within a run

    static Scheduler& instance();
    ~Scheduler();
    // False once the scheduler has been destroyed at exit, for destructors of
    // objects that outlive it.
    static bool alive();

    // Runs what is due at appClock() time (or at nowMs).
    void runDue();
    void runDue(double nowMs);

    // Calls fn after delayMs, and every periodMs after that when periodMs > 0
    // (a period below 1 ms counts as 1 ms). Returns the id to cancel it with.
    Id schedule(double delayMs, double periodMs, std::function<void()> fn);
    // As above, bound to a target: once the target has died the entry is
    // dropped without calling fn. An already-dead target schedules nothing.
    Id schedule(double delayMs, double periodMs, std::function<void()> fn, std::weak_ptr<const void> target);

    // Safe at any time, also from inside the entry's own callback; unknown ids are ignored.
    void cancel(Id id);
    bool isScheduled(Id id) const;
    std::size_t scheduledCount() const { return entries_.size(); }

    // Drops every entry (without calling anything), for tests and a fresh host.
    void resetForTests();

private:
    struct Entry {
        double firstDueMs;
        double periodMs;               // 0: once
        std::uint64_t occurrence = 0;  // how many have fired
        std::uint64_t order;
        std::function<void()> fn;
        std::weak_ptr<const void> target;
        bool hasTarget = false;
        double dueMs() const { return firstDueMs + periodMs * static_cast<double>(occurrence); }
    };
    struct Node {
        double dueMs;
        std::uint64_t order;
        Id id;
    };
    static bool later(const Node& a, const Node& b) {
        return a.dueMs != b.dueMs ? a.dueMs > b.dueMs : a.order > b.order;
    }

    Id add(double delayMs, double periodMs, std::function<void()> fn, std::weak_ptr<const void> target, bool hasTarget);
    void push(const Node& node);

    // Entries are shared so one stays alive while its callback runs, even when
    // that callback cancels it. The heap may hold stale nodes of cancelled ids;
    // they are skipped when they come up.
    std::unordered_map<Id, std::shared_ptr<Entry>> entries_;
    std::vector<Node> heap_;
    std::vector<Node> deferred_;
    Id nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    bool running_ = false;
};

}  // namespace engine

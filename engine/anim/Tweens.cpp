/*
 * Drives values over time from two lists, one of tween records and one of simple tweens. Creating
 * a tween appends a heap-allocated record and, without a positive delay, begins it at once: it
 * reads its start values and takes shared properties from older tweens. A delayed one begins in
 * the first update at or after its start time. An update pass steps the records, then the simple
 * tweens, and frees what ended only afterwards. Killing merely marks a record, because callbacks
 * may add or kill tweens mid-pass. Nothing here locks, so calls must stay on one thread.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/SimpleTween.h"
#include "engine/anim/Timeouts.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kEndArray = "endArray";
constexpr const char* kColorMatrix = "colorMatrix";

// Compares control blocks rather than addresses, so it works on expired pointers and across
// pointer types. Two empty pointers count as equal, which is why callers test hasOwner first.
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// An exception must not escape into update(): updating_ would stay true and every later pass would
// return at once.
void call(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::line(std::string("Error in a tween callback: ") + ex.what());
    } catch (...) {
        Log::line("Error in a tween callback");
    }
}

// Halves round up: 2.5 gives 3 and -2.5 gives -2.
double frameValue(const std::string& name, double v) { return name == "frame" ? std::floor(v + 0.5) : v; }
}  // namespace

// Ids start at 1 and are not reused, so an empty or stale handle matches nothing.
void TweenHandle::kill() const { Tweens::instance().kill(id_); }
bool TweenHandle::active() const { return Tweens::instance().isActive(id_); }

Tweens& Tweens::instance() {
    static Tweens t;
    return t;
}

Tweens::~Tweens() { resetForTests(); }

// The returned reference survives growth of tweens_, since the vector holds pointers. Filling in
// the ease here lets step() call it without a null check.
Tweens::Tween& Tweens::add(std::unique_ptr<Tween> t) {
    t->id = nextId_++;
    if (!t->ease) t->ease = defaultEase;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

TweenHandle Tweens::to(const std::shared_ptr<PropertyTarget>& target, double durationSeconds, TweenValues values,
                       TweenOptions options) {
    if (!target) return {};
    auto& self = instance();
    auto t = std::make_unique<Tween>();
    t->target = target;
    t->owner = target;
    t->hasOwner = true;
    t->props.reserve(values.size());
    // The start of 0 is a placeholder; begin() reads the real one, so a delayed tween starts from
    // the values current when its delay ends.
    for (auto& [name, value] : values) t->props.push_back(Prop{std::move(name), 0, value});
    // With the clock at 1000 and a delay of 0.5, the tween starts at 1500. A negative delay puts
    // the start in the past, so the first update already shows a later point of the ease.
    t->startMs = appClock().nowMs() + options.delay * 1000;
    t->durationMs = durationSeconds * 1000;
    t->ease = options.ease;
    t->onComplete = std::move(options.onComplete);
    t->onUpdate = std::move(options.onUpdate);
    t->overwrite = options.overwrite;
    Tween& added = self.add(std::move(t));
    // Without a delay the tween starts now: it takes its start values and its
    // properties at once, so a tween made right after sees them as taken.
    if (options.delay <= 0) self.begin(added, target.get());
    return TweenHandle(added.id);
}

TweenHandle Tweens::from(const std::shared_ptr<PropertyTarget>& target, double durationSeconds, TweenValues values,
                         TweenOptions options) {
    if (!target) return {};
    auto& self = instance();
    auto t = std::make_unique<Tween>();
    t->target = target;
    t->owner = target;
    t->hasOwner = true;
    t->fromValues = true;
    // All current values are read before any start value is set, so setting one property cannot
    // alter the end recorded for another.
    for (auto& [name, value] : values) {
        double current = 0;
        if (!target->getProperty(name, current)) {
            Log::line("[Tweens] no property " + name);
            continue;
        }
        t->props.push_back(Prop{std::move(name), value, current});
    }
    // The start values show at once, also during the delay.
    for (const auto& p : t->props) target->setProperty(p.name, frameValue(p.name, p.start));
    t->startMs = appClock().nowMs() + options.delay * 1000;
    t->durationMs = durationSeconds * 1000;
    t->ease = options.ease;
    t->onComplete = std::move(options.onComplete);
    t->onUpdate = std::move(options.onUpdate);
    t->overwrite = options.overwrite;
    Tween& added = self.add(std::move(t));
    if (options.delay <= 0) self.begin(added, target.get());
    return TweenHandle(added.id);
}

TweenHandle Tweens::endArray(const std::shared_ptr<const void>& owner, double durationSeconds,
                             std::vector<double> start, std::vector<double> end, ArraySetter onValues,
                             TweenOptions options) {
    return instance().addArray(kEndArray, owner, durationSeconds, std::move(start), std::move(end), std::move(onValues),
                               std::move(options));
}

TweenHandle Tweens::addArray(const char* channel, const std::shared_ptr<const void>& owner, double durationSeconds,
                             std::vector<double> start, std::vector<double> end, ArraySetter onValues,
                             TweenOptions options) {
    // render() indexes all three arrays by one length, so unequal arrays are refused with an empty
    // handle.
    if (start.size() != end.size()) {
        Log::line("[Tweens] end array of another length");
        return {};
    }
    auto t = std::make_unique<Tween>();
    // Without an owner the tween neither overwrites nor is overwritten, and killTweensOf cannot
    // find it; its handle and killAll still can.
    if (owner) {
        t->owner = owner;
        t->hasOwner = true;
    }
    t->channel = channel;
    // Copied before `start` is moved from. This buffer is then reused for each update.
    t->arrNow = start;
    t->arrStart = std::move(start);
    t->arrEnd = std::move(end);
    t->arrSet = std::move(onValues);
    t->startMs = appClock().nowMs() + options.delay * 1000;
    t->durationMs = durationSeconds * 1000;
    t->ease = options.ease;
    t->onComplete = std::move(options.onComplete);
    t->onUpdate = std::move(options.onUpdate);
    t->overwrite = options.overwrite;
    Tween& added = add(std::move(t));
    if (options.delay <= 0) begin(added, nullptr);
    return TweenHandle(added.id);
}

TweenHandle Tweens::colorMatrix(const std::shared_ptr<const void>& owner, double durationSeconds,
                                const ColorMatrix& start, const ColorMatrix& end, MatrixSetter apply,
                                TweenOptions options) {
    // The setter keeps its own matrix so each update hands over a fixed-size array without allocating.
    auto matrix = std::make_shared<ColorMatrix>(start);
    ArraySetter onValues = [matrix, apply = std::move(apply)](const std::vector<double>& v) {
        std::copy(v.begin(), v.end(), matrix->begin());
        if (apply) apply(*matrix);
    };
    // Its own channel: it overwrites only colour-matrix tweens of the owner, not other end-array tweens.
    return instance().addArray(kColorMatrix, owner, durationSeconds, std::vector<double>(start.begin(), start.end()),
                               std::vector<double>(end.begin(), end.end()), std::move(onValues), std::move(options));
}

DelayedCall Tweens::delayedCall(double seconds, std::function<void()> fn) {
    // The engine:: qualifier is needed: the plain name would find this member and recurse.
    return engine::delayedCall(seconds, std::move(fn));
}
DelayedCall Tweens::delayedCall(double seconds, std::function<void()> fn, std::weak_ptr<const void> target) {
    return engine::delayedCall(seconds, std::move(fn), std::move(target));
}

void Tweens::begin(Tween& t, PropertyTarget* target) {
    t.started = true;
    if (target && !t.fromValues) {
        // Compacts in place: for x, unknown, y the third entry moves into the second slot and the
        // tail is erased. A tween left with no properties still runs its duration and its
        // callbacks.
        auto keep = t.props.begin();
        for (auto& p : t.props) {
            if (!target->getProperty(p.name, p.start)) {
                Log::line("[Tweens] no property " + p.name);
                continue;
            }
            if (&*keep != &p) *keep = std::move(p);
            ++keep;
        }
        t.props.erase(keep, t.props.end());
    }
    if (target)
        for (const Prop& p : t.props) target->tweenHeading(p.name, p.end);
    if (!t.overwrite || !t.hasOwner) return;
    for (auto& other : tweens_) {
        Tween& o = *other;
        // Tweens still waiting out a delay keep their properties; they do their own overwriting
        // when they begin.
        if (&o == &t || o.killed || !o.started || !o.hasOwner || !sameOwner(o.owner, t.owner)) continue;
        if (t.channel) {
            if (o.channel && std::string_view(o.channel) == t.channel) killMarked(o);
            continue;
        }
        if (o.channel) continue;
        // If the old tween drives x and y and the new one x, the old keeps moving y and keeps its
        // onUpdate.
        const auto taken = std::erase_if(o.props, [&t](const Prop& op) {
            return std::any_of(t.props.begin(), t.props.end(), [&op](const Prop& p) { return p.name == op.name; });
        });
        if (taken == 0) continue;
        // The old tween no longer ends what it started: its completion goes with the taken property.
        o.onComplete = nullptr;
        if (o.props.empty()) killMarked(o);
    }
}

void Tweens::render(Tween& t, PropertyTarget* target, double eased, bool atEnd) {
    if (t.channel) {
        // End values are copied rather than computed, as an ease need not return exactly 1 and the
        // arithmetic can round. Midway, 10 to 20 at an eased 0.25 gives 12.5.
        for (std::size_t i = 0; i < t.arrNow.size(); ++i)
            t.arrNow[i] = atEnd ? t.arrEnd[i] : t.arrStart[i] + (t.arrEnd[i] - t.arrStart[i]) * eased;
        if (t.arrSet) {
            try {
                t.arrSet(t.arrNow);
            } catch (const std::exception& ex) {
                Log::line(std::string("Error in a tween callback: ") + ex.what());
            }
        }
        return;
    }
    for (const auto& p : t.props) {
        const double v = atEnd ? p.end : p.start + (p.end - p.start) * eased;
        target->setProperty(p.name, frameValue(p.name, v));
    }
}

void Tweens::step(Tween& t, double nowMs) {
    std::shared_ptr<PropertyTarget> target;
    if (!t.channel) {
        // The lock holds the target for the whole step, so a callback dropping the last other
        // reference cannot destroy it midway. A dead target also ends a tween that is still
        // waiting.
        target = t.target.lock();
        if (!target) return killMarked(t);
    } else if (t.hasOwner && t.owner.expired()) {
        return killMarked(t);
    }
    if (nowMs < t.startMs) return;
    if (!t.started) begin(t, target.get());
    const double elapsed = nowMs - t.startMs;
    // A duration of zero or less ends on the first update and avoids the division. With start
    // 1000, duration 500 and now 1125, the ease gets 0.25.
    const bool atEnd = t.durationMs <= 0 || elapsed >= t.durationMs;
    render(t, target.get(), atEnd ? 1 : t.ease(elapsed / t.durationMs), atEnd);
    // begin() skips killed tweens, so a tween started from onComplete on the same target cannot
    // clear the very function that is running.
    if (atEnd) killMarked(t);  // before the callbacks, so they see it as finished
    // Callbacks may add or kill tweens; `t` stays valid because tweens are freed only by sweep().
    call(t.onUpdate);
    if (atEnd) call(t.onComplete);
}

// Only marks, so it can be called while tweens_ is being walked. The queries skip marked tweens
// until sweep() frees them.
void Tweens::killMarked(Tween& t) {
    t.killed = true;
    dirty_ = true;
}

void Tweens::sweep() {
    if (updating_ || !dirty_) return;
    // Cleared before anything is destroyed, so a kill made by a destructor sets it again and gets
    // its own sweep.
    dirty_ = false;
    // Moved out first: destroying a tween's callbacks may run code that kills tweens.
    std::vector<std::unique_ptr<Tween>> dead;
    for (auto& t : tweens_)
        if (t->killed) dead.push_back(std::move(t));
    // The emptied slots must go before dead.clear(), or code run by a destructor would meet null
    // pointers in the list.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t; });
    dead.clear();
}

void Tweens::update() { update(appClock().nowMs()); }

void Tweens::update(double nowMs) {
    // An update called from a callback is ignored.
    if (updating_) return;
    updating_ = true;
    // Tweens made during this pass wait for the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.killed) step(t, nowMs);
    }
    // Walked by index because a finish callback may start another simple tween and reallocate the
    // list. Removal during the pass only empties a slot, so the count stays valid.
    const std::size_t simpleCount = simple_.size();
    for (std::size_t i = 0; i < simpleCount; ++i)
        if (SimpleTween* s = simple_[i].tween) s->step(nowMs);
    std::erase_if(simple_, [](const SimpleSlot& s) { return s.tween == nullptr; });
    // Must come before sweep(), which does nothing while this is set.
    updating_ = false;
    sweep();
    released_.clear();
}

// Includes tweens waiting out a delay, but not simple tweens.
std::size_t Tweens::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return !t->killed; }));
}

void Tweens::kill(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id) killMarked(*t);
    sweep();
}

bool Tweens::isActive(std::uint64_t id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const std::unique_ptr<Tween>& t) { return t->id == id && !t->killed; });
}

// Matches by owner, so property, array and colour-matrix tweens all go.
void Tweens::killTweensOf(const std::shared_ptr<const void>& target) {
    if (!target) return;
    auto& self = instance();
    const std::weak_ptr<const void> key = target;
    for (auto& t : self.tweens_)
        if (t->hasOwner && sameOwner(t->owner, key)) self.killMarked(*t);
    self.sweep();
}

void Tweens::killAll() {
    auto& self = instance();
    for (auto& t : self.tweens_) self.killMarked(*t);
    self.sweep();
}

bool Tweens::isTweening(const std::shared_ptr<const void>& target) {
    if (!target) return false;
    const std::weak_ptr<const void> key = target;
    const auto& list = instance().tweens_;
    return std::any_of(list.begin(), list.end(), [&key](const std::unique_ptr<Tween>& t) {
        return !t->killed && t->hasOwner && sameOwner(t->owner, key);
    });
}

void Tweens::addSimple(SimpleTween* tween, std::shared_ptr<SimpleTween> keepAlive) {
    // keepAlive is empty for a tween no shared_ptr owns; its destructor then has to unregister it.
    simple_.push_back(SimpleSlot{tween, std::move(keepAlive)});
}

void Tweens::removeSimple(SimpleTween* tween) {
    for (auto& s : simple_) {
        if (s.tween != tween) continue;
        // Emptied, not erased, because update() may be walking the list by index. Outside a pass
        // the slot is erased below, but the keep-alive still waits for the next update.
        s.tween = nullptr;
        // Released after the frame: the tween may be the one calling us.
        if (s.keepAlive) released_.push_back(std::move(s.keepAlive));
    }
    if (!updating_) std::erase_if(simple_, [](const SimpleSlot& s) { return s.tween == nullptr; });
}

void Tweens::resetForTests() {
    // The lists are moved out first, so code run by the destructors finds an empty, consistent
    // service. nextId_ carries on, which keeps old handles stale.
    auto old = std::move(tweens_);
    tweens_.clear();
    auto oldSimple = std::move(simple_);
    simple_.clear();
    auto oldReleased = std::move(released_);
    released_.clear();
    updating_ = false;
    dirty_ = false;
    // Clears playing_, so a simple tween destroyed later does not call back into the service,
    // which matters when this runs from ~Tweens.
    for (auto& s : oldSimple)
        if (s.tween) s.tween->detached();
    old.clear();
    oldSimple.clear();
    oldReleased.clear();
}

}  // namespace engine

#pragma once
// The tween service: named numeric properties of a PropertyTarget driven from
// start to end values over a duration, on the app clock.
//
// The host calls Tweens::instance().update() once per frame (see Scheduler.h
// for the order). A tween's value at clock time t is exactly
//   start + (end − start) × ease((t − startTime) / duration)
// with startTime = clock at creation + delay, so stepping a ManualClock gives
// the same values every run. At the end each property is set exactly to its
// end value, then onUpdate, then onComplete (once).
//
// Tweens hold their targets weakly; a tween whose target died is dropped
// silently. Overwrite: when a tween starts, running tweens of the same target
// lose the properties it shares with them and with that their onComplete (the
// rest of their properties go on to their ends); a tween left with no
// property is removed. The "frame" property is set rounded to a
// whole frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/DelayedCall.h"
#include "engine/anim/Ease.h"
#include "engine/anim/TweenHandle.h"
#include "engine/anim/TweenOptions.h"
#include "engine/core/PropertyTarget.h"

namespace engine {

class SimpleTween;

using TweenValues = std::vector<std::pair<std::string, double>>;
using ColorMatrix = std::array<double, 20>;

class Tweens {
public:
    static Tweens& instance();
    ~Tweens();

    // From the current values to `values`.
    static TweenHandle to(const std::shared_ptr<PropertyTarget>& target, double durationSeconds, TweenValues values,
                          TweenOptions options = {});
    // From `values` (set at once) to the values current at the call.
    static TweenHandle from(const std::shared_ptr<PropertyTarget>& target, double durationSeconds, TweenValues values,
                            TweenOptions options = {});

    // An array of numbers from `start` to `end` (same length); onValues gets the
    // current array on each update. `owner` (may be null) ties the tween's life to
    // an object and lets killTweensOf / overwrite find it; array tweens of one
    // owner overwrite each other.
    using ArraySetter = std::function<void(const std::vector<double>&)>;
    static TweenHandle endArray(const std::shared_ptr<const void>& owner, double durationSeconds,
                                std::vector<double> start, std::vector<double> end, ArraySetter onValues,
                                TweenOptions options = {});
    // A 4 × 5 colour matrix (row-major, offsets in 0–255) from `start` to `end`,
    // handed to `apply` on each update (e.g. to set it as the owner's filter).
    using MatrixSetter = std::function<void(const ColorMatrix&)>;
    static TweenHandle colorMatrix(const std::shared_ptr<const void>& owner, double durationSeconds,
                                   const ColorMatrix& start, const ColorMatrix& end, MatrixSetter apply,
                                   TweenOptions options = {});

    // The tween library's delayed call, on the shared scheduler.
    static DelayedCall delayedCall(double seconds, std::function<void()> fn);
    static DelayedCall delayedCall(double seconds, std::function<void()> fn, std::weak_ptr<const void> target);

    // Removes every tween of the target, running or waiting, without onComplete.
    static void killTweensOf(const std::shared_ptr<const void>& target);
    static void killAll();
    static bool isTweening(const std::shared_ptr<const void>& target);

    void update();
    void update(double nowMs);
    std::size_t activeCount() const;

    void kill(std::uint64_t id);
    bool isActive(std::uint64_t id) const;

    void resetForTests();

private:
    friend class SimpleTween;
    struct Prop {
        std::string name;
        double start = 0;
        double end = 0;
    };
    struct Tween {
        std::uint64_t id = 0;
        std::weak_ptr<PropertyTarget> target;  // property tweens
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
        std::vector<Prop> props;
        // Array tweens: `channel` names what they overwrite among the owner's array tweens.
        const char* channel = nullptr;
        std::vector<double> arrStart, arrEnd, arrNow;
        ArraySetter arrSet;
        double startMs = 0;
        double durationMs = 0;
        Ease ease = nullptr;
        std::function<void()> onComplete, onUpdate;
        bool overwrite = true;
        bool started = false;
        bool fromValues = false;  // starts given, ends read at creation
        bool killed = false;
    };

    Tween& add(std::unique_ptr<Tween> t);
    TweenHandle addArray(const char* channel, const std::shared_ptr<const void>& owner, double durationSeconds,
                         std::vector<double> start, std::vector<double> end, ArraySetter onValues,
                         TweenOptions options);
    void begin(Tween& t, PropertyTarget* target);
    void step(Tween& t, double nowMs);
    void render(Tween& t, PropertyTarget* target, double eased, bool atEnd);
    void killMarked(Tween& t);
    void sweep();

    void addSimple(SimpleTween* tween, std::shared_ptr<SimpleTween> keepAlive);
    void removeSimple(SimpleTween* tween);

    std::vector<std::unique_ptr<Tween>> tweens_;
    struct SimpleSlot {
        SimpleTween* tween;
        std::shared_ptr<SimpleTween> keepAlive;
    };
    std::vector<SimpleSlot> simple_;
    std::vector<std::shared_ptr<SimpleTween>> released_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine

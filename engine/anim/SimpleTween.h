#pragma once
// The platform's own simple tween of one property, apart from the tween
// service: it is not touched by Tweens::killTweensOf or the overwrite rule.
// It runs from start() on the app clock, stepped by Tweens::update. A running
// SimpleTween made with make_shared is kept alive until it finishes or stops.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/PropertyTarget.h"

namespace engine {

class SimpleTween : public std::enable_shared_from_this<SimpleTween> {
public:
    SimpleTween(const std::shared_ptr<PropertyTarget>& target, std::string property, double from, double to,
                double durationSeconds, Ease ease = ease::linear);
    ~SimpleTween();
    SimpleTween(const SimpleTween&) = delete;
    SimpleTween& operator=(const SimpleTween&) = delete;

    // Called once when the end value has been set.
    void setOnFinish(std::function<void()> fn) { onFinish_ = std::move(fn); }

    // Sets the start value at once and runs from now (again from the start when running).
    void start();
    // Leaves the property where it is; no finish callback.
    void stop();
    bool isPlaying() const { return playing_; }

private:
    friend class Tweens;
    void step(double nowMs);
    void detached() { playing_ = false; }

    std::weak_ptr<PropertyTarget> target_;
    std::string property_;
    double from_, to_, durationMs_;
    Ease ease_;
    std::function<void()> onFinish_;
    double startMs_ = 0;
    bool playing_ = false;
};

}  // namespace engine

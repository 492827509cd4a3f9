#include "engine/anim/SimpleTween.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"

namespace engine {

SimpleTween::SimpleTween(const std::shared_ptr<PropertyTarget>& target, std::string property, double from, double to,
                         double durationSeconds, Ease ease)
    : target_(target),
      property_(std::move(property)),
      from_(from),
      to_(to),
      durationMs_(durationSeconds * 1000),
      ease_(ease ? ease : ease::linear) {}

// Only a tween not owned by a shared_ptr can die while registered (the service
// clears playing_ on everything it drops, also at exit).
SimpleTween::~SimpleTween() {
    if (playing_) Tweens::instance().removeSimple(this);
}

void SimpleTween::start() {
    auto target = target_.lock();
    if (!target) return;
    if (playing_) Tweens::instance().removeSimple(this);
    target->setProperty(property_, from_);
    startMs_ = appClock().nowMs();
    playing_ = true;
    Tweens::instance().addSimple(this, weak_from_this().lock());
}

void SimpleTween::stop() {
    if (!playing_) return;
    playing_ = false;
    Tweens::instance().removeSimple(this);
}

void SimpleTween::step(double nowMs) {
    auto target = target_.lock();
    if (!target) return stop();
    const double elapsed = nowMs - startMs_;
    if (durationMs_ > 0 && elapsed < durationMs_) {
        target->setProperty(property_, from_ + (to_ - from_) * ease_(elapsed / durationMs_));
        return;
    }
    target->setProperty(property_, to_);
    stop();  // the keep-alive is released after this frame's update, so `this` lives on here
    if (onFinish_) onFinish_();
}

}  // namespace engine

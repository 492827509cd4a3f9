#pragma once

#include <functional>

#include "engine/anim/Ease.h"

namespace engine {

struct TweenOptions {
    Ease ease = nullptr;                    // null: defaultEase
    double delay = 0;                       // seconds before the tween starts
    std::function<void()> onComplete = {};  // once, after the end values are set
    std::function<void()> onUpdate = {};    // after every change of the values
    // A new tween takes over the properties it shares with tweens already
    // running on the same target when it starts.
    bool overwrite = true;
};

}  // namespace engine

/*
 * Holds on frame 1 until played, then lets its frames start and stop the sound and schedule the
 * scene's visiblefun.
 */
#include "src/spa/Symbol58_206.h"

#include <memory>

#include "engine/anim/Timeouts.h"
#include "src/spa/SpaRoot.h"
#include "src/spa/Symbol21_120.h"

Symbol58_206::Symbol58_206(double delayMs) : delayMs_(delayMs) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(LOOP_FROM, [this] { SpaRoot::commonSnd(*this, "timesound"); });
    addFrameScript(LOOP_TO, [this] { SpaRoot::stopCommon(*this); });
    addFrameScript(END, [this] {
        stop();
        SpaRoot::playSound(*this, "starmc");
        auto* scene = SpaRoot::sceneOf(*this);
        if (!scene) return;
        // Held weakly, so the pending call cannot keep a removed scene alive; the lock then gives
        // null and nothing runs.
        std::weak_ptr<engine::DisplayObject> weakScene = scene->self();
        // delayedCall takes seconds: 2000 ms becomes 2.
        engine::delayedCall(
            delayMs_ / 1000.0,
            [weakScene] {
                if (auto s = std::dynamic_pointer_cast<Symbol21_120>(weakScene.lock())) s->visiblefun();
            },
            weakScene);
    });
}

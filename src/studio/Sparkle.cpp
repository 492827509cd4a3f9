/*
 * Frame 1's script hides the clip, and the last frame's script leads back to it.
 */
#include "src/studio/Sparkle.h"

Sparkle::Sparkle() {
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
        setMouseEnabled(false);
        setMouseChildren(false);
    });
    addFrameScript(LAST_FRAME, [this] { gotoAndStop(1); });
}

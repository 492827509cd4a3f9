/*
 * Waits on frame 1 until something plays it on, then tells listeners when it reaches READY.
 */
#include "src/studio/ChooserButton.h"

ChooserButton::ChooserButton() {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(READY, [this] { ready(); });
}

void ChooserButton::ready() {
    stop();
    if (auto mov = getChildAs<engine::MovieClip>("mov")) mov->play();
    dispatchEvent(engine::Event(OVER));
}

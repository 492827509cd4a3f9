/*
 * Stops on its first frame and there becomes a single button-like pointer target.
 */
#include "src/studio/CareTool.h"

CareTool::CareTool() {
    addFrameScript(1, [this] {
        stop();
        setMouseChildren(false);
        setButtonMode(true);
    });
}

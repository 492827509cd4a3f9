/*
 * Stops on its first frame and gives up its own mouse input there.
 */
#include "src/studio/DecorationClip.h"

DecorationClip::DecorationClip() {
    addFrameScript(1, [this] {
        stop();
        setMouseEnabled(false);
    });
}

/*
 * Hides both zoomed feet whenever frame 1 runs, skipping a missing one.
 */
#include "src/spa/cover_nail_126.h"

cover_nail_126::cover_nail_126() {
    addFrameScript(1, [this] {
        stop();
        for (const char* name : {"left_leg", "right_leg"})
            if (auto foot = getChildByName(name)) foot->setVisible(false);
    });
}

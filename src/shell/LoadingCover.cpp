/*
 * Hides the cover from its first frame script, not during construction.
 */
#include "src/shell/LoadingCover.h"

LoadingCover::LoadingCover() {
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
    });
}

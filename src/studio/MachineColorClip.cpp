/*
 * Runs the same script on every frame, so each colour change also decides whether the pattern
 * shows.
 */
#include "src/studio/MachineColorClip.h"

#include "src/studio/NailClip.h"

MachineColorClip::MachineColorClip() {
    for (int f = 1; f <= FRAMES; ++f) addFrameScript(f, [this] { showPattern(); });
}

void MachineColorClip::showPattern() {
    stop();
    if (auto pattern = getChildByName("parttern")) pattern->setVisible(currentFrame() != NailClip::NONE_COLOR_FRAME);
}

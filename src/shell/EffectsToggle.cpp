#include "src/shell/EffectsToggle.h"

#include "engine/display/MouseEvent.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/main.h"

EffectsToggle::EffectsToggle() {
    addFrameScript(1, [this] { frame1(); });
}

void EffectsToggle::frame1() {
    stop();
    // Bound only when on the stage: the toggle is always placed by an on-stage root frame.
    if (!stageRaw()) return;
    setButtonMode(true);
    setMouseChildren(false);
    addEventListener(engine::MouseEvent::CLICK, this, &EffectsToggle::onClick);
}

void EffectsToggle::onClick(engine::Event&) {
    if (currentFrame() == 1) {
        gotoAndStop(2);
        SoundPlayControl::stopSound();
        SoundPlayControl::pausesoundVar = true;
        // A looping effect (a spa tool's rubbing) must fall silent with the toggle too.
        if (auto* root = dynamic_cast<main*>(parentRaw())) root->endLoop();
    } else {
        gotoAndStop(1);
        SoundPlayControl::pausesoundVar = false;
    }
}

/*
 * Plays a tube's insertion as a timeline driven by frame scripts. It halts at the arm frame until
 * the player presses `hit1`, then plays on to the fitted frame, where the machine body is told to
 * continue. The sound and arm frames come from `frames_`, so one class serves tubes with different
 * timings.
 */
#include "src/studio/MachineTube.h"

#include "engine/display/MouseEvent.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol6copy3_530.h"
#include "src/studio/Symbol7copy3_538.h"

using engine::MouseEvent;

MachineTube::MachineTube(Frames frames) : frames_(frames) {
    addFrameScript(1, [this] {
        showHint(false);
        stop();
    });
    addFrameScript(frames_.clickso, [] { Symbol310_518::playSound("clickso"); });
    addFrameScript(frames_.arm, [this] {
        stop();
        arm();
    });
    addFrameScript(frames_.insertso, [] { Symbol310_518::playSound("insertso"); });
    addFrameScript(FITTED, [this] {
        stop();
        fitted();
    });
    addFrameScript(READY, [this] { stop(); });
    addFrameScript(FRAMES, [this] { stop(); });
}

void MachineTube::showHint(bool shown) const {
    if (auto hand = hint()) hand->setVisible(shown);
}

// Null when the parent is of another type, in which case `fitted()` does nothing.
Symbol6copy3_530* MachineTube::body() const { return dynamic_cast<Symbol6copy3_530*>(parentRaw()); }

// Without `hit1` the tube stays halted, unarmed and with no hint.
void MachineTube::arm() {
    auto hit = getChildAs<engine::Sprite>("hit1");
    if (!hit) return;
    armed_ = true;
    hit->setButtonMode(true);
    hit->addEventListener(MouseEvent::MOUSE_DOWN, this, &MachineTube::onHit);
    // The player has to push the tube home: point at it.
    showHint(true);
}

void MachineTube::onHit(MouseEvent&) {
    if (!armed_) return;
    // One tap: a second one would play the tube on past its stop.
    armed_ = false;
    if (auto hit = getChildAs<engine::Sprite>("hit1")) {
        hit->setButtonMode(false);
        hit->removeEventListener(MouseEvent::MOUSE_DOWN, this, &MachineTube::onHit);
    }
    showHint(false);
    // Starts one frame past the arm stop; playback runs until another frame script stops it.
    gotoAndPlay(currentFrame() + 1);
}

void MachineTube::fitted() {
    auto* b = body();
    if (!b) return;
    // The tube's own setting picks the next step: either the mixer moves to its power frame, or
    // the body opens the nail part.
    if (frames_.atFitted == AtFitted::MixerToFrame2) {
        if (auto mixer = b->mixer()) mixer->gotoAndStop(Symbol7copy3_538::ARM_POWER);
    } else {
        b->openFunNail();
    }
}

/*
 * Drives the mixer as a timeline that halts at set frames. At a halt it either arms one tap area
 * or reports to the parent body, and a tap on the armed area disarms it and plays on towards the
 * next halt. The halts that arm nothing do not move on from here, so the next move must come from
 * outside.
 */
#include "src/studio/Symbol7copy3_538.h"

#include <string>

#include "engine/display/MouseEvent.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol6copy3_530.h"

using engine::MouseEvent;

Symbol7copy3_538::Symbol7copy3_538() {
    addFrameScript(1, [this] {
        if (auto hand = getChildByName("hand_mcs4")) hand->setVisible(false);
        stop();
    });
    addFrameScript(ARM_POWER, [this] {
        stop();
        arm(1);
    });
    // Both bowl frames send the same report, so the receiver has to tell the two steps apart
    // itself.
    auto fitted = [this] {
        stop();
        if (auto* b = body()) b->openFunNail();
    };
    addFrameScript(BOWL_WAIT, fitted);
    addFrameScript(BOWL_IN, fitted);
    addFrameScript(ARM_MIX, [this] {
        stop();
        arm(2);
    });
    addFrameScript(TAP_TUBES, [this] {
        stop();
        if (auto* b = body()) b->visiblefun();
    });
    addFrameScript(READY, [this] { stop(); });
    addFrameScript(ARM_FINISH, [this] {
        stop();
        arm(3);
    });
    addFrameScript(DONE, [this] {
        stop();
        if (auto* b = body()) b->endfun();
    });
}

Symbol6copy3_530* Symbol7copy3_538::body() const { return dynamic_cast<Symbol6copy3_530*>(parentRaw()); }

std::shared_ptr<engine::Sprite> Symbol7copy3_538::hit(int k) const {
    return getChildAs<engine::Sprite>("hit" + std::to_string(k));
}

// Disarming first keeps at most one area listening, even if a frame script runs twice. If the area
// is not found, armed_ stays 0.
void Symbol7copy3_538::arm(int k) {
    disarm();
    auto area = hit(k);
    if (!area) return;
    armed_ = k;
    area->setButtonMode(true);
    area->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol7copy3_538::onHit);
    if (auto hand = getChildByName("hand_mc")) {
        // Just under the control, pointing up at it.
        const engine::Rectangle b = area->getBounds(this);
        // The bounds are in the mixer's own coordinates, which the hand shares as its child. A
        // control at x 100, y 200, 60 wide and 40 high puts it at 130, 236.
        hand->setX(b.x + b.width / 2);
        hand->setY(b.y + b.height - 4);
        hand->setVisible(true);
    }
}

void Symbol7copy3_538::disarm() {
    if (!armed_) return;
    if (auto area = hit(armed_)) {
        area->setButtonMode(false);
        area->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol7copy3_538::onHit);
    }
    armed_ = 0;
    if (auto hand = getChildByName("hand_mc")) hand->setVisible(false);
}

void Symbol7copy3_538::onHit(MouseEvent&) {
    if (!armed_) return;
    // Each control plays the mixer on once; it is armed again only on its own frame.
    disarm();
    Symbol310_518::playSound("click");
    // Starting one frame on leaves the arming frame behind: a tap at 16 plays from 17 and halts at
    // 31.
    gotoAndPlay(currentFrame() + 1);
}

/*
 * Turns presses on the bar's named buttons into changes to one sticker. A press acts at once, and
 * except for delete it also starts the repeat timer and waits on the stage for the release. The
 * sticker is held weakly, so both the press and the tick check that it still exists.
 */
#include "src/studio/ToolBar.h"

#include <cmath>
#include <string>

#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"

using engine::MouseEvent;

namespace {

// Steps of 0.1 would drift away from the decimals the limits are written in.
double tidy(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

ToolBar::ToolBar() : timer_(std::make_shared<engine::Timer>(REPEAT_MS)) {
    addFrameScript(1, [this] { stop(); });
    timer_->addEventListener(engine::TimerEvent::TIMER, this, &ToolBar::onTick);
}

// The timer is shared through repeatTimer() and may outlive the bar, so its listener must go.
ToolBar::~ToolBar() {
    stopListeningUp();
    timer_->stop();
    timer_->removeEventListener(engine::TimerEvent::TIMER, this, &ToolBar::onTick);
}

void ToolBar::childrenReady() {
    stop();
    addEventListener(MouseEvent::MOUSE_DOWN, this, &ToolBar::onDown);
}

void ToolBar::release() {
    setVisible(false);
    toolAim_.reset();
}

void ToolBar::dispose() {
    timer_->stop();
    stopListeningUp();
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &ToolBar::onDown);
}

void ToolBar::onDown(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target || !toolAim()) return;
    const std::string& name = target->name();
    // The button number is the third character of the name: "bt7" gives 7. Presses on children
    // with other names are ignored.
    if (name.size() < 3 || name.compare(0, 2, "bt") != 0 || name[2] < '1' || name[2] > '9') return;
    mode_ = name[2] - '0';
    act(mode_);
    // Delete has already dropped the sticker, so there is nothing to repeat.
    if (mode_ == 5) return;
    if (auto st = stage()) {
        // Listening on the stage catches a release away from the button. The stage is remembered
        // so the listener can be removed even after the bar has left it.
        st->addEventListener(MouseEvent::MOUSE_UP, this, &ToolBar::onStageUp);
        upStage_ = st;
    }
    timer_->reset();
    timer_->start();
}

void ToolBar::onStageUp(MouseEvent&) {
    timer_->stop();
    stopListeningUp();
}

void ToolBar::stopListeningUp() {
    if (auto st = upStage_.lock()) st->removeEventListener(MouseEvent::MOUSE_UP, this, &ToolBar::onStageUp);
    upStage_.reset();
}

void ToolBar::onTick(engine::Event&) {
    // The sticker can vanish while a button is held; the repeat then ends without waiting for the
    // release.
    if (!toolAim()) {
        timer_->stop();
        return;
    }
    // Nudges move once per press; only scaling and turning repeat.
    if (mode_ >= 1 && mode_ <= 4) act(mode_);
}

void ToolBar::act(int button) {
    auto aim = toolAim();
    if (!aim) return;
    switch (button) {
        case 1:
            // The limit is tested on scaleX alone, and scaleY takes the same step. From 2.9 one
            // step reaches 3 and the next press changes nothing.
            if (aim->scaleX() < SCALE_MAX) {
                aim->setScaleX(tidy(aim->scaleX() + SCALE_STEP));
                aim->setScaleY(tidy(aim->scaleY() + SCALE_STEP));
            }
            break;
        case 2:
            if (aim->scaleX() > SCALE_MIN) {
                aim->setScaleX(tidy(aim->scaleX() - SCALE_STEP));
                aim->setScaleY(tidy(aim->scaleY() - SCALE_STEP));
            }
            break;
        case 3:
            aim->setRotation(aim->rotation() - TURN_STEP);
            break;
        case 4:
            aim->setRotation(aim->rotation() + TURN_STEP);
            break;
        case 5:
            // The local aim keeps the sticker alive through its removal, as toolAim_ does not own
            // it.
            if (auto p = aim->parent()) p->removeChild(aim);
            release();
            break;
        case 6:
            aim->setX(aim->x() + NUDGE_STEP);
            break;
        case 7:
            aim->setX(aim->x() - NUDGE_STEP);
            break;
        case 8:
            aim->setY(aim->y() - NUDGE_STEP);
            break;
        case 9:
            aim->setY(aim->y() + NUDGE_STEP);
            break;
        default:
            break;
    }
}

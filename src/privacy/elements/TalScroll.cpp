/*
 * Lets the user pick a year by dragging or by holding an arrow. The clip and most listeners are
 * made when the element first reaches the stage. Presses only set `pressState_`; onFrame then
 * gathers movement in `acc_` each frame and calls move once it passes DRAG_STEP, and move changes
 * `yearUser` and rewrites the three lines. The stage's mouse-up ends a press.
 */
#include "src/privacy/elements/TalScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/privacy/PopupValue.h"

// Set-up waits for the stage because the mouse-up listener is bound to it. `setUp_` stays true, so
// adding the element again does not build a second clip.
TalScroll::TalScroll() {
    added_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event&) {
        if (!setUp_) setUp();
    });
    addedListening_ = true;
}

TalScroll::~TalScroll() { releaseListeners(); }

void TalScroll::setUp() {
    setUp_ = true;
    if (engine::Library* lib = engine::Library::shared()) mc = lib->createAs<engine::MovieClip>("McScroll");
    if (!mc) {
        engine::log("\t!!!\t[TalScroll] no clip McScroll");
        mc = std::make_shared<engine::MovieClip>();
    }
    mc->setName("mc");
    addChild(mc);
    txt_ = mc->getChildAs<engine::TextField>("txt");
    if (txt_) txt_->setMouseEnabled(false);

    // Held as weak pointers, so the list keeps neither the stage nor the element itself alive.
    auto keep = [this](const std::shared_ptr<engine::DisplayObject>& on, engine::ListenerHandle h) {
        listening_.emplace_back(on, h);
    };
    keep(self(), addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { onFrame(); }));
    keep(self(), addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event& e) {
             // An arrow's own listener has already set its state when the press bubbles up to
             // here, so holding an arrow does not turn into a drag.
             if (pressState_ != IDLE) return;
             pressState_ = DRAGGING;
             acc_ = 0;
             refY_ = static_cast<engine::MouseEvent&>(e).stageY;
         }));
    if (auto st = stage()) {
        stage_ = st;
        // Bound to the stage, so that letting go outside the element also ends the press.
        keep(st, st->addEventListener(engine::MouseEvent::MOUSE_UP, [this](engine::Event&) { pressState_ = IDLE; }));
    }
    for (const char* arrow : {"btnUp", "btnDown"}) {
        auto btn = mc->getChildByName(arrow);
        if (!btn) continue;
        const bool up = std::string_view(arrow) == "btnUp";
        keep(btn, btn->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this, up](engine::Event&) {
            acc_ = 0;
            pressState_ = up ? UP_HELD : DOWN_HELD;
            move(up ? -1 : 1);
        }));
    }
    newestYear = engine::DeviceInfo::currentYear();
    // Computed again here, since an adult age set before this point was subtracted from the
    // default `newestYear`.
    yearUser = newestYear - adultAge;
    showNeutral();
}

double TalScroll::pointerY() const {
    if (auto st = stage_.lock()) return st->mouseY();
    // Without a stage the pointer counts as resting at the reference, so a drag adds nothing.
    return refY_;
}

void TalScroll::onFrame() {
    switch (pressState_) {
        case DRAGGING: {
            const double d = refY_ - pointerY();
            // Clamped first, because casting a double too large for int is undefined. A pointer
            // held 8 pixels above the reference adds 8 a frame: 8, 16, 24, and the third frame
            // steps one year back.
            if (std::isfinite(d)) acc_ += static_cast<int>(std::clamp(d, -1e6, 1e6));
            break;
        }
        case UP_HELD:
            // An arrow steps once on the press, then again each eighth frame: seven frames give
            // 21, which is not above DRAG_STEP, and eight give 24.
            acc_ += ARROW_SPEED;
            break;
        case DOWN_HELD:
            acc_ -= ARROW_SPEED;
            break;
        default:
            return;
    }
    if (acc_ > DRAG_STEP) {
        acc_ = 0;
        // The reference moves to the pointer, so a drag has to go further before it counts again.
        refY_ = pointerY();
        move(-1);
    } else if (acc_ < -DRAG_STEP) {
        acc_ = 0;
        refY_ = pointerY();
        move(1);
    }
}

void TalScroll::move(int step) {
    // The neutral view already has the adult year above the marker, so a first step back only
    // brings it to the middle. With 2006 and 2007 around the marker, a first -1 selects 2006 and a
    // first +1 selects 2007.
    if (!yearMoved && step == -1) step = 0;
    yearMoved = true;
    // The cap keeps userAge from going below 0.
    yearUser = std::min(yearUser + step, newestYear);
    showNormal();
}

void TalScroll::setAgeAdult(int age) {
    adultAge = age;
    yearUser = newestYear - adultAge;
    showNeutral();
}

void TalScroll::show(const std::string& lines) {
    // There is no field before set-up, so an early setAgeAdult changes only the numbers; setUp
    // shows them later.
    if (txt_) txt_->setText(lines);
}

void TalScroll::showNeutral() {
    // A year after the newest one is left blank, but its line break stays, so the column keeps its
    // three lines.
    const std::string third = yearUser + 1 > newestYear ? "" : std::to_string(yearUser + 1);
    show(std::to_string(yearUser) + "\n---\n" + third + "\n");
}

void TalScroll::showNormal() {
    const std::string third = yearUser + 1 > newestYear ? "" : std::to_string(yearUser + 1);
    show(std::to_string(yearUser - 1) + "\n" + std::to_string(yearUser) + "\n" + third + "\n");
}

std::string TalScroll::shownText() const { return txt_ ? txt_->text() : std::string(); }

void TalScroll::releaseListeners() {
    // An object that is already gone no longer locks and is skipped. Clearing the list and the
    // flag lets dispose and then the destructor both call this.
    for (auto& [on, handle] : listening_)
        if (auto o = on.lock()) o->removeEventListener(handle);
    listening_.clear();
    if (addedListening_) removeEventListener(added_);
    addedListening_ = false;
}

void TalScroll::dispose() {
    releaseListeners();
    pressState_ = IDLE;
    if (mc) {
        removeChild(mc);
        mc.reset();
    }
    txt_.reset();
    TalEf::dispose();
}

bool TalScroll::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "ageAdult") {
        if (auto age = PopupValue::wholeIn(value, MIN_AGE_ADULT, MAX_AGE_ADULT))
            setAgeAdult(*age);
        else
            engine::log("\t!!!\t[TalScroll] ageAdult out of range: " + PopupValue::toText(value));
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalScroll::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "userAge") {
        // Once set up, this equals `adultAge` until the first move, so a script needs `yearMoved`
        // to tell a chosen year from the starting one.
        out = double(userAge());
        return true;
    }
    if (name == "yearUser") {
        out = double(yearUser);
        return true;
    }
    if (name == "yearMoved") {
        out = yearMoved;
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

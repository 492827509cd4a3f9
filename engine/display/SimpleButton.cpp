/*
 * Lets one of several shared objects stand for the button according to its pointer state. The
 * constructor and the setters all go through adopt(), which keeps each object's host_ pointing
 * back at this button. setState() and setEnabled() choose the state, and currentStateObject()
 * turns it into the object that the bounds come from. Hit testing ignores the state, so the
 * clickable area stays put while the look changes.
 */
#include "engine/display/SimpleButton.h"

namespace engine {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                           std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hitTest) {
    adopt(up_, std::move(up));
    adopt(over_, std::move(over));
    adopt(down_, std::move(down));
    adopt(hit_, std::move(hitTest));
}

SimpleButton::~SimpleButton() {
    // State objects may outlive the button, so their back pointers are cleared; one that another
    // button has since adopted is left alone.
    for (auto* s : {&up_, &over_, &down_, &hit_})
        if (*s && (*s)->host_ == this) (*s)->host_ = nullptr;
}

void SimpleButton::adopt(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> s) {
    if (slot == s) return;
    if (slot && slot->host_ == this) {
        // One object may fill several slots: replacing the over state must not unhook it while it
        // is still the up state.
        bool stillUsed = false;
        for (auto* o : {&up_, &over_, &down_, &hit_})
            if (o != &slot && *o == slot) stillUsed = true;
        if (!stillUsed) slot->host_ = nullptr;
    }
    slot = std::move(s);
    if (slot) slot->host_ = this;
    touch();
}

void SimpleButton::setUpState(std::shared_ptr<DisplayObject> s) { adopt(up_, std::move(s)); }
void SimpleButton::setOverState(std::shared_ptr<DisplayObject> s) { adopt(over_, std::move(s)); }
void SimpleButton::setDownState(std::shared_ptr<DisplayObject> s) { adopt(down_, std::move(s)); }
void SimpleButton::setHitTestState(std::shared_ptr<DisplayObject> s) { adopt(hit_, std::move(s)); }

void SimpleButton::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) setState(State::Up);
}

void SimpleButton::setState(State s) {
    if (!enabled_) s = State::Up;
    if (s == state_) return;
    const auto before = currentStateObject();
    state_ = s;
    // Compares objects, not states: without an over object, going from Up to Over still shows up_
    // and needs no touch().
    if (currentStateObject() != before) touch();
}

std::shared_ptr<DisplayObject> SimpleButton::currentStateObject() const {
    switch (state_) {
        case State::Over:
            if (over_) return over_;
            break;
        case State::Down:
            if (down_) return down_;
            if (over_) return over_;
            break;
        case State::Up:
            break;
    }
    return up_;
}

Rectangle SimpleButton::contentBounds() const {
    auto s = currentStateObject();
    return s ? s->boundsThrough(s->localMatrix()) : Rectangle{};
}

Rectangle SimpleButton::boundsThrough(const Matrix& toSpace) const {
    auto s = currentStateObject();
    return s ? s->boundsThrough(s->localMatrix().then(toSpace)) : Rectangle{};
}

bool SimpleButton::hitContent(Point local) const {
    const auto& s = hit_ ? hit_ : up_;
    if (!s) return false;
    const Matrix& m = s->localMatrix();
    // A state object scaled to zero has no inverse matrix, so it cannot be hit.
    if (m.determinant() == 0) return false;
    return s->hitSubtree(m.inverted().apply(local), false);
}

}  // namespace engine

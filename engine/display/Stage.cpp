/*
 * Finds which display object lies under the pointer by walking the tree front to back, and turns
 * changes of that object into mouse events. Each pointer entry first stores the position and moves
 * any dragged object, then updateOver settles what is hovered, and only then does its own event go
 * out. The hovered and pressed objects are held weakly, so the stage never keeps a removed object
 * alive. The per-tick passes lock each object while it runs, because a listener or a clip's frame
 * may drop it.
 */
#include "engine/display/Stage.h"

#include "engine/display/DisplayEvents.h"
#include "engine/display/FrameRegistry.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"

namespace engine {

namespace {

// One position shared by all stages, so it can be read without having a stage at hand.
Point& lastPointerSlot() {
    static Point p;
    return p;
}

// A hit and its target are separate answers: an area can stop the search without being able to
// receive the event itself.
struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;  // null: the area counts for the nearest interactive ancestor
};

// The mask need not share a parent with the object it masks, so the test starts from stage
// coordinates and uses the mask's own full transform. A mask scaled to nothing lets no point
// through.
bool maskAllows(const DisplayObject& o, Point stagePt) {
    const auto& mask = o.mask();
    if (!mask) return true;
    const Matrix m = mask->concatenatedMatrix();
    if (m.determinant() == 0) return false;
    return mask->hitSubtree(m.inverted().apply(stagePt), false);
}

// What the pointer hits of `o` (and below it) at `parentPt`, in o's parent's space.
Hit pick(DisplayObject* o, Point parentPt, Point stagePt) {
    if (!o->visible() || o->isMask()) return {};
    const Matrix& m = o->localMatrix();
    // A matrix with determinant 0 (say a scale of 0) has no inverse, and the object covers no
    // area, so nothing in it can be hit.
    if (m.determinant() == 0) return {};
    if (!maskAllows(*o, stagePt)) return {};
    const Point p = m.inverted().apply(parentPt);
    auto* io = dynamic_cast<InteractiveObject*>(o);
    auto* c = dynamic_cast<DisplayObjectContainer*>(o);
    if (!c) {
        if (!o->hitContent(p)) return {};
        return {true, io && io->mouseEnabled() ? o : nullptr};
    }
    // With mouseChildren off the subtree is one target: a hit on any part of it is reported as the
    // container itself.
    if (!c->mouseChildren()) {
        if (!c->mouseEnabled()) return {};  // transparent to the pointer
        return {c->hitSubtree(p, true), c};
    }
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = pick(it->get(), p, stagePt);
        // The first child hit ends the search, even without a target, so siblings behind it are
        // not tried. A plain shape inside a mouse-disabled container inside an enabled sprite
        // gives no target twice, and then the sprite takes the event.
        if (h.hit) return {true, h.target ? h.target : (c->mouseEnabled() ? c : nullptr)};
    }
    // The container's own drawing lies below its children, so it is tested after them.
    if (c->hitContent(p)) return {true, c->mouseEnabled() ? c : nullptr};
    return {};
}

std::shared_ptr<InteractiveObject> sharedInteractive(DisplayObject* o) {
    if (!o) return nullptr;
    return std::dynamic_pointer_cast<InteractiveObject>(o->weak_from_this().lock());
}

}  // namespace

Stage::Stage() = default;
Stage::~Stage() = default;

Point Stage::lastPointer() { return lastPointerSlot(); }

void Stage::setStageSize(double w, double h) {
    stageWidth_ = w;
    stageHeight_ = h;
    touch();
}

void Stage::dispatchEnterFrame() {
    advanceClock();
    Event ev(DisplayEvents::ENTER_FRAME);
    detail::enterFrameRegistry().pass([&ev](DisplayObject* o) {
        // Holds the object through its own dispatch, since a listener may release the last other
        // reference to it.
        auto keep = o->weak_from_this().lock();
        if (!keep) return;
        o->dispatchEvent(ev);
    });
}

// Adds a clip before its children, which gives the parents-first order. A stopped or single-frame
// clip is left out, but its children are still visited.
void Stage::collectPlaying(DisplayObject* node) {
    if (auto* clip = dynamic_cast<MovieClip*>(node); clip && clip->isPlaying() && clip->totalFrames() > 1)
        timelineBuffer_.push_back(std::static_pointer_cast<MovieClip>(clip->weak_from_this().lock()));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(node))
        for (const auto& ch : c->children()) collectPlaying(ch.get());
}

// Collects first and advances afterwards, because moving a clip can change the child lists that
// collectPlaying walks.
void Stage::advanceTimelines() {
    timelineBuffer_.clear();
    for (const auto& ch : children()) collectPlaying(ch.get());
    for (const auto& w : timelineBuffer_) {
        auto clip = w.lock();
        // Checked again here because a clip advanced earlier in this pass may have stopped this
        // one or taken it off the stage.
        if (clip && clip->isPlaying() && clip->stageRaw() == this) clip->advance();
    }
    timelineBuffer_.clear();
    MovieClip::runPendingFirstFrames();
}

std::shared_ptr<InteractiveObject> Stage::targetAt(double x, double y) {
    const Point stagePt{x, y};
    const Matrix& m = localMatrix();
    const Point p = m.determinant() == 0 ? stagePt : m.inverted().apply(stagePt);
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = pick(it->get(), p, stagePt);
        if (h.hit) {
            if (h.target) return sharedInteractive(h.target);
            // Something was hit but nothing there accepts the mouse, so the event goes to the
            // stage, not to objects further back.
            break;
        }
    }
    return std::static_pointer_cast<InteractiveObject>(shared_from_this());
}

bool Stage::cursorWantsHand() {
    auto t = targetAt(pointerX_, pointerY_);
    if (!t || t.get() == this) return false;
    // The root clip asking for a hand does not turn the whole window into a button.
    const auto root = t->root();
    for (DisplayObject* o = t.get(); o && o != this; o = o->parentRaw()) {
        // The climb ends at the root clip, which counts only when it is itself the target.
        if (o == root.get() && o != t.get()) break;
        if (auto* s = dynamic_cast<Sprite*>(o); s && s->wantsHandCursor()) return true;
        if (auto* b = dynamic_cast<SimpleButton*>(o); b && b->useHandCursor() && b->enabled()) return true;
    }
    return false;
}

void Stage::movePointer(double x, double y) {
    pointerX_ = x;
    pointerY_ = y;
    lastPointerSlot() = {x, y};
    // The dragged object moves first, so the target is found where it now is.
    Sprite::updateDrag(x, y);
}

void Stage::sendMouse(const std::shared_ptr<InteractiveObject>& target, const char* type, bool bubbles,
                      const std::shared_ptr<DisplayObject>& related) {
    if (!target) return;
    // Computed for each receiver, as the same pointer position differs in every object's space.
    // The event also carries pointerDown_, so callers must set that flag before they send.
    const Point local = target->globalToLocal({pointerX_, pointerY_});
    MouseEvent e(type, bubbles, pointerX_, pointerY_, local.x, local.y, pointerDown_);
    if (related) e.relatedObject = related;
    target->dispatchEvent(e);
}

// Compares the object under the pointer with the remembered one and sends the out and over events
// for the difference. Moving from x in A > B > x to y in A > C > y sends rollOut to x and B, then
// rollOver to C and y; A hears neither, as the pointer never left it.
std::shared_ptr<InteractiveObject> Stage::updateOver() {
    auto now = targetAt(pointerX_, pointerY_);
    auto before = over_.lock();
    // An object that has left this stage gets no out events; the new target is treated as entered
    // from nowhere.
    if (before && before->stageRaw() != this) before = nullptr;
    if (now == before) return now;
    const bool nowIsStage = now.get() == this;

    // Ancestors of the new target, to find where the two chains meet.
    std::vector<DisplayObject*> newChain;
    if (!nowIsStage)
        for (DisplayObject* o = now.get(); o && o != this; o = o->parentRaw()) newChain.push_back(o);
    auto inNew = [&](DisplayObject* o) { return std::find(newChain.begin(), newChain.end(), o) != newChain.end(); };

    // Stored before any event is sent, so a listener that leads back here compares with the new
    // target and does not repeat the change.
    over_ = now;
    if (before && before.get() != this) {
        if (auto* b = dynamic_cast<SimpleButton*>(before.get())) b->setState(SimpleButton::State::Up);
        sendMouse(before, MouseEvent::MOUSE_OUT, true, nowIsStage ? nullptr : now);
        for (DisplayObject* o = before.get(); o && o != this && !inNew(o); o = o->parentRaw())
            sendMouse(sharedInteractive(o), MouseEvent::ROLL_OUT, false, nowIsStage ? nullptr : now);
    }
    if (!nowIsStage && now) {
        // Sliding back onto the button that was pressed, with the pointer still down, shows it
        // pressed again.
        if (auto* b = dynamic_cast<SimpleButton*>(now.get()))
            b->setState(pointerDown_ && pressed_.lock() == now ? SimpleButton::State::Down : SimpleButton::State::Over);
        sendMouse(now, MouseEvent::MOUSE_OVER, true, before && before.get() != this ? before : nullptr);
        // rollOver from the outermost newly entered ancestor down to the target.
        std::vector<DisplayObject*> entered;
        for (DisplayObject* o : newChain) {
            bool wasIn = false;
            for (DisplayObject* q = before ? before.get() : nullptr; q && q != this; q = q->parentRaw())
                if (q == o) wasIn = true;
            // newChain runs from the target outwards, so beyond the first shared ancestor
            // everything was already entered.
            if (wasIn) break;
            entered.push_back(o);
        }
        for (auto it = entered.rbegin(); it != entered.rend(); ++it)
            sendMouse(sharedInteractive(*it), MouseEvent::ROLL_OVER, false, before);
    }
    return now;
}

void Stage::pointerMove(double x, double y) {
    movePointer(x, y);
    auto target = updateOver();
    sendMouse(target, MouseEvent::MOUSE_MOVE, true);
}

void Stage::pointerDown(double x, double y) {
    movePointer(x, y);
    pointerDown_ = true;
    auto target = updateOver();
    pressed_ = target;
    // Needed besides updateOver, which returns early when the target is unchanged and otherwise
    // saw the previous pressed_.
    if (auto* b = dynamic_cast<SimpleButton*>(target.get())) b->setState(SimpleButton::State::Down);
    sendMouse(target, MouseEvent::MOUSE_DOWN, true);
}

void Stage::pointerUp(double x, double y) {
    movePointer(x, y);
    pointerDown_ = false;
    auto target = updateOver();
    if (auto* b = dynamic_cast<SimpleButton*>(target.get())) b->setState(SimpleButton::State::Over);
    sendMouse(target, MouseEvent::MOUSE_UP, true);
    auto pressed = pressed_.lock();
    pressed_.reset();
    // A click needs press and release on the same object. The stage is checked again because a
    // mouseUp listener may just have removed the target.
    if (pressed && pressed == target && target->stageRaw() == this) sendMouse(target, MouseEvent::CLICK, true);
}

// Keys are dispatched on the stage itself, with no search for a target.
void Stage::keyDown(std::uint32_t keyCode, std::uint32_t charCode) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
    dispatchEvent(e);
}

void Stage::keyUp(std::uint32_t keyCode, std::uint32_t charCode) {
    KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode, charCode);
    dispatchEvent(e);
}

}  // namespace engine

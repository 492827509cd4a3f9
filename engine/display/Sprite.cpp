/*
 * Implements dragging with one drag record shared by all sprites. startDrag() stores the target
 * and its offset from the pointer, and updateDrag() turns each new pointer position into a clamped
 * position in the parent's space. The target is held weakly, so destroying the sprite also ends
 * the drag.
 */
#include "engine/display/Sprite.h"

#include <algorithm>

#include "engine/display/Stage.h"

namespace engine {

namespace {
struct DragState {
    std::weak_ptr<Sprite> target;
    Point offset;  // registration point minus pointer, parent space
    std::optional<Rectangle> bounds;
};
DragState& drag() {
    static DragState d;
    return d;
}

Point pointerInParent(const Sprite& s, Point stagePt) {
    if (auto* p = s.parentRaw()) return p->globalToLocal(stagePt);
    return stagePt;
}

Point currentPointer(const Sprite& s) {
    if (const Stage* st = s.stageRaw()) return {st->pointerX(), st->pointerY()};
    return Stage::lastPointer();
}
}  // namespace

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    DragState& d = drag();
    d.target = std::static_pointer_cast<Sprite>(shared_from_this());
    // Overwritten even when empty, so limits from an earlier drag do not carry over.
    d.bounds = bounds;
    if (lockCenter) {
        d.offset = {0, 0};
    } else {
        const Point p = pointerInParent(*this, currentPointer(*this));
        // With x at 100 and the pointer at 130 the offset is -30, so a pointer at 150 puts x at
        // 120.
        d.offset = {x() - p.x, y() - p.y};
    }
    if (lockCenter) updateDrag(currentPointer(*this).x, currentPointer(*this).y);
}

void Sprite::stopDrag() {
    if (isDragged()) cancelDrag();
}

bool Sprite::isDragged() const { return drag().target.lock().get() == this; }

std::shared_ptr<Sprite> Sprite::dragged() { return drag().target.lock(); }

void Sprite::cancelDrag() {
    drag().target.reset();
    drag().bounds.reset();
}

void Sprite::updateDrag(double stageX, double stageY) {
    DragState& d = drag();
    auto s = d.target.lock();
    if (!s) return;
    const Point p = pointerInParent(*s, {stageX, stageY});
    double nx = p.x + d.offset.x, ny = p.y + d.offset.y;
    if (d.bounds) {
        const Rectangle& b = *d.bounds;
        // std::clamp needs its low limit first, and a rectangle with negative width has left and
        // right swapped.
        nx = std::clamp(nx, std::min(b.left(), b.right()), std::max(b.left(), b.right()));
        ny = std::clamp(ny, std::min(b.top(), b.bottom()), std::max(b.top(), b.bottom()));
    }
    s->setX(nx);
    s->setY(ny);
}

}  // namespace engine

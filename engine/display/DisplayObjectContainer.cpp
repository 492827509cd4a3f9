/*
 * Keeps the ordered child list of a container and tells listeners and the stage when children come
 * and go. Adding detaches the child from its old parent first, then links it, and only then sends
 * the events; removing sends the events while the child is still attached and unlinks it
 * afterwards. Listeners may change the tree during any of these events, so the code checks parents
 * and indices again after each dispatch. The list runs from bottom to top, and the bounds and hit
 * tests recurse through it.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/display/DisplayEvents.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {

namespace {

// Parents come before their children. The shared pointers keep each object alive until the event
// round is over, even if a listener drops it from the tree.
void collectSubtree(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
        for (const auto& ch : c->children()) collectSubtree(ch, out);
}

// Delivers a stage event to every object of the subtree, the subtree's root first. The list
// is taken first so listeners may change the tree; objects that left the stage (or came back
// to it) meanwhile are skipped.
// Returns how many objects of the subtree it notified.
std::size_t notifySubtree(const std::shared_ptr<DisplayObject>& top, const char* type, bool wantOnStage) {
    std::vector<std::shared_ptr<DisplayObject>> objects;
    collectSubtree(top, objects);
    std::size_t notified = 0;
    for (const auto& o : objects) {
        // Checked just before each delivery, as an earlier listener may have moved this object.
        if ((o->stageRaw() != nullptr) != wantOnStage) continue;
        Event e(type);
        o->dispatchEvent(e);
        ++notified;
    }
    return notified;
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may outlive the container through other owners and must not keep a pointer to it.
    // No events are sent here.
    for (auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    if (child.get() == this) throw std::invalid_argument("addChild: an object cannot contain itself");
    // A cycle would make every walk along the parents endless.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this))
        throw std::invalid_argument("addChild: an object cannot contain its ancestor");
    if (child->parent_ == this) {
        // Only a reorder: the child keeps its place in the tree, so no events.
        const int top = numChildren() - 1;
        // `addChild` on an existing child passes the child count: with three children that is 3,
        // cut to 2, so the child moves to the top.
        setChildIndex(child, std::min(index, top));
        return child;
    }
    // This sends the removal events. The by-value `child` keeps the object alive between the two
    // parents.
    if (child->parent_) child->parent_->removeChild(child.get());
    if (child->parent_) return child;  // a listener put it somewhere else meanwhile
    insertNew(child, index);
    return child;
}

void DisplayObjectContainer::insertNew(std::shared_ptr<DisplayObject> child, int index) {
    // A listener may have changed the number of children since the caller chose the index.
    // Negative values go to the bottom, too large ones to the top.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // Set before `touch()` and the event, so that both already find the child in its new place.
    child->parent_ = this;
    touch();
    Event added(DisplayEvents::ADDED, true);
    child->dispatchEvent(added);
    // A listener of the first event may have taken the child away again, and then this container
    // has nothing to announce.
    if (child->parent_ == this && stageRaw()) notifySubtree(child, DisplayEvents::ADDED_TO_STAGE, true);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return nullptr;
    // Holds the child through the events and the erase, which may drop the last other reference.
    std::shared_ptr<DisplayObject> keep = children_[getChildIndex(child)];
    Event removed(DisplayEvents::REMOVED, true);
    keep->dispatchEvent(removed);
    // Runs before the unlinking, because `notifySubtree` skips objects that no longer reach a
    // stage. The stage is told how many objects were notified.
    if (Stage* stage = stageRaw(); stage && keep->parent_ == this)
        stage->noteDeparture(notifySubtree(keep, DisplayEvents::REMOVED_FROM_STAGE, true));
    // Looked up afresh, since listeners may have reordered or removed children.
    const int index = getChildIndex(child);
    if (index < 0) return keep;  // a listener moved it already
    children_.erase(children_.begin() + index);
    keep->parent_ = nullptr;
    touch();
    childRemoved(keep.get());
    // Has to follow the unlinking, when the dragged object no longer finds a stage. This also
    // covers a drag on a descendant of the removed child.
    if (auto d = Sprite::dragged(); d && !d->stageRaw()) Sprite::cancelDrag();
    return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    std::shared_ptr<DisplayObject> c = children_[index];
    removeChild(c.get());
    return c;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    begin = std::max(begin, 0);
    // `end` is inclusive. Going downwards keeps the remaining indices valid: for 1 to 3 it removes
    // 3, 2, 1. The inner check covers listeners that shorten the list further.
    for (int i = std::min(end, numChildren() - 1); i >= begin; --i)
        if (i < numChildren()) removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

// Searches direct children only; among equal names the lowest in depth wins.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    const int from = getChildIndex(child.get());
    if (from < 0) return;
    // The index is the final position: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == from) return;
    // `child` may be a reference into `children_`, which the erase would shift, so a copy is taken
    // first.
    std::shared_ptr<DisplayObject> keep = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
    touch();
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
    const int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
    if (ia < 0 || ib < 0 || ia == ib) return;
    std::swap(children_[ia], children_[ib]);
    touch();
}

// Climbs from `other` instead of searching the subtree, so the cost is its depth. An object
// contains itself, and null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Rectangle DisplayObjectContainer::boundsThrough(const Matrix& toSpace) const {
    Rectangle r = toSpace.applyBox(contentBounds());
    // Each child's matrix is applied before `toSpace`, so boxes are mapped once into the target
    // space and not boxed again at each level.
    for (const auto& c : children_) r = r.unite(c->boundsThrough(c->localMatrix().then(toSpace)));
    return r;
}

bool DisplayObjectContainer::hitSubtree(Point local, bool visibleOnly) const {
    // Starts with the topmost child and stops at the first hit; the container's own content comes
    // last.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const DisplayObject& c = **it;
        if (visibleOnly && !c.visible()) continue;
        if (c.isMask()) continue;
        const Matrix& m = c.localMatrix();
        if (m.determinant() == 0) continue;
        // For an unrotated child at x 10 with a scale of 2, a local x of 30 becomes (30 - 10) / 2
        // = 10.
        const Point p = m.inverted().apply(local);
        if (const auto& mask = c.mask()) {
            // The mask may sit anywhere in the tree, so the point travels through stage space into
            // the mask's own. Visibility is ignored there, so a hidden mask still limits hits.
            const Point stagePt = c.localToGlobal(p);
            const Matrix mm = mask->concatenatedMatrix();
            if (mm.determinant() == 0 || !mask->hitSubtree(mm.inverted().apply(stagePt), false)) continue;
        }
        if (c.hitSubtree(p, visibleOnly)) return true;
    }
    return hitContent(local);
}

}  // namespace engine

#pragma once
// A display object with an ordered list of children (index 0 is drawn first, at the bottom).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/InteractiveObject.h"

namespace engine {

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    // Re-parents `child` and puts it on top. A child already here is only moved to the top
    // (no ADDED / ADDED_TO_STAGE again). Adding an ancestor of this object (or itself) throws
    // std::invalid_argument.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // index is clamped to [0, numChildren].
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Does nothing when `child` is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    // Null when out of range.
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes children [begin, end] (inclusive, clamped), topmost first.
    void removeChildren(int begin = 0, int end = 0x7fffffff);

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Null when out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The lowest child with that name; null when there is none.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> getChildAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // −1 when absent.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const { return getChildIndex(child.get()); }
    // Moves a child to `index` (clamped); nothing when absent.
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    // True for itself and any descendant.
    bool contains(const DisplayObject* other) const;
    bool contains(const std::shared_ptr<DisplayObject>& other) const { return contains(other.get()); }

    // Off: pointer hits on descendants make this container the target.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    // The live list, bottom first. Copy it before iterating if the loop body may change the tree.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    Rectangle boundsThrough(const Matrix& toSpace) const override;
    bool hitSubtree(Point local, bool visibleOnly) const override;

protected:
    // Told after a child joined or left (timeline bookkeeping uses it).
    virtual void childRemoved(DisplayObject* child) {}

private:
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;

    void insertNew(std::shared_ptr<DisplayObject> child, int index);
};

}  // namespace engine

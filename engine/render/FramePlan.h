#pragma once
// What a frame of the stage will draw, worked out before drawing it: every leaf in paint order
// with its device box and a signature of everything that decides its pixels, which leaves are
// wholly under an opaque leaf above them (so need not be drawn), and, against the previous
// frame's plan, the device areas that changed.
//
// A leaf is a drawing, a picture, a bitmap or a text field; a filtered or masked object counts
// as one leaf with its subtree, since it is composited as one.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/display/ColorTransform.h"
#include "engine/display/Geometry.h"

namespace engine {

class DisplayObject;
class Graphics;
class Stage;

class FramePlan {
public:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
        bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
        Box unite(const Box& o) const;
    };
    // The area of a leaf that surely hides what lies under it (empty when none), or nothing
    // while that can't be told yet (its raster isn't made). The renderer answers from what it
    // knows of its cached rasters.
    using CoverTest =
        std::function<std::optional<Box>(const DisplayObject& leaf, const Matrix& toDevice, const ColorTransform& ct)>;

    // Plans the stage drawn through `toDevice` into a device of `width` × `height`;
    // `filterScale` is the factor filter sizes are drawn at. Leaves whose signature is the same
    // as in `previous` take their boxes from there.
    void build(const Stage& stage, const Matrix& toDevice, int width, int height, double filterScale,
               const CoverTest& cover, const FramePlan* previous = nullptr);
    void clear();

    // Whether the object (a leaf) is wholly hidden under an opaque leaf drawn after it.
    bool hidden(const DisplayObject* leaf) const { return !hidden_.empty() && hidden_.count(leaf) != 0; }
    std::size_t leafCount() const { return leaves_.size(); }
    // Whether the object is one of the frame's leaves (shown or hidden).
    bool has(const DisplayObject* leaf) const { return index_.count(leaf) != 0; }
    // Calls `f` with every leaf the frame shows (not hidden), in paint order.
    template <class F>
    void eachShown(F&& f) const {
        for (const Leaf& leaf : leaves_)
            if (!leaf.hidden) f(leaf.obj);
    }
    std::size_t hiddenCount() const { return hidden_.size(); }
    // The device box of everything a container (or button) draws, empty when it draws nothing;
    // null for objects the plan did not walk into as containers.
    const Box* subtreeBox(const DisplayObject* obj) const {
        auto it = subtrees_.find(obj);
        return it == subtrees_.end() ? nullptr : &it->second;
    }
    // Whether a leaf the frame shows hides the whole device (the background never shows).
    bool coversDevice() const { return coversDevice_; }
    // The leaf drawn over all the others, null when the frame shows none.
    const DisplayObject* topLeaf() const { return leaves_.empty() ? nullptr : leaves_.back().obj; }

    // What is on the stage and shown but draws nothing this frame, since it lies wholly off the
    // device (a tray waiting to slide in): pictures and composited objects, each with the matrix
    // it is drawn through. Hidden and fully transparent objects are left out: what may never
    // show must not fill the picture cache.
    struct Waiting {
        const DisplayObject* obj;
        Matrix toDevice;
    };
    const std::vector<Waiting>& waiting() const { return waiting_; }

    // The device areas where this plan's frame differs from `previous`'s, merged into at most
    // `maxBoxes` boxes. `whole` is set when everything must be drawn again (paint order changed,
    // or the areas cover most of the device). The leaf `ignore` counts in neither frame.
    std::vector<Box> changedSince(const FramePlan& previous, std::size_t maxBoxes, bool& whole,
                                  const DisplayObject* ignore = nullptr) const;
    // When this plan is `previous`'s with leaves added after all of them (its leaves the same,
    // in the same places, shown as they were or newly hidden under an added opaque leaf): how
    // many were added. Drawing just those over `previous`'s frame gives this plan's frame.
    // 0 otherwise.
    std::size_t addedOnTop(const FramePlan& previous) const;
    // Whether `obj` is one of the first `count` leaves.
    bool leafBefore(const DisplayObject* obj, std::size_t count) const {
        auto it = index_.find(obj);
        return it != index_.end() && it->second < count;
    }
    // The device boxes of the leaves from `first` on that the frame shows.
    std::vector<Box> shownBoxesFrom(std::size_t first) const;
    // Merges `boxes`, the pair whose union grows least first (overlapping pairs always), until
    // at most `maxBoxes` are left.
    static void mergeBoxes(std::vector<Box>& boxes, std::size_t maxBoxes);

private:
    struct Leaf {
        const DisplayObject* obj;
        std::uint64_t signature;
        Box box;
        bool hidden;
        bool coverKnown;
    };
    void visit(const DisplayObject& obj, const Matrix& parentToDevice, const ColorTransform& parentCt);
    // False when the leaf lies off the device (it is not added).
    bool addLeaf(const DisplayObject& obj, const Rectangle& deviceBox, std::uint64_t signature,
                 const std::optional<Box>& cover);
    // Adds the leaf as `previous` had it, when its signature is the same there; a cover it
    // could not tell then is asked for again with `m` and `ct`.
    bool reuse(const DisplayObject& obj, std::uint64_t signature, const Matrix* m = nullptr,
               const ColorTransform* ct = nullptr);
    Box clampToDevice(Box b) const;
    // Adds the areas of leaves both frames draw that changed places in the order (`mine` and
    // `theirs`, the same leaves in this frame's and `previous`'s order); false when the two
    // cannot be matched one to one.
    bool addReordered(const FramePlan& previous, const std::vector<const DisplayObject*>& mine,
                      const std::vector<const DisplayObject*>& theirs, std::vector<Box>& boxes) const;
    // Records the box of the leaves added since `firstLeaf` as `obj`'s subtree.
    void noteSubtree(const DisplayObject& obj, std::size_t firstLeaf);

    std::vector<Leaf> leaves_;
    std::vector<Box> covers_;  // parallel to leaves_
    std::unordered_map<const DisplayObject*, std::size_t> index_;
    std::unordered_set<const DisplayObject*> hidden_;
    std::unordered_map<const DisplayObject*, Box> subtrees_;
    std::vector<Waiting> waiting_;
    int width_ = 0, height_ = 0;
    bool coversDevice_ = false;
    double filterScale_ = 1;
    const CoverTest* cover_ = nullptr;
    const FramePlan* previous_ = nullptr;
};

}  // namespace engine

/*
 * Applies one simple change to the direct children of a clip: removing them, hiding them, stopping
 * them, turning off their inner pointer events or noting where they are. Except for removal, the
 * work goes through one helper that picks the children that are movie clips, optionally by the
 * start of their name. A null clip is accepted and does nothing.
 */
#include "src/shell/ChildrenMethod.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"

namespace {

bool startsWith(const std::string& name, std::string_view prefix) {
    // An empty prefix matches every name, which is how the versions without a prefix reach all
    // clips.
    return name.size() >= prefix.size() && std::string_view(name).substr(0, prefix.size()) == prefix;
}

// Calls fn on every child that is a clip (and whose name begins with `prefix`), over a copy
// of the list so fn may change the tree.
template <class Fn>
void forClipChildren(const ChildrenMethod::Clip& clip, std::string_view prefix, Fn fn) {
    if (!clip) return;
    auto children = clip->children();
    for (const auto& child : children) {
        // Text fields, bitmaps and other children that are not clips fail this cast and are left
        // alone.
        auto mc = std::dynamic_pointer_cast<engine::MovieClip>(child);
        if (mc && startsWith(mc->name(), prefix)) fn(*mc);
    }
}

}  // namespace

void ChildrenMethod::removeChildren(const Clip& clip) {
    if (!clip) return;
    // Goes from the last index down, so a removal never shifts a child still to come: three
    // children go as 2, 1, 0. Children of any kind are removed, not only clips.
    for (int i = clip->numChildren() - 1; i >= 0; --i) clip->removeChildAt(i);
}

void ChildrenMethod::child_childrenMouseEnabled(const Clip& clip) { child_childrenMouseEnabledByName(clip, ""); }

void ChildrenMethod::child_childrenMouseEnabledByName(const Clip& clip, std::string_view prefix) {
    // Turns pointer events off for what lies inside each matching clip; the clip itself can still
    // be a target.
    forClipChildren(clip, prefix, [](engine::MovieClip& mc) { mc.setMouseChildren(false); });
}

void ChildrenMethod::child_visibleFalse(const Clip& clip) {
    forClipChildren(clip, "", [](engine::MovieClip& mc) { mc.setVisible(false); });
}

std::vector<ChildrenMethod::SavedPosition> ChildrenMethod::child_savePosition(const Clip& clip,
                                                                              std::string_view prefix) {
    std::vector<SavedPosition> saved;
    // Entries follow the child order, with positions relative to the parent; nothing is moved.
    forClipChildren(clip, prefix, [&saved](engine::MovieClip& mc) { saved.push_back({mc.self(), mc.x(), mc.y()}); });
    return saved;
}

void ChildrenMethod::child_stop(const Clip& clip) { child_stopByName(clip, ""); }

void ChildrenMethod::child_stopByName(const Clip& clip, std::string_view prefix) {
    // Only the direct children are told to stop; clips nested deeper are not visited.
    forClipChildren(clip, prefix, [](engine::MovieClip& mc) { mc.stop(); });
}

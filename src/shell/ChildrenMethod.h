#pragma once
// Static operations on the children of a clip.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

class ChildrenMethod {
public:
    using Clip = std::shared_ptr<engine::DisplayObjectContainer>;

    // A clip child's position as child_savePosition found it.
    struct SavedPosition {
        std::shared_ptr<engine::DisplayObject> child;
        double px = 0;
        double py = 0;
    };

    // Removes every child, from the last to the first.
    static void removeChildren(const Clip& clip);
    // Each child clip becomes one pointer target: its own children take no pointer events.
    static void child_childrenMouseEnabled(const Clip& clip);
    // The same, for child clips whose name begins with `prefix`.
    static void child_childrenMouseEnabledByName(const Clip& clip, std::string_view prefix);
    // Hides every child clip.
    static void child_visibleFalse(const Clip& clip);
    // The x and y of every child clip whose name begins with `prefix`, in display order.
    static std::vector<SavedPosition> child_savePosition(const Clip& clip, std::string_view prefix);
    // Stops every child clip.
    static void child_stop(const Clip& clip);
    // Stops every child clip whose name begins with `prefix`.
    static void child_stopByName(const Clip& clip, std::string_view prefix);
};

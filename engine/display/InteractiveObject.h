#pragma once
// A display object that can be the target of pointer events.

#include "engine/display/DisplayObject.h"

namespace engine {

class InteractiveObject : public DisplayObject {
public:
    // Off: this object is never the target; its own area counts for its nearest interactive
    // ancestor. Off together with mouseChildren off (containers): the whole object is
    // transparent to the pointer.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

private:
    bool mouseEnabled_ = true;
};

}  // namespace engine

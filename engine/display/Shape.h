#pragma once
// A display object made only of vector drawing; pointer hits on it count for its parent.

#include "engine/display/DisplayObject.h"
#include "engine/display/Graphics.h"

namespace engine {

class Shape : public DisplayObject {
public:
    Shape() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(Point local) const override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
};

}  // namespace engine

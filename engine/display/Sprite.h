#pragma once
// A container with its own vector drawing (below its children), hand cursor and dragging.

#include <optional>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"

namespace engine {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() : graphics_(this) {}

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    // Either one asks for the hand cursor while this is (or contains) the pointer's target.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // The hand is shown when buttonMode is on and useHandCursor is not turned off.
    bool wantsHandCursor() const { return buttonMode_ && useHandCursor_; }

    // Makes this the one dragged object (ending any other drag). With lockCenter the
    // registration point jumps under the pointer; otherwise the current offset is kept.
    // `bounds` (parent space) limits where the registration point may go.
    void startDrag(bool lockCenter = false, std::optional<Rectangle> bounds = std::nullopt);
    // Ends the drag if this is the dragged object.
    void stopDrag();
    bool isDragged() const;
    // The object being dragged, if any.
    static std::shared_ptr<Sprite> dragged();
    // Moves the dragged object for a pointer at stage (x, y); the stage calls this.
    static void updateDrag(double stageX, double stageY);
    // Ends any drag (a test fixture or the host resetting).
    static void cancelDrag();

    Rectangle contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(Point local) const override { return graphics_.hitTest(local); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

}  // namespace engine

#pragma once
// The non-clip button: four state objects, shown by pointer state. The state objects are
// not children (they have no parent); the button draws and hit-tests them in its own space.

#include <memory>

#include "engine/display/InteractiveObject.h"

namespace engine {

class SimpleButton : public InteractiveObject {
public:
    enum class State { Up, Over, Down };

    SimpleButton(std::shared_ptr<DisplayObject> up = nullptr, std::shared_ptr<DisplayObject> over = nullptr,
                 std::shared_ptr<DisplayObject> down = nullptr, std::shared_ptr<DisplayObject> hitTest = nullptr);
    ~SimpleButton() override;

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    // Where the button is hit; the up state when unset.
    const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> s);
    void setOverState(std::shared_ptr<DisplayObject> s);
    void setDownState(std::shared_ptr<DisplayObject> s);
    void setHitTestState(std::shared_ptr<DisplayObject> s);

    // A disabled button stays up and is not a pointer target.
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    State state() const { return state_; }
    // The stage sets it from the pointer (over / pressed).
    void setState(State s);
    // The object to draw now (falls back to the up state); may be null.
    std::shared_ptr<DisplayObject> currentStateObject() const;

    Rectangle contentBounds() const override;
    bool hitContent(Point local) const override;
    Rectangle boundsThrough(const Matrix& toSpace) const override;

private:
    std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
    bool enabled_ = true, useHandCursor_ = true;
    State state_ = State::Up;

    void adopt(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> s);
};

}  // namespace engine

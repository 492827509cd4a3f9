#pragma once
// Pointer events routed by the stage.

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class DisplayObject;

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";  // does not bubble
    static constexpr const char* ROLL_OUT = "rollOut";    // does not bubble
    static constexpr const char* CLICK = "click";

    explicit MouseEvent(std::string type, bool bubbles = true, double stageX = 0, double stageY = 0, double localX = 0,
                        double localY = 0, bool buttonDown = false)
        : Event(std::move(type), bubbles, false),
          stageX(stageX),
          stageY(stageY),
          localX(localX),
          localY(localY),
          buttonDown(buttonDown) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }

    double stageX, stageY;
    double localX, localY;  // in the target's own space
    bool buttonDown;
    // For over/out and roll events: the object the pointer came from or goes to.
    std::weak_ptr<DisplayObject> relatedObject;
};

}  // namespace engine

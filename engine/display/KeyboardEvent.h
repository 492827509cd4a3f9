#pragma once
// Key presses, dispatched on the stage (listeners there use priorities to pre-empt each other).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, std::uint32_t keyCode, std::uint32_t charCode = 0)
        : Event(std::move(type), true, true), keyCode(keyCode), charCode(charCode) {}

    std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }

    std::uint32_t keyCode;
    std::uint32_t charCode;
};

}  // namespace engine

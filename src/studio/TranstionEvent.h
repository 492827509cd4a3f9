#pragma once
// The game chooser's event: "full in" when a choice button was tapped, carrying the root frame
// label to go to; "full out" once the panel has slid out and hidden itself.

#include <memory>
#include <string>

#include "engine/core/Event.h"

class TranstionEvent : public engine::Event {
public:
    static constexpr const char* FULL_IN = "full in";
    static constexpr const char* FULL_OUT = "full out";

    explicit TranstionEvent(std::string type, std::string sceneLabel = {}, bool bubbles = false,
                            bool cancelable = false)
        : engine::Event(std::move(type), bubbles, cancelable), sceneLabel(std::move(sceneLabel)) {}

    std::unique_ptr<engine::Event> clone() const override {
        return std::make_unique<TranstionEvent>(type(), sceneLabel, bubbles(), cancelable());
    }

    // "game1" or "game2"; empty (none) on "full out".
    std::string sceneLabel;
};

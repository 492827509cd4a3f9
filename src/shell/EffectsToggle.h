#pragma once
// The effects toggle (library clip 元件6copy_56, placed as sfxbtn): frame 1 on, frame 2 off.
// The root's effect operations read its frame; it also pauses SoundPlayControl's effects.
// Reacts on click (press and release).

#include "engine/display/MovieClip.h"

namespace engine {
class Event;
}

class EffectsToggle : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "元件6copy_56";

    EffectsToggle();

    // True while the toggle shows frame 1.
    bool isOn() const { return currentFrame() == 1; }

private:
    void frame1();
    void onClick(engine::Event& event);
};

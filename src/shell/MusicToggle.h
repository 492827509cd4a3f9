#pragma once
// The music toggle (library clip 元件6_55, placed as musicBt): frame 1 on, frame 2 off.
// Every time frame 1 is shown it starts the music, so a newly placed toggle starts on and
// the music with it. Reacts on click (press and release).

#include "engine/display/MovieClip.h"

namespace engine {
class Event;
}

class MusicToggle : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "元件6_55";
    static constexpr const char* MUSIC = "BGM";

    MusicToggle();

private:
    void frame1();
    void setUp(engine::Event& event);
    void onClick(engine::Event& event);
};

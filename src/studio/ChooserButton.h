#pragma once
// A choice button of the game chooser (ba1, ba2). Frames 1 to 10 are its intro; frame 1 stops,
// and on frame 11 it stops, plays its sparkle burst `mov` and dispatches "over".

#include "engine/display/MovieClip.h"

class ChooserButton : public engine::MovieClip {
public:
    static constexpr const char* NAIL = "ChooserButtonNail";
    static constexpr const char* SPA = "ChooserButtonSpa";
    static constexpr const char* OVER = "over";
    static constexpr int INTRO_END = 10;
    static constexpr int READY = 11;

    ChooserButton();

private:
    void ready();
};

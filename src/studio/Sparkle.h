#pragma once
// The sparkle where a nail is finished: shown and played, it runs once through its 25 frames
// and hides itself. It never takes pointer events.

#include "engine/display/MovieClip.h"

class Sparkle : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "StudioSparkle";
    static constexpr int LAST_FRAME = 25;
    Sparkle();
};

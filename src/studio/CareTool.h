#pragma once
// The nail-care tool: one pointer target with a hand cursor; `mov` is its rubbing animation
// and `hit` the filing tip at its origin.

#include "engine/display/MovieClip.h"

class CareTool : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "StudioCareTool";
    CareTool();
};

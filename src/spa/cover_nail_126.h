#pragma once
// The foot spa's feet layer `leg`: every spot, the water, the two timers and the two zoomed
// feet, which stay hidden until step 7 shows the one of its pass.

#include "engine/display/MovieClip.h"

class cover_nail_126 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "cover_nail_126";
    cover_nail_126();
};

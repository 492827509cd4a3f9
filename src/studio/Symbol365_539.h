#pragma once
// The mixer's sparkle `anim`: frame 1 is still; frame 2 bursts and plays "starmc". Going to
// frame 1 and then 2 restarts it.

#include "engine/display/MovieClip.h"

class Symbol365_539 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol365_539";
    Symbol365_539();
    void restart();
};

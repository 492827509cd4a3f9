#pragma once
// Artwork laid over the screen that lets presses pass to what lies beneath it.

#include "engine/display/MovieClip.h"

class DecorationClip : public engine::MovieClip {
public:
    DecorationClip();
};

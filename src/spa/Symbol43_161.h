#pragma once
// The water of the foot bath (`place51`): frame 1 empty, frame 100 full; it has two hints.

#include "src/spa/SpotClip.h"

class Symbol43_161 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol43_161";
    Symbol43_161();
};

#pragma once
// A 50-frame rub spot (steps 11, 14 and 18), done at frame 50.

#include "src/spa/SpotClip.h"

class Symbol57copy2_180 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol57copy2_180";
    Symbol57copy2_180();
};

#pragma once
// A 50-frame rub spot (steps 11, 14 and 18), done at frame 50.

#include "src/spa/SpotClip.h"

class Symbol10copy_168 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol10copy_168";
    Symbol10copy_168();
};

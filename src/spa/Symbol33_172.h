#pragma once
// A foot's spot of steps 1 and 2 (`place11`, `place12`): it plays to 20 for the first step and from 21 to 27 for the
// second.

#include "src/spa/SpotClip.h"

class Symbol33_172 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol33_172";
    Symbol33_172();
};

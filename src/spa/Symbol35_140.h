#pragma once
// A toenail spot of step 3: the clipper snips at frame 3; the spot hides its own hint at the end.

#include "src/spa/SpotClip.h"

class Symbol35_140 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol35_140";
    Symbol35_140();
};

#pragma once
// A drop spot of step 17 (`place171`, `place172`).

#include "src/spa/SpotClip.h"

class Symbol57_177 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol57_177";
    Symbol57_177();
};

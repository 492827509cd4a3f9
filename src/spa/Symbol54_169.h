#pragma once
// A drop spot of step 11 (`place111`, `place112`).

#include "src/spa/SpotClip.h"

class Symbol54_169 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol54_169";
    Symbol54_169();
};

#pragma once
// A drop spot of step 10 on a zoomed foot (`place101` to `place103`).

#include "src/spa/SpotClip.h"

class Symbol48_187 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol48_187";
    Symbol48_187();
};

#pragma once
// A rub spot of step 8 on a zoomed foot (`place81` to `place83`), done at frame 33.

#include "src/spa/SpotClip.h"

class Symbol44_184 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol44_184";
    Symbol44_184();
};

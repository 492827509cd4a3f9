#pragma once
// A rub spot of step 9 on a zoomed foot (`place91` to `place95`), done at frame 20.

#include "src/spa/SpotClip.h"

class Symbol34_183 : public SpotClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol34_183";
    Symbol34_183();
};

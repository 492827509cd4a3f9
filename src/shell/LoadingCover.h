#pragma once
// The root's loading cover `loadingMc` (library clip "元件234_35"): stops and hides itself at its
// first frame.

#include "engine/display/MovieClip.h"

class LoadingCover : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "元件234_35";
    LoadingCover();
};

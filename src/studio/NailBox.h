#pragma once
// A nail's polish holder `box`: empty, or one swatch picture laid at (0, 0).

#include <optional>

#include "engine/display/Sprite.h"

class NailBox : public engine::Sprite {
public:
    static constexpr const char* CLASS_NAME = "NailBox";

    // The swatch number (1 to 55) of the picture shown; 0 once the remover wiped it; absent on
    // a nail that was never painted.
    std::optional<int> colorId;
};

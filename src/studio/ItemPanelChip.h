#pragma once
// A custom colour's chip `cc`: its frame is the colour (1 to 28), its child `pattern` shows the
// pattern (1 to 10; 20 for none) and lets presses through to the chip.

#include "engine/display/MovieClip.h"

class ItemPanelChip : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "元件57copy_438";
    static constexpr int COLOURS = 28;
    static constexpr int NO_PATTERN = 20;

    ItemPanelChip();
    void childrenReady() override;

    // The chip's colour and the frame of its pattern (NO_PATTERN when it has none).
    int colour() const { return currentFrame(); }
    int pattern() const;
};

#pragma once
// The second set of custom-colour slots (in the decoration screen's drawer): its child `con`
// holds ten slots `ma1` … `ma10`, filled from the game store at frame 4.

#include "engine/display/MovieClip.h"

class ItemPanelTray : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "元件134_362";
    static constexpr int FILLED_FRAME = 4;

    ItemPanelTray();
};

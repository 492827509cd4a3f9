#pragma once
// The holder a screen carries for the language picker: on its first frame it stops and, the
// first time that frame runs, swaps its placeholder art for the root localizer's picker
// (main.LOC.mcComboBox, which redraws every field of the root's string table first).

#include "engine/display/MovieClip.h"

class LanguagesComboBox_20 : public engine::MovieClip {
public:
    static constexpr const char* CLIP_NAME = "LanguagesComboBox_20";

    LanguagesComboBox_20();

private:
    bool filled_ = false;
    void frame1();
};

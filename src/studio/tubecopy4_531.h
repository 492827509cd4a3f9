#pragma once
// Tube clip tubecopy4_531: "clickso" at frame 2, waits for its tap at frame 6, "insertso" at frame 12;
// at frame 30 it sets the mixer to its frame 2.

#include "src/studio/MachineTube.h"

class tubecopy4_531 : public MachineTube {
public:
    static constexpr const char* CLASS_NAME = "tubecopy4_531";
    tubecopy4_531() : MachineTube({2, 6, 12, AtFitted::MixerToFrame2}) {}
};

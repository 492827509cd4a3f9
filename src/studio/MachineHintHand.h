#pragma once
// The colour machine's hint hand: points and taps in a loop, and never takes a press, so a tap
// on what it points at lands there.

#include "engine/display/MovieClip.h"

class MachineHintHand : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "MachineHintHand";
    MachineHintHand() {
        setMouseEnabled(false);
        setMouseChildren(false);
    }
};

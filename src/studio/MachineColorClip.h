#pragma once
// A nail's custom-colour layer `machine_color`: frames 1 to 28 are the colour machine's
// colours, frame 30 none. Its `parttern` lives on every frame (so a capture always finds it)
// but is shown only while a colour is, so wiping the colour wipes its pattern too.

#include "engine/display/MovieClip.h"

class MachineColorClip : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "StudioMachineColor";
    static constexpr int FRAMES = 30;
    MachineColorClip();

private:
    void showPattern();
};

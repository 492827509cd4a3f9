#pragma once
// The older slot page `slotMc`, of the same layout as UISlotPage2. No control opens it: on its
// first frame it hides itself and fills its title, and that is all it does.

#include "engine/display/MovieClip.h"

class UISlotPage : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "UISlotPage";
    UISlotPage();

private:
    void frame1();
};

#pragma once
// The popup container: the elements of the popup on screen are its children. The
// controller registers it as "this".

#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupElement.h"

class TalPopup : public engine::MovieClip, public IPopupElement {
public:
    // Removes every child, topmost first.
    void dispose() override;
};

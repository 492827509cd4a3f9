#pragma once
// What the popup controller registers: every element of a popup and the popup container.
//
// The controller makes an element by the prefix of its name (PopupElementKinds), adds it on
// top of the popup container's children (so it is on the stage), registers it under its
// full name and then sets its parameters in text order through setPopupProperty, each
// given as text. The element scripts arrive the same way: "onStart" (run at once through
// CtrlEU::INS->parseCmdList), "onPress" (kept; run on each press), "onEf" (kept; the
// controller runs it every frame, see IPopupEnterFramable) and the flag "clicked".
// When its popup is replaced or the popups end, the controller calls dispose once and the
// container then drops it; the element must let go of every listener it added.

#include "src/privacy/IPopupPropertyHost.h"

class IPopupElement : public IPopupPropertyHost {
public:
    virtual void dispose() = 0;
};

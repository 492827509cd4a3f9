/*
 * Keeps the pointer on one child of a flag button and switches the button between its two frames.
 */
#include "src/localization/LocBtnMc.h"

#include "engine/display/InteractiveObject.h"

void LocBtnMc::passPointerThrough(const std::shared_ptr<engine::DisplayObject>& child) {
    // A null child fails both casts and is skipped; a container needs its children switched off
    // too, or they could still catch the pointer.
    if (auto io = std::dynamic_pointer_cast<engine::InteractiveObject>(child)) io->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) c->setMouseChildren(false);
}

void LocBtnMc::childrenReady() {
    stop();
    passPointerThrough(getChildByName("txt"));
    passPointerThrough(getChildByName("flag"));
    if (auto msk = getChildAs<engine::Sprite>("msk")) msk->setButtonMode(true);
}

void LocBtnMc::highlight(bool on) {
    const int frame = on ? 2 : 1;
    if (currentFrame() != frame) gotoAndStop(frame);
}

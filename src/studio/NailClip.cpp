/*
 * Finds the layers of a nail and reads its index from its name. The finders are static and take a
 * plain movie clip that may be null, answering null for a null nail, so callers can chain them
 * with one check at the end.
 */
#include "src/studio/NailClip.h"

#include "src/studio/NailBox.h"

void NailClip::childrenReady() {
    stop();
    setMouseChildren(false);
}

std::shared_ptr<NailBox> NailClip::boxOf(const engine::MovieClip* nail) {
    return nail ? nail->getChildAs<NailBox>("box") : nullptr;
}

std::shared_ptr<engine::MovieClip> NailClip::machineColorOf(const engine::MovieClip* nail) {
    return nail ? nail->getChildAs<engine::MovieClip>("machine_color") : nullptr;
}

std::shared_ptr<engine::MovieClip> NailClip::partternOf(const engine::MovieClip* nail) {
    auto colour = machineColorOf(nail);
    return colour ? colour->getChildAs<engine::MovieClip>("parttern") : nullptr;
}

std::shared_ptr<engine::DisplayObject> NailClip::ggOf(const engine::MovieClip* nail) {
    return nail ? nail->getChildByName("gg") : nullptr;
}

void NailClip::resetCustomColour(const engine::MovieClip* nail) {
    // The pattern is reached through the colour clip, so it is set while that clip still stands on
    // its old frame.
    if (auto pattern = partternOf(nail)) pattern->gotoAndStop(pattern->totalFrames());
    if (auto colour = machineColorOf(nail)) colour->gotoAndStop(NONE_COLOR_FRAME);
}

int NailClip::indexOf(std::string_view name) {
    // "mczj3" gives 3, while "mczj" is too short and "mczjx" has no digit, so both give -1.
    if (name.size() < 5 || name.substr(0, 4) != PREFIX) return -1;
    char c = name[4];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

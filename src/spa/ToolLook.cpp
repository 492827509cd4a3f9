/*
 * Rewinds with gotoAndStop, so one start gives one sound and no loop.
 */
#include "src/spa/ToolLook.h"

#include "src/spa/SpaRoot.h"

ToolLook::ToolLook(std::string sound, int back) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(3, [this, sound = std::move(sound)] { SpaRoot::playSound(*this, sound); });
    addFrameScript(back, [this] { gotoAndStop(1); });
}

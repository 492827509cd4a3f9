/*
 * Gives spot clips their idle and end behaviour through frame scripts added at construction. The
 * end script is what hands control from a played spot back to the scene.
 */
#include "src/spa/SpotClip.h"

#include "src/spa/SpaRoot.h"
#include "src/spa/Symbol21_120.h"

SpotClip::SpotClip(bool hasTarget2) {
    addFrameScript(1, [this, hasTarget2] {
        stop();
        showHint("target1", false);
        if (hasTarget2) showHint("target2", false);
    });
}

void SpotClip::showHint(const char* name, bool visible) {
    if (auto hint = getChildByName(name)) hint->setVisible(visible);
}

void SpotClip::showHints(bool visible) {
    showHint("target1", visible);
    showHint("target2", visible);
}

void SpotClip::endAt(int frame, Operation operation, bool hideTarget) {
    // Root and scene are looked up when the frame runs, since the clip has no parent yet while its
    // constructor adds the script.
    addFrameScript(frame, [this, operation, hideTarget] {
        stop();
        SpaRoot::playSound(*this, "starmc");
        if (operation)
            if (auto* scene = SpaRoot::sceneOf(*this)) (scene->*operation)();
        if (hideTarget) showHint("target1", false);
    });
}

void SpotClip::soundAt(int frame, std::string sound) {
    addFrameScript(frame, [this, sound = std::move(sound)] { SpaRoot::playSound(*this, sound); });
}

/*
 * Resolves a clip's root and its owning scene by climbing the display list, then forwards sound
 * calls to that root. The root is looked up on each call.
 */
#include "src/spa/SpaRoot.h"

#include "engine/display/DisplayObjectContainer.h"
#include "src/shell/main.h"
#include "src/spa/Symbol21_120.h"

main* SpaRoot::of(const engine::DisplayObject& object) {
    // The cast also fails under a root of another type, so such a clip uses the static pointer as
    // well.
    if (auto* root = dynamic_cast<main*>(object.root().get())) return root;
    return main::instanse;
}

Symbol21_120* SpaRoot::sceneOf(engine::DisplayObject& object) {
    for (engine::DisplayObject* o = &object; o; o = o->parentRaw())
        if (auto* scene = dynamic_cast<Symbol21_120*>(o)) return scene;
    return nullptr;
}

void SpaRoot::playSound(const engine::DisplayObject& from, const std::string& name) {
    if (auto* root = of(from)) root->playSound(name);
}

void SpaRoot::commonSnd(const engine::DisplayObject& from, const std::string& name) {
    if (auto* root = of(from)) root->commonSnd(name);
}

void SpaRoot::stopCommon(const engine::DisplayObject& from) {
    if (auto* root = of(from)) root->stopCommon();
}

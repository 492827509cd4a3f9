/*
 * Builds the shared feet on first request and finds their parts by name. No part is cached: each
 * accessor searches again, so a caller gets the child present at that moment, even after `zjBox`
 * has moved to another shape frame. Nail lookups run through `zjBox`, then `zjCon`, and a null at
 * either step ends the chain with null.
 */
#include "src/studio/HandSkin.h"

#include <string>

#include "engine/library/Library.h"

namespace {

std::shared_ptr<HandSkin>& instanceSlot() {
    static std::shared_ptr<HandSkin> feet;
    return feet;
}

}  // namespace

std::shared_ptr<HandSkin> HandSkin::getInstanse() {
    auto& feet = instanceSlot();
    if (!feet) {
        if (auto* library = engine::Library::shared()) feet = library->createAs<HandSkin>(CLASS_NAME);
        // Without the library's feet, an empty clip keeps the screens working.
        if (!feet) {
            feet = std::make_shared<HandSkin>();
            // Called by hand because this clip is not built by the library. It has no children, so
            // only the `stop()` takes effect.
            feet->childrenReady();
        }
    }
    return feet;
}

// Drops only the reference held here; a screen still holding the old feet keeps them alive, while
// the next `getInstanse()` makes new ones.
void HandSkin::resetForTests() { instanceSlot().reset(); }

void HandSkin::childrenReady() {
    stop();
    if (auto skin = handColorMc()) skin->gotoAndStop(1);
    if (auto holder = zjBox()) holder->gotoAndStop(NO_NAILS);
}

std::shared_ptr<engine::MovieClip> HandSkin::bgMc() const { return getChildAs<engine::MovieClip>("bgMc"); }

std::shared_ptr<engine::MovieClip> HandSkin::handColorMc() const {
    return getChildAs<engine::MovieClip>("handColorMc");
}

std::shared_ptr<engine::MovieClip> HandSkin::zjBox() const { return getChildAs<engine::MovieClip>("zjBox"); }

std::shared_ptr<engine::DisplayObjectContainer> HandSkin::stuffBox() const {
    return getChildAs<engine::DisplayObjectContainer>("stuffBox");
}

std::shared_ptr<engine::MovieClip> HandSkin::zjCon() const {
    auto holder = zjBox();
    return holder ? holder->getChildAs<engine::MovieClip>("zjCon") : nullptr;
}

// The range is checked before the name is built: 9 looks up `mczj9`, while 10 or -1 gives null
// without a search.
std::shared_ptr<engine::MovieClip> HandSkin::nail(int index) const {
    if (index < 0 || index >= NAILS) return nullptr;
    auto con = zjCon();
    return con ? con->getChildAs<engine::MovieClip>("mczj" + std::to_string(index)) : nullptr;
}

int HandSkin::shapeFrame() const {
    auto holder = zjBox();
    return holder ? holder->currentFrame() : NO_NAILS;
}

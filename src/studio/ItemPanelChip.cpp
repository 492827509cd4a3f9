/*
 * Holds a colour chip still on its frame and reports its pattern, switching off the pattern's
 * mouse handling once the children exist.
 */
#include "src/studio/ItemPanelChip.h"

ItemPanelChip::ItemPanelChip() {
    addFrameScript(1, [this] { stop(); });
}

void ItemPanelChip::childrenReady() {
    stop();
    if (auto p = getChildAs<engine::MovieClip>("pattern")) {
        p->stop();
        p->setMouseEnabled(false);
        p->setMouseChildren(false);
    }
}

int ItemPanelChip::pattern() const {
    auto p = getChildAs<engine::MovieClip>("pattern");
    return p ? p->currentFrame() : NO_PATTERN;
}

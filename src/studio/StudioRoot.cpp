/*
 * Forwards the screens' requests to the root and looks up the root's children, with the null check
 * on the root kept here so callers need none. openSlotLoad() combines both: it finds the slot page
 * and passes it to the slotLoad hook, which is empty until it is assigned.
 */
#include "src/studio/StudioRoot.h"

#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "src/shell/main.h"

std::function<void(engine::DisplayObject&)> StudioRoot::slotLoad;

void StudioRoot::addGameContent(const std::string& name) {
    if (main::instanse) main::instanse->addGameContent(name);
}

void StudioRoot::choosepagefun() {
    if (main::instanse) main::instanse->choosepagefun();
}

std::shared_ptr<engine::DisplayObject> StudioRoot::child(std::string_view name) {
    // Callers see the same null for a missing root and a missing child.
    return main::instanse ? main::instanse->getChildByName(name) : nullptr;
}

void StudioRoot::openSlotLoad() {
    auto page = child("slotMc2");
    if (!page) return;
    if (slotLoad) slotLoad(*page);
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(page)) sprite->setButtonMode(true);
}

void StudioRoot::caption(const engine::DisplayObject* button, std::string_view key) {
    auto* holder = dynamic_cast<const engine::DisplayObjectContainer*>(button);
    // A null button, or one that is no container, fails the cast and gives no field, so callers
    // may pass a lookup result unchecked.
    auto field = holder ? holder->getChildAs<engine::TextField>("txt") : nullptr;
    if (field && main::instanse) main::instanse->locTx(field, key, 2, true, "caseUp");
}

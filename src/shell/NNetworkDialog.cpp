/*
 * Binds the dialog's buttons once its children exist and detaches the dialog when one is pressed.
 */
#include "src/shell/NNetworkDialog.h"

#include "engine/core/Log.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"

NNetworkDialog::NNetworkDialog() { engine::log("[NetworkInfoState] NNetworkDialog"); }

void NNetworkDialog::childrenReady() {
    stop();
    for (const char* name : {"closeBtn", "okBtn"}) {
        auto button = getChildByName(name);
        // Either button may be absent from the clip.
        if (!button) continue;
        // The hand cursor and single pointer target need a Sprite; the press listener is bound to
        // a child of any kind.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(button)) {
            sprite->setButtonMode(true);
            sprite->setMouseChildren(false);
        }
        button->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &NNetworkDialog::onButton);
    }
}

void NNetworkDialog::onButton(engine::Event&) {
    engine::log("[NetworkInfoState] closeGui");
    closeGui();
}

void NNetworkDialog::closeGui() {
    // Closing a dialog that has no parent does nothing.
    if (auto p = parent()) p->removeChild(self());
}

/*
 * Fills the slots inside `con` whenever the clip reaches its filled frame, and stops there.
 */
#include "src/studio/ItemPanelTray.h"

#include "src/studio/ItemPanel.h"

ItemPanelTray::ItemPanelTray() {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(FILLED_FRAME, [this] {
        stop();
        if (auto con = getChildAs<engine::DisplayObjectContainer>("con")) ItemPanel::fillSlots(*con);
    });
}

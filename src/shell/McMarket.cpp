/*
 * Prepares the store dialog at its first frame, using the root for both the text lookup and the
 * pointer settings.
 */
#include "src/shell/McMarket.h"

#include "engine/display/TextField.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/main.h"

McMarket::McMarket() {
    addFrameScript(1, [this] { frame1(); });
}

void McMarket::frame1() {
    stop();
    auto* root = dynamic_cast<main*>(this->root().get());
    // Under any other root the clip only stops.
    if (!root) return;
    if (auto txt = getChildAs<engine::TextField>("txt"))
        root->locTx(txt, LocalizationGAMETITLE::IDS_TR_STORE, 2, true, "caseUp");
    root->setMouseEnabled(true);
    root->setButtonMode(true);
}

/*
 * Swaps the placeholder art for the root localizer's picker once; the flag is set before the
 * lookup, so a missing root, localizer or picker leaves the holder empty with no retry.
 */
#include "src/localization/LanguagesComboBox_20.h"

#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/main.h"

LanguagesComboBox_20::LanguagesComboBox_20() {
    addFrameScript(1, [this] { frame1(); });
}

void LanguagesComboBox_20::frame1() {
    stop();
    if (filled_) return;
    filled_ = true;
    while (numChildren() > 0) removeChildAt(numChildren() - 1);

    main* root = dynamic_cast<main*>(this->root().get());
    if (!root) root = main::instanse;
    if (!root || !root->LOC) return;
    if (auto picker = root->LOC->mcComboBox())
        if (auto clip = picker->displayObject()) addChild(clip);
}

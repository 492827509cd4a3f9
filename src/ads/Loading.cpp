/*
 * Registers a script for its first frame that halts the clip there and writes the localised
 * captions. Captions and bar are looked up by name on each use, so a child missing from the
 * library clip is skipped.
 */
#include "src/ads/Loading.h"

#include "engine/display/TextField.h"
#include "src/localization/LocalizationGAMETITLE.h"

Loading::Loading() {
    addFrameScript(1, [this] { frame1(); });
}

std::shared_ptr<engine::DisplayObject> Loading::bar() const {
    auto progress = getChildAs<engine::DisplayObjectContainer>("progress_bar");
    return progress ? progress->getChildByName("bar") : nullptr;
}

void Loading::frame1() {
    stop();
    auto& loc = LocalizationGAMETITLE::instance();
    if (auto field = getChildAs<engine::TextField>("loading"))
        loc.locText(field, LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, LocalizationGAMETITLE::CASE_UP);
    if (auto field = getChildAs<engine::TextField>("wait"))
        loc.locText(field, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1);
}

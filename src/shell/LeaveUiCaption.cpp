/*
 * Maps library clip names to caption specs and registers a factory for each, so a clip created
 * under one of those names knows which field to fill and with which string.
 */
#include "src/shell/LeaveUiCaption.h"

#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/localization/LocalizationGAMETITLE.h"

const std::vector<std::pair<std::string, LeaveUiCaption::Spec>>& LeaveUiCaption::family() {
    using L = LocalizationGAMETITLE;
    // Each row holds the clip name, then the text field's name, the string key and the letter
    // case.
    static const std::vector<std::pair<std::string, Spec>> table = {
        {"resume_gui_789", {"resume", L::IDS_TR_RESUME_THE_GAME, L::CASE_UP_FIRST}},
        {"ok_button_790", {"ok", L::IDS_TR_OK, L::CASE_UP}},
        {"exit_container_792", {"exit", L::IDS_TR_EXIT_THE_GAME, L::CASE_UP_FIRST}},
        {"exit_yes_793", {"yes", L::IDS_TR_YES, L::CASE_UP}},
        {"exit_no_794", {"no", L::IDS_TR_NO, L::CASE_UP}},
    };
    return table;
}

LeaveUiCaption::LeaveUiCaption(Spec spec) : spec_(std::move(spec)) {
    addFrameScript(1, [this] { frame1(); });
}

void LeaveUiCaption::frame1() {
    stop();
    // A clip without the named field is left as it is.
    if (auto field = getChildAs<engine::TextField>(spec_.field))
        LocalizationGAMETITLE::instance().locText(field, spec_.key, 1, true, spec_.caseOption);
}

void LeaveUiCaption::registerCaptions(engine::Library& library) {
    for (const auto& [name, spec] : family()) {
        // The factory outlives this loop, so it captures its own copy of the spec; each call makes
        // a new clip from it.
        Spec s = spec;
        library.registerFactory(
            name, [s] { return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<LeaveUiCaption>(s)); });
    }
}

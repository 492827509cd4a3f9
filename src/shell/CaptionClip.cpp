#include "src/shell/CaptionClip.h"

#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/main.h"

CaptionClip::CaptionClip(Spec spec) : spec_(std::move(spec)) {
    addFrameScript(1, [this] { frame1(); });
}

void CaptionClip::frame1() {
    if (spec_.stops) stop();
    if (spec_.handOnClip) setButtonMode(true);
    main* root = main::instanse;
    if (!root) root = dynamic_cast<main*>(this->root().get());
    if (!root) return;
    if (spec_.handOnRoot) {
        root->setButtonMode(true);
        root->setMouseEnabled(true);
    }
    if (auto field = getChildAs<engine::TextField>(spec_.field))
        root->locTx(field, spec_.key, spec_.lines, true, "caseUp");
}

void CaptionClip::registerCaptions(engine::Library& library) {
    library.registerFactory(PLAY_BUTTON, [] {
        Spec spec;
        spec.key = LocalizationGAMETITLE::IDS_TR_PLAY;
        spec.handOnClip = true;
        spec.handOnRoot = true;
        return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<CaptionClip>(spec));
    });
}

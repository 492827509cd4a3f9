/*
 * Ties the slot pages and their prompt captions to library names, then fills the two hooks through
 * which other screens reach the root's slot page. StudioRoot and ShowSkin hold plain function
 * objects, so neither has to know the page's class.
 */
#include "src/studio/RegisterSlots.h"

#include "engine/library/Library.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/CaptionClip.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/StudioRoot.h"
#include "src/studio/UISlotPage.h"
#include "src/studio/UISlotPage2.h"

namespace {

// The prompt's captions fill their text at their first frame and do not stop there.
void registerCaption(engine::Library& library, const char* className, const char* key, int lines) {
    // The factory runs later and holds the bare key pointer, so the key text must outlive the
    // library's use of it.
    library.registerFactory(className, [key, lines] {
        CaptionClip::Spec spec;
        spec.key = key;
        spec.lines = lines;
        spec.stops = false;
        return std::static_pointer_cast<engine::DisplayObject>(std::make_shared<CaptionClip>(spec));
    });
}

}  // namespace

void registerSlotsClasses(engine::Library& library) {
    library.registerClass<UISlotPage2>(UISlotPage2::CLASS_NAME);
    library.registerClass<UISlotPage>(UISlotPage::CLASS_NAME);
    registerCaption(library, "元件371_31", LocalizationGAMETITLE::IDS_TR_YES, 2);
    registerCaption(library, "元件372_33", LocalizationGAMETITLE::IDS_TR_NO, 2);
    registerCaption(library, "元件438_30", LocalizationGAMETITLE::IDS_TR_OVERWRITE, 3);

    // The hooks receive the page as a plain display object; one that is not a UISlotPage2 is
    // passed over.
    StudioRoot::slotLoad = [](engine::DisplayObject& page) {
        if (auto* slots = dynamic_cast<UISlotPage2*>(&page)) slots->load();
    };
    ShowSkin::slotSave = [](engine::DisplayObject& page) {
        if (auto* slots = dynamic_cast<UISlotPage2*>(&page)) slots->save();
    };
}

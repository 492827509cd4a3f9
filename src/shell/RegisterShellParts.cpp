/*
 * Binds the library names of the sound toggles, the chooser and the store dialog to their classes.
 */
#include "src/shell/RegisterShellParts.h"

#include "engine/library/Library.h"
#include "src/shell/EffectsToggle.h"
#include "src/shell/McMarket.h"
#include "src/shell/MusicToggle.h"
#include "src/studio/ChooserButton.h"
#include "src/studio/UITransitionPage.h"

void registerShellPartsClasses(engine::Library& library) {
    library.registerClass<MusicToggle>(MusicToggle::LIBRARY_NAME);
    library.registerClass<EffectsToggle>(EffectsToggle::LIBRARY_NAME);
    library.registerClass<UITransitionPage>(UITransitionPage::LIBRARY_NAME);
    // One class serves two library symbols, so it is registered once under each name.
    library.registerClass<ChooserButton>(ChooserButton::NAIL);
    library.registerClass<ChooserButton>(ChooserButton::SPA);
    library.registerClass<McMarket>(McMarket::LIBRARY_NAME);
}

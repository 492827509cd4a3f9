/*
 * Passes one library through the registration functions of the game's areas, one after another,
 * and hands the end of the game on to TallyBrook. A new group of library classes needs its own
 * call in registerGameClasses to be registered along with the rest.
 */
#include "GameClasses.h"

#include "engine/library/Library.h"
#include "src/ads/RegisterAds.h"
#include "src/ads/RegisterEngagement.h"
#include "src/localization/RegisterPicker.h"
#include "src/privacy/RegisterSettingsButton.h"
#include "src/privacy/elements/RegisterElements.h"
#include "src/shell/RegisterOverlay.h"
#include "src/shell/RegisterShell.h"
#include "src/shell/RegisterShellParts.h"
#include "src/spa/RegisterSpa.h"
#include "src/studio/RegisterDecor.h"
#include "src/studio/RegisterMachine.h"
#include "src/studio/RegisterSlots.h"
#include "src/studio/RegisterStudio.h"
#include "src/tallybrook/RegisterTallyBrook.h"
#include "src/tallybrook/TallyBrook.h"

void registerGameClasses(engine::Library& library) {
    registerShellClasses(library);
    registerShellPartsClasses(library);
    registerStudioClasses(library);
    registerDecorClasses(library);
    registerSpaClasses(library);
    registerPickerClasses(library);
    registerOverlayClasses(library);
    registerMachineClasses(library);
    registerSlotsClasses(library);
    registerAdsClasses(library);
    registerEngagementClasses(library);
    // The one call here without the library argument: what it registers does not pass through the
    // library given to this function.
    registerPopupElements();
    registerSettingsButton(library);
    registerTallyBrookClasses(library);
}

void shutdownGame() { TallyBrook::shutdown(); }

#include "src/tallybrook/RegisterTallyBrook.h"

#include "src/tallybrook/RegisterInterstitial.h"
#include "src/tallybrook/TallyBrookPanels.h"
#include "src/tallybrook/construct/TallyBrookComponents.h"

void registerTallyBrookClasses(engine::Library& library) {
    registerTallyBrookPanelClasses(library);
    // The facade takes its parts as one set, so the interstitial and the panels go in together.
    TallyBrookComponents parts;
    addInterstitialAds(parts);
    installTallyBrookPanels(parts);
}

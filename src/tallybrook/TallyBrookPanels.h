#pragma once
// Puts the registry, the more-games panel and the banner into the facade's parts, keeping
// whatever else (the house interstitial) the parts already hold.

#include "src/tallybrook/construct/TallyBrookComponents.h"

TallyBrookComponents withTallyBrookPanels(TallyBrookComponents parts);
// The same, installed into the facade at once.
void installTallyBrookPanels(TallyBrookComponents others = {});
namespace engine {
class Library;
}
// The banner slot clip's class, under "Tallybrook".
void registerTallyBrookPanelClasses(engine::Library& library);

#pragma once
// Builds the house interstitial into the cross-promotion client: fills the factory of the
// facade's components, which the facade asks when it starts.

#include "src/tallybrook/construct/TallyBrookComponents.h"

void addInterstitialAds(TallyBrookComponents& components);
// The components with only the house interstitial filled, installed into the facade.
void registerInterstitialAds();

/*
 * Gives the facade a factory that builds a new InterstitialAds from the game key and click report
 * at each call; installing it alone leaves the other parts unset.
 */
#include "src/tallybrook/RegisterInterstitial.h"

#include "src/tallybrook/InterstitialAds.h"
#include "src/tallybrook/TallyBrook.h"

void addInterstitialAds(TallyBrookComponents& components) {
    components.interstitialAds = [](const std::string& gameKey, TallyBrookComponents::ClickReport onClick) {
        return std::make_shared<InterstitialAds>(gameKey, std::move(onClick));
    };
}

void registerInterstitialAds() {
    TallyBrookComponents components;
    addInterstitialAds(components);
    TallyBrook::setComponents(std::move(components));
}

/*
 * Hands out a fresh scripted ad on each create call and keeps a shared reference to the newest, so
 * a test drives the very object its caller holds.
 */
#include "src/ads/ScriptedAdMob.h"

std::shared_ptr<AdMobFullScreenAd> ScriptedAdMob::createInterstitial() {
    // A format switched off gives null and leaves the previously made ad in place.
    if (!interstitials) return nullptr;
    interstitial_ = std::make_shared<ScriptedFullScreenAd>();
    return interstitial_;
}

std::shared_ptr<AdMobFullScreenAd> ScriptedAdMob::createRewardedInterstitial() {
    if (!rewardedInterstitials) return nullptr;
    rewarded_ = std::make_shared<ScriptedFullScreenAd>();
    return rewarded_;
}

void ScriptedAdMob::setRequestConfiguration(const AdMobRequestConfiguration& configuration) {
    configuration_ = configuration;
    configurations_.push_back(configuration);
}

void ScriptedAdMob::completeInitialise() { dispatchEvent(engine::Event(INITIALISED)); }

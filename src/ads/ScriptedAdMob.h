#pragma once
// The advertising extension as a test double: supported (unless told otherwise), with the
// formats it is told to offer; it records set-up, initialisation and every configuration
// applied, and finishes initialising on command. Its ad objects are ScriptedFullScreenAd.
//
//   auto ads = std::make_shared<ScriptedAdMob>();
//   AdMobExtension::install(ads);          // before the ad manager is made
//   ... consent done ...
//   ads->completeInitialise();              // the manager makes and preloads its ads
//   ads->interstitial()->completeLoad();

#include <memory>
#include <vector>

#include "src/ads/AdMobExtension.h"
#include "src/ads/ScriptedFullScreenAd.h"

class ScriptedAdMob : public AdMobExtension {
public:
    bool supported = true;
    bool interstitials = true;
    bool rewardedInterstitials = true;

    bool isSupported() const override { return supported; }
    void setupForAdMob() override { ++setups_; }
    void initialise() override { ++initialises_; }
    bool interstitialsSupported() const override { return interstitials; }
    bool rewardedInterstitialsSupported() const override { return rewardedInterstitials; }
    std::shared_ptr<AdMobFullScreenAd> createInterstitial() override;
    std::shared_ptr<AdMobFullScreenAd> createRewardedInterstitial() override;
    AdMobRequestConfiguration requestConfiguration() const override { return configuration_; }
    void setRequestConfiguration(const AdMobRequestConfiguration& configuration) override;

    // --- commands ---
    void completeInitialise();

    // --- record ---
    int setups() const { return setups_; }
    int initialises() const { return initialises_; }
    // The newest ad objects (null before the manager made them).
    const std::shared_ptr<ScriptedFullScreenAd>& interstitial() const { return interstitial_; }
    const std::shared_ptr<ScriptedFullScreenAd>& rewarded() const { return rewarded_; }
    const std::vector<AdMobRequestConfiguration>& configurations() const { return configurations_; }

private:
    int setups_ = 0;
    int initialises_ = 0;
    AdMobRequestConfiguration configuration_;
    std::vector<AdMobRequestConfiguration> configurations_;
    std::shared_ptr<ScriptedFullScreenAd> interstitial_;
    std::shared_ptr<ScriptedFullScreenAd> rewarded_;
};

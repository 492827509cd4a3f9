#pragma once
// The advertising extension for AdMob as the ad manager sees it: whether the device has it,
// set-up and initialisation (INITIALISED on the extension once the network is ready), which
// ad formats it offers, its ad objects and its request configuration.
//
// One extension is installed for the run: the desktop one (unsupported) unless a host or a
// test installs another before the ad manager is made.

#include <memory>

#include "engine/core/EventDispatcher.h"
#include "src/ads/AdMobRequest.h"

class AdMobFullScreenAd;

class AdMobExtension : public engine::EventDispatcher {
public:
    static constexpr const char* INITIALISED = "initialised";

    // The installed extension (the desktop one when none was installed).
    static const std::shared_ptr<AdMobExtension>& current();
    // Null puts the desktop one back.
    static void install(std::shared_ptr<AdMobExtension> extension);

    virtual bool isSupported() const = 0;
    // Chooses the AdMob network among the extension's platforms.
    virtual void setupForAdMob() = 0;
    // Starts the ad network; INITIALISED follows between frames.
    virtual void initialise() = 0;

    virtual bool interstitialsSupported() const = 0;
    virtual bool rewardedInterstitialsSupported() const = 0;
    virtual std::shared_ptr<AdMobFullScreenAd> createInterstitial() = 0;
    virtual std::shared_ptr<AdMobFullScreenAd> createRewardedInterstitial() = 0;

    // The configuration that the next requests carry; a copy to change and apply.
    virtual AdMobRequestConfiguration requestConfiguration() const = 0;
    virtual void setRequestConfiguration(const AdMobRequestConfiguration& configuration) = 0;
};

#pragma once
// What this device offers the ad manager, the rating prompt and push registration, asked in one
// place: ads and their two full-screen formats, the rating service with its in-app review and
// the store the app was installed from, and the push service.
//
// A platform port installs the capabilities it knows. Until one does, the answers come from the
// installed extensions (on this desktop build: no ads, no rating service, no push; tests install
// scripted extensions and so change the answers).

#include <memory>

#include "src/ads/RatingExtension.h"

class DeviceCapabilities {
public:
    using Store = RatingExtension::Store;

    virtual ~DeviceCapabilities() = default;

    virtual bool adsSupported() const = 0;
    virtual bool interstitialsSupported() const = 0;
    virtual bool rewardedInterstitialsSupported() const = 0;
    virtual bool ratingSupported() const = 0;
    virtual bool inAppReviewSupported() const = 0;
    virtual Store installerStore() const = 0;
    virtual bool pushSupported() const = 0;

    // The installed capabilities; those of the installed extensions until a port installs its own.
    static const DeviceCapabilities& current();
    // Null puts the extensions' answers back.
    static void install(std::shared_ptr<DeviceCapabilities> capabilities);
};

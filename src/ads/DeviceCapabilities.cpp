/*
 * Answers capability questions by asking whichever ad, rating and push extensions are installed at
 * the moment of the call, unless a capabilities object has been installed to answer instead.
 * Nothing is cached here, so replacing an extension changes the next answer. Each ad format and
 * the in-app review also need their service as a whole to be supported.
 */
#include "src/ads/DeviceCapabilities.h"

#include "src/ads/AdMobExtension.h"
#include "src/ads/PushExtension.h"

namespace {

// The answers of whatever extensions are installed now.
class ExtensionCapabilities : public DeviceCapabilities {
public:
    bool adsSupported() const override { return AdMobExtension::current()->isSupported(); }
    bool interstitialsSupported() const override {
        return adsSupported() && AdMobExtension::current()->interstitialsSupported();
    }
    bool rewardedInterstitialsSupported() const override {
        return adsSupported() && AdMobExtension::current()->rewardedInterstitialsSupported();
    }
    bool ratingSupported() const override { return RatingExtension::current().isSupported(); }
    bool inAppReviewSupported() const override {
        return ratingSupported() && RatingExtension::current().isReviewSupported();
    }
    Store installerStore() const override { return RatingExtension::current().installerStore(); }
    bool pushSupported() const override { return PushExtension::current().isSupported(); }
};

std::shared_ptr<DeviceCapabilities>& slot() {
    static std::shared_ptr<DeviceCapabilities> installed;
    return installed;
}

}  // namespace

const DeviceCapabilities& DeviceCapabilities::current() {
    static const ExtensionCapabilities fromExtensions;
    // An installed object lives only while the slot or another owner holds it, so use the returned
    // reference at once instead of keeping it.
    if (const auto& installed = slot()) return *installed;
    return fromExtensions;
}

void DeviceCapabilities::install(std::shared_ptr<DeviceCapabilities> capabilities) { slot() = std::move(capabilities); }

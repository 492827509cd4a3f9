#pragma once
// The advertising extension on this desktop build: there is no ad network, so it reports
// itself unsupported, offers no format, makes no ad object and keeps the configuration only.

#include "src/ads/AdMobExtension.h"

class DesktopAdMob : public AdMobExtension {
public:
    bool isSupported() const override { return false; }
    void setupForAdMob() override {}
    void initialise() override {}
    bool interstitialsSupported() const override { return false; }
    bool rewardedInterstitialsSupported() const override { return false; }
    std::shared_ptr<AdMobFullScreenAd> createInterstitial() override { return nullptr; }
    std::shared_ptr<AdMobFullScreenAd> createRewardedInterstitial() override { return nullptr; }
    AdMobRequestConfiguration requestConfiguration() const override { return configuration_; }
    void setRequestConfiguration(const AdMobRequestConfiguration& configuration) override {
        configuration_ = configuration;
    }

private:
    AdMobRequestConfiguration configuration_;
};

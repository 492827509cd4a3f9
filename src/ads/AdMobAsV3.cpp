#include "src/ads/AdMobAsV3.h"

#include "engine/anim/Timeouts.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"

AdMobAsV3::AdMobAsV3(std::shared_ptr<engine::Stage> stage, std::string, std::string, std::string, std::string, int, int,
                     bool, bool, bool, std::string, std::string, std::string, std::string, std::string)
    : stage_(stage) {
    isInit_ = true;
    engine::log("[AdMob] AdMob is not supported on this platform.");
}

void AdMobAsV3::resetForTests() {
    rewardOverwriteByInterstitial = false;
    interstialShowedUp = 0;
    isInit_ = false;
}

void AdMobAsV3::failLater() {
    std::weak_ptr<AdMobAsV3> self = std::static_pointer_cast<AdMobAsV3>(shared_from_this());
    engine::setTimeout(
        [self] {
            if (auto me = self.lock()) me->dispatchEvent(engine::Event(FAILED_LOAD));
        },
        0);
}

void AdMobAsV3::loadInterstitialAd(bool, int, bool) {
    engine::log("[AdMob] Interstitials Ad not supported");
    failLater();
}

void AdMobAsV3::showInterstitialAd(bool) {
    if (!showAds) return;
    engine::log("[AdMob] Interstitials not supported");
    failLater();
}

void AdMobAsV3::showRewardAd() {
    if (!showAds) return;
    engine::log("[AdMob] ShowRewardAd() Interstitial Ad will be shown");
    engine::log("[AdMob] Reward Interstitial Ad not supported");
    failLater();
}

void AdMobAsV3::setVisibility(bool) {
    engine::log("[AdMob] Toggle visibility.");
    engine::log("[AdMob] cant change visibility - do you have an ad loaded?");
}

void AdMobAsV3::destroyAd() {
    engine::log("[AdMob] Destroying ad.**");
    dispatchEvent(engine::Event(DESTROY_BANNER));
    engine::log("[AdMob] ->ad destroyed");
}

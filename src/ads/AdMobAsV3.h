#pragma once
// The ad manager as a device without the advertising extension has it: no ad is ever
// shown; a show request answers FAILED_LOAD on the next frame, so screens that wait for an
// ad go on. The manager with the ad network replaces it.

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace engine {
class Stage;
}

class AdMobAsV3 : public engine::Sprite {
public:
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static constexpr const char* SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static constexpr const char* TIMER_ENDED = "TIMER_ENDED";
    static constexpr const char* REWARDED_RECEIVED = "REWARDED_RECEIVED";
    static constexpr const char* REWARDED_OPENED = "REWARDED_OPENED";
    static constexpr const char* REWARDED_REWARDED = "REWARDED_REWARDED";
    static constexpr const char* REWARDED_CLOSED = "REWARDED_CLOSED";
    static constexpr const char* REWARDED_INT_FAILED_LOAD = "REWARDED_INT_FAILED_LOAD";
    static constexpr const char* DESTROY_BANNER = "DESTROY_BANNER";
    static constexpr const char* ACTIVATE_ON = "ACTIVATE_ON";
    static constexpr int ACTIVATE_TIME_DELAY = 1000;
    static constexpr int ACTIVATE_TIME_DELAY_REWARD = 2000;

    static inline bool rewardOverwriteByInterstitial = false;
    static inline int interstialShowedUp = 0;
    static inline int interstialShowedUpMax = 8;

    AdMobAsV3(std::shared_ptr<engine::Stage> stage, std::string androidBannerId = "",
              std::string androidInterstitialId = "", std::string iosBannerId = "", std::string iosInterstitialId = "",
              int stageWidth = 700, int stageHeight = 500, bool isChildDirected = false, bool testEnabled = false,
              bool preloadInterstital = true, std::string ios_app_id = "", std::string androidRewardId = "",
              std::string iosRewardId = "", std::string androidRewardIntId = "", std::string iosRewardIntId = "");

    // A manager has been made in this run.
    static bool isInit() { return isInit_; }
    static void resetForTests();

    bool isSupported() const { return false; }

    void loadInterstitialAd(bool autoDisplay = true, int maxDelaySecond = 0, bool preload = false);
    bool isInterstitialReady() const { return false; }
    void showInterstitialAd(bool displayLoadMc = false);
    void showRewardAd();
    bool didReceiveReward() const { return false; }
    bool didRewardAdLoaded() const { return false; }
    void rewardVideoLoadNewOne() {}
    bool isRewardAdLoaded() const { return false; }
    void closeMcLoading() {}
    void setVisibility(bool visible);
    void destroyAd();

    bool showAds = true;
    bool deactivateMode = false;

private:
    // FAILED_LOAD on the next frame: waiting screens hear of it from the frame loop.
    void failLater();

    static inline bool isInit_ = false;
    std::weak_ptr<engine::Stage> stage_;
};

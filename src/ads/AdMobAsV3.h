#pragma once
// The ad manager: one object the root makes on its first frame and keeps for the run. It waits
// for start-up consent before it initialises the ad network, then makes and preloads the
// interstitial and the rewarded ad (served as a rewarded interstitial), builds every request
// from the consent state, follows the app's focus so no ad shows in the background or just
// after a return, and reports what happens to its ads as plain events screens listen for.
//
// The interstitial shows behind the "Loading" overlay, which counts three seconds' worth of
// active frames first; at most interstialShowedUpMax interstitials show in a run. Every failure
// a waiting screen must hear of is FAILED_LOAD. It talks to the network through the installed
// AdMobExtension; without one that is supported it stays idle and isSupported() is false.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Timeouts.h"
#include "engine/display/Sprite.h"
#include "src/ads/AdMobRequest.h"

namespace engine {
class Event;
class Shape;
class Stage;
class Timer;
}  // namespace engine

class AdMobExtension;
class AdMobFullScreenAd;
class AdMobAdEvent;
class Loading;

class AdMobAsV3 : public engine::Sprite {
public:
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static constexpr const char* SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static constexpr const char* LEAVE_APPLICATION = "LEAVE_APPLICATION";
    static constexpr const char* TIMER_ENDED = "TIMER_ENDED";
    static constexpr const char* REWARDED_RECEIVED = "REWARDED_RECEIVED";
    static constexpr const char* REWARDED_STARTED = "REWARDED_STARTED";
    static constexpr const char* REWARDED_OPENED = "REWARDED_OPENED";
    static constexpr const char* REWARDED_REWARDED = "REWARDED_REWARDED";
    static constexpr const char* REWARDED_CLOSED = "REWARDED_CLOSED";
    static constexpr const char* REWARDED_INT_FAILED_LOAD = "REWARDED_INT_FAILED_LOAD";
    static constexpr const char* REWARDED_INT_RECEIVED = "REWARDED_INT_RECEIVED";
    static constexpr const char* REWARDED_INT_CLOSED = "REWARDED_INT_CLOSED";
    static constexpr const char* REWARDED_INT_REWARDED = "REWARDED_INT_REWARDED";
    static constexpr const char* REWARDED_INT_OPENED = "REWARDED_INT_OPENED";
    static constexpr const char* DESTROY_BANNER = "DESTROY_BANNER";
    static constexpr const char* ACTIVATE_ON = "ACTIVATE_ON";
    static constexpr int ACTIVATE_TIME_DELAY = 1000;
    static constexpr int ACTIVATE_TIME_DELAY_REWARD = 2000;

    // Serve rewarded ads as rewarded interstitials under the rewarded unit id (the root sets it).
    static inline bool rewardOverwriteByInterstitial = false;
    static inline int interstialShowedUp = 0;
    static inline int interstialShowedUpMax = 8;

    // The width and height arguments and isChildDirected are not used: the stage's own size is
    // read, and child-directed requests come from consent.
    AdMobAsV3(std::shared_ptr<engine::Stage> stage, std::string androidBannerId = "",
              std::string androidInterstitialId = "", std::string iosBannerId = "", std::string iosInterstitialId = "",
              int stageWidth = 700, int stageHeight = 500, bool isChildDirected = false, bool testEnabled = false,
              bool preloadInterstital = true, std::string ios_app_id = "", std::string androidRewardId = "",
              std::string iosRewardId = "", std::string androidRewardIntId = "", std::string iosRewardIntId = "");
    ~AdMobAsV3() override;

    // A manager has been made in this run.
    static bool isInit() { return _isInit; }
    // A new start: no manager made, nothing shown, the run's cap counted from 0 again, the
    // desktop extension installed.
    static void resetForTests();

    // The advertising extension is supported on this device.
    bool isSupported() const;

    // --- full-screen ads ---
    void loadInterstitialAd(bool autoDisplay = true, int maxDelaySecond = 0, bool preload = false);
    bool isInterstitialReady() const;
    void showInterstitialAd(bool displayLoadMc = false);
    void showRewardAd();
    // The rewarded ad of the current attempt paid out.
    bool didReceiveReward() const { return _rewardReceived; }
    bool didRewardAdLoaded() const { return _rewardAdLoaded; }
    void rewardVideoLoadNewOne();
    bool isRewardAdLoaded() const;
    // Removes the overlay at once and fades the black rectangle away after a pause.
    void closeMcLoading(engine::Event* event = nullptr);

    // --- banner (this app has none) ---
    void setVisibility(bool visible);
    void destroyAd();

    // Ads may be shown: false from a deactivation or exit until the next activation.
    bool showAds = true;
    // The app is in the background: from a deactivation until the next activation.
    bool deactivateMode = false;

    // The extension's ad objects (null until the network has initialised, or when the format
    // is not offered). rewardedVideoAd and adView stay null in this app.
    std::shared_ptr<AdMobFullScreenAd> interstitial;
    std::shared_ptr<AdMobFullScreenAd> rewardedInterstitialAd;
    std::shared_ptr<AdMobFullScreenAd> rewardedVideoAd;
    std::shared_ptr<engine::DisplayObject> adView;

    // --- looking (tests, the harness) ---
    // The overlay while it exists (on the stage as "loadingMessageAd").
    const std::shared_ptr<Loading>& loadingMc() const { return loadingMc_; }
    // The black rectangle laid over the app while an interstitial shows.
    const std::shared_ptr<engine::Shape>& transitionRec() const { return _transitionRec; }
    double frameLoaded() const { return _frameLoaded; }
    std::int64_t timerLastActivate() const { return _timerLastActivate; }
    const std::string& contentRating() const { return _contentRating; }
    const std::string& interstitialId() const { return _interstitialId; }
    const std::string& rewardId() const { return _rewardId; }

private:
    void initAdmob(engine::Event& event);
    void initAdmobNow();
    void initialisedHandler(engine::Event& event);
    AdMobRequest buildAdRequest();

    void onDeactivate(engine::Event& event);
    void onExiting(engine::Event& event);
    void onActivate(engine::Event& event);

    void showLoadingCallBack(engine::Event& event);
    void overlayEndedWithoutAd();
    void showInterstitialNow();
    bool interstitialMayShow() const;

    void onInterstitialLoaded(AdMobAdEvent& event);
    void onInterstitialFailedToShow(AdMobAdEvent& event);
    void onInterstitialShown(AdMobAdEvent& event);
    void onInterstitialDismissed(AdMobAdEvent& event);

    void onRewardLoaded(AdMobAdEvent& event);
    void onRewardFailedToShow(AdMobAdEvent& event);
    void onRewardLoadError(AdMobAdEvent& event);
    void onRewardShown(AdMobAdEvent& event);
    void onRewardReward(AdMobAdEvent& event);
    void onRewardDismissed(AdMobAdEvent& event);

    // Fades `rec` out over _transitionDelay after _transitionStartDelay and removes it.
    void fadeOutTransitionRec(const std::shared_ptr<engine::Shape>& rec, bool logRemoving);
    void removeOverlay();
    void setPreloaderActive();
    std::weak_ptr<AdMobAsV3> weakSelf();
    void stopListeningForConsent();

    static inline bool _isInit = false;

    std::shared_ptr<AdMobExtension> extension_;
    std::weak_ptr<engine::Stage> _stage;
    int _stageWidth = 1280;
    int _stageHeight = 768;
    std::string _interstitialId, _bannerId, _rewardId, _rewardIntId, _iosAppId;
    bool _preloadInterstitial = true;
    bool adIsVisible = true;
    bool followsActivation_ = false;
    bool listensForConsent_ = false;
    std::int64_t _timerLastActivate = 0;
    std::string _contentRating = "T";
    bool _rewardReceived = false;
    bool _rewardAdLoaded = false;

    std::shared_ptr<Loading> loadingMc_;
    double _frameLoaded = 0;
    double _percentage = 0;
    unsigned _transitionStartDelay = 900;
    double _transitionDelay = 0.1;
    std::shared_ptr<engine::Shape> _transitionRec;
    std::shared_ptr<engine::Timer> timerBlackScreen;
};

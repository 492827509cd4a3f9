/*
 * Drives the ads from set-up to the last fade. The constructor picks the unit ids and starts the
 * network now or on consent; the network's answer makes the ad objects, whose events then move the
 * state on. A show request checks showAds and the time since the last activation, at once or after
 * the overlay has counted its frames. loadingMc_ names the current overlay, and an older one may
 * still be fading, so delayed callbacks hold weak pointers and compare before they close anything.
 * Most handlers update their flags around a dispatched event, and listeners may call back in, so
 * the order of those lines matters.
 */
#include "src/ads/AdMobAsV3.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Shape.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/ads/AdMobAdEvent.h"
#include "src/ads/AdMobExtension.h"
#include "src/ads/AdMobFullScreenAd.h"
#include "src/ads/AdRequestSettings.h"
#include "src/ads/DeviceCapabilities.h"
#include "src/ads/Loading.h"
#include "src/consent/BootUp.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"

namespace {

using engine::Application;
using engine::Event;

void trace(const std::string& text) { engine::log("[AdMob] " + text); }
const char* word(bool b) { return b ? "true" : "false"; }

// Gives the shortest text that reads back as the same double, so 0.5 becomes "0.5". to_chars
// writes no terminating zero, which is why the string is built from the two pointers; 32
// characters hold the longest such result.
std::string number(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The ad network's published test units, used only when a build asks for test ads.
struct UnitIds {
    const char* interstitial;
    const char* banner;
    const char* reward;
    const char* rewardInt;
};
constexpr UnitIds kAndroidTestUnits{"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/6300978111",
                                    "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/5354046379"};
constexpr UnitIds kIosTestUnits{"ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/2934735716",
                                "ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/6978759866"};

// buildAdRequest writes this whole list into the request configuration before a load, whether or
// not test units were chosen.
constexpr const char* kTestDevices[] = {"B33CAEAA39233F5410B26E2CE897A589", "D4512D3C116958C1E15C0AE23D876B44",
                                        "7d1f3b5a9e2c4068b1d3f5a7c9e0b2d4"};

// The orchestrator, or null before start-up made it.
std::shared_ptr<BootUp> bootUp() {
    // A missing orchestrator shows up as an exception from instance(). It is turned into null here
    // because the destructor also comes this way, and an exception leaving a destructor ends the
    // program.
    try {
        return BootUp::instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null and an object without a parent are both accepted, so two closing paths may each try to
// remove the same object.
void removeFromParent(const std::shared_ptr<engine::DisplayObject>& object) {
    if (object)
        if (auto p = object->parent()) p->removeChild(object);
}

}  // namespace

AdMobAsV3::AdMobAsV3(std::shared_ptr<engine::Stage> stage, std::string androidBannerId,
                     std::string androidInterstitialId, std::string iosBannerId, std::string iosInterstitialId, int,
                     int, bool, bool testEnabled, bool preloadInterstital, std::string ios_app_id,
                     std::string androidRewardId, std::string iosRewardId, std::string androidRewardIntId,
                     std::string iosRewardIntId)
    : _stage(stage) {
    // With no stage the members keep their defaults, 1280 by 768. They size the overlay, and the
    // black rectangle too when the stage is gone by then.
    if (stage) {
        _stageWidth = static_cast<int>(stage->stageWidth());
        _stageHeight = static_cast<int>(stage->stageHeight());
    }
    _isInit = true;

    // The platform is read from the manufacturer text, case-sensitively. Whatever does not contain
    // "iOS", a desktop included, takes the Android ids.
    const bool ios = engine::DeviceInfo::manufacturer().find("iOS") != std::string::npos;
    if (testEnabled) {
        // Test mode replaces all four ids together; the ids passed in are then ignored.
        const UnitIds& test = ios ? kIosTestUnits : kAndroidTestUnits;
        _interstitialId = test.interstitial;
        _bannerId = test.banner;
        _rewardId = test.reward;
        _rewardIntId = test.rewardInt;
    } else if (ios) {
        _interstitialId = std::move(iosInterstitialId);
        _bannerId = std::move(iosBannerId);
        _rewardId = std::move(iosRewardId);
        _rewardIntId = std::move(iosRewardIntId);
    } else {
        _interstitialId = std::move(androidInterstitialId);
        _bannerId = std::move(androidBannerId);
        _rewardId = std::move(androidRewardId);
        _rewardIntId = std::move(androidRewardIntId);
    }
    _iosAppId = std::move(ios_app_id);
    _preloadInterstitial = preloadInterstital;
    adIsVisible = true;

    extension_ = AdMobExtension::current();
    // Leaving here keeps both listener flags false and the ad objects null, so the destructor has
    // no consent or activation listeners to remove and loadInterstitialAd answers with
    // FAILED_LOAD.
    if (!DeviceCapabilities::current().adsSupported()) {
        trace("AdMob is not supported on this platform.");
        return;
    }
    extension_->setupForAdMob();

    auto boot = bootUp();
    // Only an orchestrator that exists and is still starting is waited for. With none at all, or
    // one already initialised, the consent event might not come again, so set-up goes ahead at
    // once.
    if (boot && !boot->isInit()) {
        listensForConsent_ = true;
        boot->addEventListener(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::initAdmob);
    } else {
        initAdmobNow();
    }
}

// These listeners were added with a plain this pointer, so one left behind would be called on a
// destroyed object. The two flags tell which groups were really added, as set-up may have stopped
// at either stage.
AdMobAsV3::~AdMobAsV3() {
    stopListeningForConsent();
    if (followsActivation_) {
        auto& app = Application::instance();
        app.removeEventListener(Application::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
        app.removeEventListener(Application::EXITING, this, &AdMobAsV3::onExiting);
        app.removeEventListener(Application::ACTIVATE, this, &AdMobAsV3::onActivate);
    }
    if (extension_) extension_->removeEventListener(AdMobExtension::INITIALISED, this, &AdMobAsV3::initialisedHandler);
    if (loadingMc_)
        loadingMc_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
    if (timerBlackScreen) timerBlackScreen->stop();
}

// Touches static state only. A manager that still exists keeps the extension it took when it was
// constructed.
void AdMobAsV3::resetForTests() {
    rewardOverwriteByInterstitial = false;
    interstialShowedUp = 0;
    interstialShowedUpMax = 8;
    _isInit = false;
    AdMobExtension::install(nullptr);
}

bool AdMobAsV3::isSupported() const { return extension_ && DeviceCapabilities::current().adsSupported(); }

// For callbacks that may run after the manager is gone. The result is empty if no shared_ptr owns
// the object, and the delayed callbacks then return without doing anything.
std::weak_ptr<AdMobAsV3> AdMobAsV3::weakSelf() { return std::static_pointer_cast<AdMobAsV3>(weak_from_this().lock()); }

// Called both when set-up starts and from the destructor; the flag makes the second call do
// nothing.
void AdMobAsV3::stopListeningForConsent() {
    if (!listensForConsent_) return;
    listensForConsent_ = false;
    if (auto boot = bootUp()) boot->removeEventListener(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::initAdmob);
}

// ---------------------------------------------------------------- set-up

void AdMobAsV3::initAdmob(Event&) { initAdmobNow(); }

void AdMobAsV3::initAdmobNow() {
    auto boot = bootUp();
    trace(std::string("consent acquired with IBA value : ") + word(boot && boot->isIBA()));
    stopListeningForConsent();
    trace("Init AdMob...");
    // The listener goes on before initialise(), so an answer sent from inside that call is not
    // missed.
    extension_->addEventListener(AdMobExtension::INITIALISED, this, &AdMobAsV3::initialisedHandler);
    extension_->initialise();

    auto& app = Application::instance();
    app.addEventListener(Application::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
    app.addEventListener(Application::EXITING, this, &AdMobAsV3::onExiting);
    app.addEventListener(Application::ACTIVATE, this, &AdMobAsV3::onActivate);
    followsActivation_ = true;
}

void AdMobAsV3::initialisedHandler(Event&) {
    // The network initialises once; a repeated answer must not make a second set of ads.
    extension_->removeEventListener(AdMobExtension::INITIALISED, this, &AdMobAsV3::initialisedHandler);
    const bool interstitials = DeviceCapabilities::current().interstitialsSupported();
    trace(std::string("initialisedHandler() called [interstitial support] : ") + word(interstitials) +
          " id: " + _interstitialId);

    if (interstitials) {
        interstitial = extension_->createInterstitial();
        if (interstitial) {
            interstitial->setAdUnitId(_interstitialId);
            interstitial->addEventListener(AdMobFullScreenAd::LOADED, this, &AdMobAsV3::onInterstitialLoaded);
            interstitial->addEventListener(AdMobFullScreenAd::FAILED_TO_SHOW, this,
                                           &AdMobAsV3::onInterstitialFailedToShow);
            interstitial->addEventListener(AdMobFullScreenAd::SHOWN, this, &AdMobAsV3::onInterstitialShown);
            interstitial->addEventListener(AdMobFullScreenAd::DISMISSED, this, &AdMobAsV3::onInterstitialDismissed);
            if (_preloadInterstitial) {
                trace("preloading interstitial");
                // The third argument marks a preload, which skips the showAds test: the first ad
                // is fetched even if the app went to the background while the network was
                // initialising.
                loadInterstitialAd(false, 0, true);
            }
        }
    }

    // The static switch is read here, once for this manager, since the handler has just removed
    // itself. It must therefore be set before the network answers; turning it on later makes no
    // rewarded ad.
    if (!_rewardId.empty() && rewardOverwriteByInterstitial &&
        DeviceCapabilities::current().rewardedInterstitialsSupported()) {
        rewardedInterstitialAd = extension_->createRewardedInterstitial();
        if (rewardedInterstitialAd) {
            rewardedInterstitialAd->setAdUnitId(_rewardId);
            trace("constructor() init Reward Interstitial Ad with same callback than Reward Video Ads with id " +
                  _rewardId);
            rewardVideoLoadNewOne();
            auto& ad = *rewardedInterstitialAd;
            ad.addEventListener(AdMobFullScreenAd::LOADED, this, &AdMobAsV3::onRewardLoaded);
            ad.addEventListener(AdMobFullScreenAd::FAILED_TO_SHOW, this, &AdMobAsV3::onRewardFailedToShow);
            ad.addEventListener(AdMobFullScreenAd::LOAD_ERROR, this, &AdMobAsV3::onRewardLoadError);
            ad.addEventListener(AdMobFullScreenAd::SHOWN, this, &AdMobAsV3::onRewardShown);
            ad.addEventListener(AdMobFullScreenAd::DISMISSED, this, &AdMobAsV3::onRewardDismissed);
            ad.addEventListener(AdMobFullScreenAd::REWARD, this, &AdMobAsV3::onRewardReward);
        }
    }
    // The separate rewarded-video and rewarded-interstitial units and the banner are for apps
    // that set their ids; this one serves rewarded ads as rewarded interstitials only.
}

// Must run before each load: it installs the configuration on the extension as well as returning
// the request. The rating goes in from _contentRating and is stored back, so the outcome for one
// request is the starting point for the next.
AdMobRequest AdMobAsV3::buildAdRequest() {
    AdMobRequestConfiguration config = extension_->requestConfiguration();
    AdMobRequest request;
    std::string rating = _contentRating;
    const std::string treatment = AdRequestSettings::apply(AdRequestSettings::fromBootUp(), rating, config, request);
    _contentRating = rating;
    trace("Content Rating : " + _contentRating);
    trace(treatment);
    // assign replaces the ids already in the configuration, so repeated requests do not make the
    // list grow.
    config.testDeviceIds.assign(std::begin(kTestDevices), std::end(kTestDevices));
    extension_->setRequestConfiguration(config);
    return request;
}

// ---------------------------------------------------------------- focus

void AdMobAsV3::onDeactivate(Event&) {
    trace("onDeactivate AdMob");
    // The two flags do different work: showAds blocks showing, while deactivateMode stops the
    // overlay's frame count.
    showAds = false;
    deactivateMode = true;
}

void AdMobAsV3::onExiting(Event&) {
    trace("onExiting AdMob");
    showAds = false;
}

void AdMobAsV3::onActivate(Event&) {
    trace("onActivate AdMob");
    // Starts the quiet period that interstitialMayShow and showRewardAd measure. Before the first
    // activation the mark is 0, so the period then counts from the timer's own zero.
    _timerLastActivate = engine::getTimer();
    showAds = true;
    deactivateMode = false;
    // Sent last, so a listener already finds showAds true and the new time mark in place.
    dispatchEvent(Event(ACTIVATE_ON));
}

// ---------------------------------------------------------------- interstitial

void AdMobAsV3::loadInterstitialAd(bool autoDisplay, int, bool preload) {
    // This refusal sends no event, unlike the ones below it, which answer with FAILED_LOAD.
    if (!preload && !showAds) {
        trace("show ads false");
        return;
    }
    if (!extension_ || !DeviceCapabilities::current().interstitialsSupported() || !interstitial) {
        // Before the network has initialised there is no object to load either.
        trace("Interstitials Ad not supported");
        dispatchEvent(Event(FAILED_LOAD));
        return;
    }
    // The cap is tested when loading, not when showing. With a maximum of 8, a count of 7 still
    // loads, the show raises it to 8, and the next load is refused.
    if (interstialShowedUp >= interstialShowedUpMax) {
        trace("reached Maximum Interstitial Limit");
        dispatchEvent(Event(FAILED_LOAD));
        return;
    }
    if (isInterstitialReady()) {
        trace("preloading ad load interstitial already ready");
        // autoDisplay acts only on an ad that is already loaded. A load started further down does
        // not remember it, and onInterstitialLoaded only writes to the log.
        if (!preload && autoDisplay) showInterstitialAd(false);
        return;
    }
    // Building the request or starting the load may throw; the caller hears of it as FAILED_LOAD
    // and not as an exception.
    try {
        interstitial->load(buildAdRequest());
        trace("preloading ad load interstitial");
    } catch (const std::exception& e) {
        trace(std::string("error preloading ad load interstitial , error : ") + e.what());
        dispatchEvent(Event(FAILED_LOAD));
    }
}

// False while showAds is off, even for a loaded ad. The time since activation is not considered,
// so an ad reported ready here can still be refused by interstitialMayShow.
bool AdMobAsV3::isInterstitialReady() const {
    if (!showAds) return false;
    const bool ready = interstitial && interstitial->isLoaded();
    trace(ready ? "pending interstitial ready!" : "pending interstitial not ready!");
    return ready;
}

// The comparison is strict: after an activation at 5000, a call at 6000 is refused (1000 > 1000 is
// false) and one at 6001 passes.
bool AdMobAsV3::interstitialMayShow() const {
    return interstitial && interstitial->isLoaded() && showAds &&
           engine::getTimer() - _timerLastActivate > ACTIVATE_TIME_DELAY;
}

// Callers check interstitialMayShow first, because the pointer is used here without a test. The
// count rises after show(), so a show that throws does not use up one of the run's interstitials.
void AdMobAsV3::showInterstitialNow() {
    trace("show interstitial now");
    setPreloaderActive();
    interstitial->show();
    ++interstialShowedUp;
}

void AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
    if (!showAds) return;
    if (!extension_ || !DeviceCapabilities::current().interstitialsSupported()) {
        trace("Interstitials not supported");
        dispatchEvent(Event(FAILED_LOAD));
        return;
    }
    // Without the overlay the answer is immediate: the ad shows or FAILED_LOAD goes out. With it,
    // nothing is decided here; showLoadingCallBack makes the choice once the wait is over.
    if (!displayLoadMc) {
        if (interstitialMayShow()) {
            showInterstitialNow();
        } else {
            trace("interstitial not ready or loadinterstitial was set autodisplay to true");
            dispatchEvent(Event(FAILED_LOAD));
        }
        return;
    }

    trace("pending interstitial showed!");
    destroyAd();

    // A new overlay each time; one still fading from the last ad is left to its own end.
    if (loadingMc_)
        loadingMc_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
    std::shared_ptr<Loading> overlay;
    if (auto* library = engine::Library::shared()) overlay = library->createAs<Loading>(Loading::LIBRARY_NAME);
    // A plain Loading stands in when there is no shared library or it cannot make the clip, so the
    // wait still has an object to carry its frame listener.
    if (!overlay) overlay = std::make_shared<Loading>();
    overlay->setX(0);
    overlay->setY(0);
    overlay->setWidth(_stageWidth);
    overlay->setHeight(_stageHeight);
    overlay->setName("loadingMessageAd");
    if (auto bar = overlay->bar()) bar->setScaleX(0);
    if (auto st = _stage.lock()) st->addChild(overlay);
    loadingMc_ = overlay;
    // Each overlay counts from zero; frames left from an earlier one would shorten the wait.
    _frameLoaded = 0;
    _percentage = 0;
    overlay->addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
}

// Runs once a frame while the overlay waits. At 30 frames a second the target is 90: frame 45
// gives 0.5, frame 89 gives 98 after rounding down and returns, and frame 90 reaches 100 and goes
// on. The rate is read again each time, so a change of frame rate moves the target during the
// wait.
void AdMobAsV3::showLoadingCallBack(Event&) {
    if (!loadingMc_) return;
    auto st = _stage.lock();
    const double target = (st ? st->frameRate() : 30) * 3;
    // Frames in the background do not count: the player must see the whole wait.
    if (!deactivateMode) _frameLoaded += 1;
    _percentage = _frameLoaded / target;
    if (auto bar = loadingMc_->bar()) bar->setScaleX(std::min(_percentage, 1.0));
    trace("percentage : " + number(_percentage));
    if (std::floor(_percentage * 100) < 100) return;

    // Comes off before any outcome is handled, so the end of the wait is not run again on the next
    // frame.
    loadingMc_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
    if (!interstitial) {
        // The network has not finished initialising: nothing to show.
        trace("showLoadingCallBack error");
        overlayEndedWithoutAd();
        return;
    }
    trace(std::string("ready to display interstitial ads : ") + word(interstitial->isLoaded()) + " - " + word(showAds) +
          " - activate time delay : " + std::to_string(engine::getTimer() - _timerLastActivate));
    // Checked at the end of the wait and not at its start: in the meantime the ad may have
    // finished loading, or the app may have left and returned, which restarts the quiet period.
    if (!interstitialMayShow()) {
        overlayEndedWithoutAd();
        return;
    }
    // When the show succeeds the overlay stays up; the handlers for a dismissal or a failed show
    // take it down later.
    try {
        showInterstitialNow();
    } catch (const std::exception&) {
        trace("showLoadingCallBack error");
        overlayEndedWithoutAd();
    }
}

void AdMobAsV3::overlayEndedWithoutAd() {
    trace("interstitial not ready or loadinterstitial was set autodisplay to true");
    auto self = weakSelf();
    dispatchEvent(Event(FAILED_LOAD));
    dispatchEvent(Event(TIMER_ENDED));
    // Read after the two events, because a listener may have closed the overlay or started another
    // one. What is faded is the overlay that is current now.
    std::shared_ptr<Loading> overlay = loadingMc_;
    if (!overlay || !overlay->stage()) return;
    std::weak_ptr<Loading> which = overlay;
    engine::TweenOptions options;
    options.ease = engine::ease::linear;
    // Tweens take seconds and setTimeout takes milliseconds, so 900 becomes 0.9 here. The fade
    // then lasts 0.1 seconds.
    options.delay = _transitionStartDelay / 1000.0;
    options.onComplete = [self, which] {
        auto me = self.lock();
        auto target = which.lock();
        if (!me || !target) return;
        // If a newer overlay has become current during the fade, only the old one is taken off the
        // stage; closeMcLoading would remove the new one.
        if (me->loadingMc_ == target)
            me->closeMcLoading();
        else
            removeFromParent(target);
    };
    engine::Tweens::to(overlay, _transitionDelay, {{"alpha", 0}}, options);
}

void AdMobAsV3::onInterstitialLoaded(AdMobAdEvent&) { trace("Interstitial Received"); }

void AdMobAsV3::onInterstitialFailedToShow(AdMobAdEvent& event) {
    trace("ERROR receiving Interstitial Ad, error code: '" + std::to_string(event.errorCode) + "'");
    dispatchEvent(Event(FAILED_LOAD));
    // Only the stage loses the overlay; loadingMc_ still points to it. That is why the other
    // handlers ask for stage() as well as for the pointer.
    if (loadingMc_ && loadingMc_->stage()) removeFromParent(loadingMc_);
}

void AdMobAsV3::onInterstitialShown(AdMobAdEvent&) {
    trace("Interstitial Opened");
    dispatchEvent(Event(SCREEN_PRESENTED));
    trace("Adding black transition scene");
    auto st = _stage.lock();
    // A fresh rectangle for each ad. An earlier one that is still fading is held by its parent,
    // and its callbacks follow it through their own weak pointer.
    _transitionRec = std::make_shared<engine::Shape>();
    _transitionRec->setName("transitionRec");
    auto& g = _transitionRec->graphics();
    g.beginFill(0x000000, 1);
    g.drawRect(0, 0, st ? st->stageWidth() : _stageWidth, st ? st->stageHeight() : _stageHeight);
    g.endFill();
    if (st) st->addChild(_transitionRec);
    if (loadingMc_ && loadingMc_->stage()) {
        // Hides the texts and clips and leaves other children, such as plain shapes, visible, so
        // what fades after the ad is the bare overlay without its message.
        for (int i = 0; i < loadingMc_->numChildren(); ++i) {
            auto child = loadingMc_->getChildAt(i);
            if (std::dynamic_pointer_cast<engine::TextField>(child) ||
                std::dynamic_pointer_cast<engine::MovieClip>(child))
                child->setVisible(false);
        }
    }
}

void AdMobAsV3::onInterstitialDismissed(AdMobAdEvent&) {
    trace("Interstitial Closed.");
    auto self = weakSelf();
    dispatchEvent(Event(SCREEN_DISMISSED));
    if (_preloadInterstitial) {
        // The ad itself may have deactivated the app. With showAds off, isInterstitialReady would
        // answer false in the load below whatever the state of the ad.
        showAds = true;
        trace("preloading next interstitial");
        loadInterstitialAd(false, 0, true);
    }
    // No overlay on the stage, as after a direct show: only the black rectangle has to go.
    if (!loadingMc_ || !loadingMc_->stage()) {
        fadeOutTransitionRec(_transitionRec, false);
        return;
    }
    // With an overlay the steps follow one another: a pause of 900 ms, a fade of 0.1 seconds, then
    // closeMcLoading, which starts the rectangle's own pause and fade. The screen is clear about
    // two seconds after the ad closes.
    std::weak_ptr<Loading> which = loadingMc_;
    engine::setTimeout(
        [self, which] {
            auto me = self.lock();
            auto overlay = which.lock();
            if (!me) return;
            trace("start tweening");
            // Reached from the end of the fade and again from the timer, so it must bear being run
            // twice. An overlay that is alive but no longer current is removed by itself, and the
            // current one is left alone.
            auto close = [self, which] {
                auto me2 = self.lock();
                if (!me2) return;
                auto target = which.lock();
                if (target && me2->loadingMc_ != target) {
                    removeFromParent(target);
                    return;
                }
                me2->closeMcLoading();
            };
            if (overlay) {
                engine::TweenOptions options;
                options.ease = engine::ease::linear;
                options.onComplete = close;
                engine::Tweens::to(overlay, me->_transitionDelay, {{"alpha", 0}}, options);
            }
            // The forced close, in case the fade never finishes.
            if (me->timerBlackScreen) me->timerBlackScreen->stop();
            // Fires once, 2000 ms after the fade began and so about 2.9 seconds after the
            // dismissal. Its callback shares the weak pointers of close and does not keep the
            // manager alive.
            me->timerBlackScreen = std::make_shared<engine::Timer>(2000, 1);
            me->timerBlackScreen->addEventListener(engine::TimerEvent::TIMER_COMPLETE, [close](Event&) {
                trace("forcing close");
                close();
            });
            me->timerBlackScreen->start();
        },
        _transitionStartDelay);
}

// The rectangle may be null or already removed: the callback then finds no target or no parent and
// stops. The duration is copied beforehand, so neither callback needs the manager to exist.
void AdMobAsV3::fadeOutTransitionRec(const std::shared_ptr<engine::Shape>& rec, bool logRemoving) {
    std::weak_ptr<engine::Shape> which = rec;
    const double seconds = _transitionDelay;
    engine::setTimeout(
        [which, logRemoving, seconds] {
            if (logRemoving) trace("removing _transitionRec");
            auto target = which.lock();
            if (!target || !target->parent()) {
                trace("transitionRec doesnt exist");
                return;
            }
            engine::TweenOptions options;
            options.ease = engine::ease::linear;
            options.onComplete = [which] {
                if (auto t = which.lock()) removeFromParent(t);
            };
            engine::Tweens::to(target, seconds, {{"alpha", 0}}, options);
        },
        _transitionStartDelay);
}

void AdMobAsV3::closeMcLoading(Event*) {
    trace("closeMcLoading called");
    // The rectangle's fade is only scheduled here, while the overlay goes at once. The black
    // therefore outlasts the overlay by about a second, 900 ms of pause and 0.1 seconds of fade.
    fadeOutTransitionRec(_transitionRec, true);
    if (loadingMc_) {
        loadingMc_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &AdMobAsV3::showLoadingCallBack);
        if (loadingMc_->stage()) removeFromParent(loadingMc_);
        loadingMc_.reset();
    }
}

void AdMobAsV3::setPreloaderActive() {
    // Falls back to the first main among the stage's direct children when no instance is recorded;
    // deeper levels are not searched. With no root found, nothing is marked.
    main* root = main::instanse;
    if (!root) {
        if (auto st = _stage.lock())
            for (int i = 0; i < st->numChildren() && !root; ++i) root = dynamic_cast<main*>(st->getChildAt(i).get());
    }
    if (root) root->preloaderActive = 1;
}

// ---------------------------------------------------------------- rewarded

void AdMobAsV3::showRewardAd() {
    if (!showAds) return;
    trace("ShowRewardAd() Interstitial Ad will be shown");
    if (!extension_ || !DeviceCapabilities::current().rewardedInterstitialsSupported() || !rewardedInterstitialAd) {
        trace("Reward Interstitial Ad not supported");
        // Cleared before the event, so a listener that asks didReceiveReward does not get the
        // result of an earlier attempt.
        _rewardReceived = false;
        dispatchEvent(Event(FAILED_LOAD));
        return;
    }
    // The rewarded ad waits longer after a return than the interstitial: more than 2000 instead of
    // 1000.
    if (rewardedInterstitialAd->isLoaded() && showAds &&
        engine::getTimer() - _timerLastActivate > ACTIVATE_TIME_DELAY_REWARD) {
        trace("Show Reward Interstitial Ad");
        rewardedInterstitialAd->show();
        return;
    }
    _rewardReceived = false;
    dispatchEvent(Event(FAILED_LOAD));
    trace("The rewarded interstitial is not yet preloaded!");
    if (NetworkInfoState::isSupported() && !NetworkInfoState::isReachable()) {
        if (auto st = _stage.lock()) NNetwork::showOffline(st);
    }
}

void AdMobAsV3::rewardVideoLoadNewOne() {
    // One loaded ad is enough. The flag is set by onRewardLoaded and must be cleared once that ad
    // is spent, or no further ad would be fetched.
    if (_rewardAdLoaded) return;
    trace("rewardVideoLoadNewOne() Reward Interstitial Ad interstitial reward id : " + _rewardId);
    if (_rewardId.empty()) return;
    trace("rewardVideoLoadNewOne() Reward Interstitial Ad");
    try {
        // Thrown to reach the catch below, so a missing ad object and a failing load end the same
        // way: a line in the log and no event.
        if (!rewardedInterstitialAd || !extension_) throw std::runtime_error("no rewarded interstitial");
        rewardedInterstitialAd->load(buildAdRequest());
    } catch (const std::exception&) {
        trace("rewardVideoLoadNewOne() Reward Interstitial Ad ERROR");
    }
}

// Asks the ad object itself, while didRewardAdLoaded reports the flag kept by the handlers.
bool AdMobAsV3::isRewardAdLoaded() const {
    trace("isRewardAdLoaded() Interstitial Ad");
    return rewardedInterstitialAd && rewardedInterstitialAd->isLoaded();
}

void AdMobAsV3::onRewardLoaded(AdMobAdEvent&) {
    // Set before the event, so a listener that calls rewardVideoLoadNewOne does not start a second
    // load.
    _rewardAdLoaded = true;
    trace("Reward Interstitial Received");
    dispatchEvent(Event(REWARDED_RECEIVED));
}

void AdMobAsV3::onRewardFailedToShow(AdMobAdEvent& event) {
    trace("ERROR receiving Reward Ad, error code: '" + std::to_string(event.errorCode) + "'");
    _rewardReceived = false;
    // An ad that could not show is spent: as after a close, the next one may load, or every
    // later unlock would wait for an ad that never comes.
    _rewardAdLoaded = false;
    dispatchEvent(Event(FAILED_LOAD));
    rewardVideoLoadNewOne();
}

void AdMobAsV3::onRewardLoadError(AdMobAdEvent& event) {
    trace("ERROR receiving Reward Interstitial Ad, error code: '" + std::to_string(event.errorCode) + "'");
    // No retry starts here. _rewardAdLoaded is left as it was, so after a first load that failed,
    // a later call of rewardVideoLoadNewOne can try again.
    dispatchEvent(Event(REWARDED_INT_FAILED_LOAD));
}

void AdMobAsV3::onRewardShown(AdMobAdEvent&) {
    trace("Reward Opened");
    dispatchEvent(Event(REWARDED_OPENED));
    // Opening begins a new attempt: the reward counts as not received until onRewardReward says
    // otherwise.
    _rewardReceived = false;
    _rewardAdLoaded = false;
}

void AdMobAsV3::onRewardReward(AdMobAdEvent& event) {
    trace("Reward amount " + number(event.rewardAmount) + " won for type " + event.rewardType);
    _rewardReceived = true;
    dispatchEvent(Event(REWARDED_REWARDED));
}

void AdMobAsV3::onRewardDismissed(AdMobAdEvent&) {
    trace("Rewarded video closed.");
    // _rewardReceived is left untouched on closing, so a listener to this event can ask
    // didReceiveReward whether the attempt paid out.
    dispatchEvent(Event(REWARDED_CLOSED));
    // Has to come before the load below, which returns at once while the flag is set.
    _rewardAdLoaded = false;
    showAds = true;
    trace("Preloading next reward");
    rewardVideoLoadNewOne();
}

// ---------------------------------------------------------------- banner

void AdMobAsV3::setVisibility(bool visible) {
    trace("Toggle visibility.");
    // Remembered even when there is no banner to apply it to.
    adIsVisible = visible;
    if (!adView) {
        trace("cant change visibility - do you have an ad loaded?");
        return;
    }
    adView->setVisible(visible);
}

void AdMobAsV3::destroyAd() {
    trace("Destroying ad.**");
    if (adView) {
        removeFromParent(adView);
        adView.reset();
    }
    // Sent whether or not there was a banner. showInterstitialAd comes through here before it puts
    // up an overlay, so listeners hear this event then too.
    dispatchEvent(Event(DESTROY_BANNER));
    trace("->ad destroyed");
}

/*
 * Chooses between the in-app review and the service's own rating dialog, and counts the reviews
 * requested for each app version. On a supported device the constructor fills the texts,
 * configures the shared rating service, subscribes to its events and opens the local store. On an
 * unsupported one it returns before any of that, and later requests do nothing while the queries
 * answer false or zero. showRatingDialog makes the choice, and the user's answers come back
 * through the handlers, of which only the rating one stores anything.
 */
#include "src/ads/RateBoxExample.h"

#include "engine/anim/Timer.h"
#include "engine/anim/TimerEvent.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/LocalStore.h"
#include "src/ads/DeviceCapabilities.h"
#include "src/ads/RatingExtension.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/localization/TextCase.h"
#include "src/shell/main.h"

namespace {
void rlog(const std::string& text) { engine::log("[RateBox] " + text); }

const char* truth(bool b) { return b ? "true" : "false"; }

// The first character upper-cased, the rest as it is.
std::string upperFirst(const std::string& text) {
    if (text.empty()) return text;
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length of the first UTF-8 character, so that its bytes are
    // upper-cased together: 0xC3, which begins "é", gives 2. A stray continuation byte (0x80 to
    // 0xBF) counts as 1.
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // For a text cut off inside its first character, text.substr(len) below would throw
    // std::out_of_range without this limit.
    if (len > text.size()) len = text.size();
    return TextCase::upper(std::string_view(text).substr(0, len)) + text.substr(len);
}

// The localized label of `key`, or the default when the tables have no text for it.
std::string label(const char* key, const std::string& fallback) {
    auto text = LocalizationGAMETITLE::instance().getTxt(key);
    // An empty translation counts as missing, and the default gets its capital as well.
    return upperFirst(text && !text->empty() ? *text : fallback);
}
}  // namespace

RateBoxExample::RateBoxExample(std::string appStoreId, std::string title, std::string message, std::string rateLabel,
                               std::string laterLabel, std::string neverLabel, int launchesUntilPrompt,
                               int significantEventsUntilPrompt, int daysUntilPrompt, int daysBeforeReminding) {
    service_ = RatingExtension::shared();
    if (!DeviceCapabilities::current().ratingSupported()) {
        rlog("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    supported_ = true;

    Title = label(LocalizationGAMETITLE::IDS_TR_RATE_US, title);
    Message = label(LocalizationGAMETITLE::IDS_TR_RATE_AND_COMMENT, message);
    LabelRate = label(LocalizationGAMETITLE::IDS_TR_RATE_NOW, rateLabel);
    AskMeLater = label(LocalizationGAMETITLE::IDS_TR_NOT_NOW, laterLabel);
    NeverAskAgain = label(LocalizationGAMETITLE::IDS_TR_DO_NOT_ASK_AGAIN, neverLabel);

    using Store = RatingExtension::Store;
    const Store store = DeviceCapabilities::current().installerStore();
    const bool ios = store == Store::AppStore || store == Store::Unidentified;
    service_->setApplicationId(ios ? RatingExtension::Implementation::Ios : RatingExtension::Implementation::Android,
                               appStoreId);

    // With automatic prompting off, callers ask areRatingConditionsMet and then call
    // showRatingDialog themselves.
    service_->setAutoPrompt(false);
    service_->retrieveApplicationId();
    RatingExtension::Thresholds thresholds;
    // Setting the fields by name keeps four adjacent ints from being mixed up; the constructor
    // takes the significant events second, before both day counts.
    thresholds.launchesUntilPrompt = launchesUntilPrompt;
    thresholds.daysUntilPrompt = daysUntilPrompt;
    thresholds.daysBeforeReminding = daysBeforeReminding;
    thresholds.significantEventsUntilPrompt = significantEventsUntilPrompt;
    service_->setThresholds(thresholds);
    // These texts are passed by position, so their order must follow that of DialogTexts.
    service_->setDialogTexts({Title, Message, LabelRate, AskMeLater, NeverAskAgain});

    engine::Application::instance().addEventListener(engine::Application::ACTIVATE, this, &RateBoxExample::onActivate);
    service_->addEventListener(RatingExtension::RATE_SELECTED, this, &RateBoxExample::onRate);
    service_->addEventListener(RatingExtension::LATER_SELECTED, this, &RateBoxExample::onLater);
    service_->addEventListener(RatingExtension::NEVER_SELECTED, this, &RateBoxExample::onNever);
    service_->addEventListener(RatingExtension::DIALOG_DISPLAYED, this, &RateBoxExample::onDialogShown);
    service_->addEventListener(RatingExtension::REVIEW_COMPLETE, this, &RateBoxExample::onReviewComplete);

    // The name contains the app version, so an update opens a fresh store: after moving from
    // "app_1.0" to "app_1.1" the review count is 0 again and the user counts as not having rated.
    const std::string name = storageName();
    storage_ = engine::LocalStore::getLocal(name);
    engine::log("rateBox storage file name : " + name);
    auto& data = storage_->data();
    // The zero is written only when the key is absent, so a count from an earlier run survives.
    if (data.find(KEY_COUNTER) == data.end()) data[KEY_COUNTER] = 0;

    ins = this;
}

RateBoxExample::~RateBoxExample() {
    // A newer object may have taken over ins; clearing it only when it is this one keeps the newer
    // one reachable.
    if (ins == this) ins = nullptr;
    // An unsupported device returned early from the constructor, so no listener was added.
    if (!supported_) return;
    engine::Application::instance().removeEventListener(engine::Application::ACTIVATE, this,
                                                        &RateBoxExample::onActivate);
    service_->removeEventListener(RatingExtension::RATE_SELECTED, this, &RateBoxExample::onRate);
    service_->removeEventListener(RatingExtension::LATER_SELECTED, this, &RateBoxExample::onLater);
    service_->removeEventListener(RatingExtension::NEVER_SELECTED, this, &RateBoxExample::onNever);
    service_->removeEventListener(RatingExtension::DIALOG_DISPLAYED, this, &RateBoxExample::onDialogShown);
    service_->removeEventListener(RatingExtension::REVIEW_COMPLETE, this, &RateBoxExample::onReviewComplete);
}

std::string RateBoxExample::storageName() {
    return engine::DeviceInfo::appId() + "_" + engine::DeviceInfo::appVersion();
}

int RateBoxExample::reviewControllerCounter() const {
    // No store and no key both read as no reviews so far.
    if (!storage_) return 0;
    auto it = storage_->data().find(KEY_COUNTER);
    return it == storage_->data().end() ? 0 : static_cast<int>(it->second.toNumber());
}

bool RateBoxExample::areRatingConditionsMet() const { return supported_ && service_->areConditionsMet(); }

void RateBoxExample::incrementEventCounter() {
    if (!supported_) return;
    service_->userDidSignificantEvent();
    rlog("incremented event count.");
}

void RateBoxExample::showRatingDialog() {
    if (!supported_) return;
    using Store = RatingExtension::Store;
    const bool review = DeviceCapabilities::current().inAppReviewSupported();
    const Store store = DeviceCapabilities::current().installerStore();
    int counter = reviewControllerCounter();
    rlog("Showing dialog...");
    rlog(std::string("review is Supported : ") + truth(review));
    rlog("installer store : " + RatingExtension::storeName(store));
    rlog("reviewControllerCounter : " + std::to_string(counter));

    // The count is tested before it is raised, so a limit of n allows n reviews: with a limit of
    // 1, a count of 0 passes and 1 does not. A store not named here is never within a limit and
    // gets the service's dialog, as does a device without in-app review.
    const bool withinLimit =
        (store == Store::AppStore && counter < LIMIT_INAPP_REVIEW_IOS) ||
        ((store == Store::GooglePlay || store == Store::Unidentified) && counter < LIMIT_INAPP_REVIEW_GOOGLE);
    if (review && withinLimit) {
        rlog("Showing In-App Review...");
        rlog("Timer started");
        // Raised before the request, so that the flag is already up if the review takes the focus.
        setPreloaderActive(1);
        // Each review holds the flag for its own ten seconds; the scheduler keeps it alive.
        auto timer = std::make_shared<engine::Timer>(REVIEW_HOLD_MS, 1);
        // The callback captures nothing of this object, so it can still run after the object has
        // gone; it looks up main at that moment.
        timer->addEventListener(engine::TimerEvent::TIMER_COMPLETE, [](engine::Event&) {
            rlog("Timer stopped");
            if (main::instanse) main::instanse->preloaderActive = 0;
        });
        timer->start();
        service_->requestReview();
        // The count rises with the request, since onReviewComplete only logs. It is stored before
        // the event goes out, so a listener that reads reviewControllerCounter gets the raised
        // value.
        storage_->data()[KEY_COUNTER] = ++counter;
        if (counter >= LIMIT_INAPP_REVIEW_IOS) dispatchEvent(engine::Event(REVIEW_LIMIT_REACHED));
        storage_->flush();
        rlog("rating counter : " + std::to_string(counter));
    } else {
        rlog("Showing Legacy Review...");
        service_->showRatingDialog();
    }
}

// True once onRate has stored its 1 for this version; a missing key means not rated.
bool RateBoxExample::didRateCurrentVersion() const {
    if (!storage_) return false;
    auto it = storage_->data().find(KEY_DID_RATE);
    return it != storage_->data().end() && it->second.toBool();
}

bool RateBoxExample::isRatingControllerLimitReached() const {
    if (!storage_) return false;
    // The comparisons are strict: on the App Store a count of 3 answers false and 4 true, while on
    // Google Play a single review is enough. The numbers are separate from the constants
    // showRatingDialog uses, so a change to one does not reach the other.
    switch (DeviceCapabilities::current().installerStore()) {
        case RatingExtension::Store::AppStore:
            return reviewControllerCounter() > 3;
        case RatingExtension::Store::GooglePlay:
            return reviewControllerCounter() > 0;
        default:
            return false;
    }
}

void RateBoxExample::setPreloaderActive(int value) const {
    if (main::instanse) main::instanse->preloaderActive = value;
}

// Each activation is reported as a launch, not just the start of the process; keep that in mind
// when choosing launchesUntilPrompt.
void RateBoxExample::onActivate(engine::Event&) { service_->applicationLaunched(); }

void RateBoxExample::onRate(engine::Event&) {
    rlog("User did rate!");
    // The constructor adds this listener before it opens the store, hence the check.
    if (!storage_) return;
    dispatchEvent(engine::Event(DID_RATE));
    storage_->data()[KEY_DID_RATE] = 1;
    storage_->flush();
}

// Putting the rating off or refusing it stores nothing here; the delay before reminding was handed
// to the service with the thresholds.
void RateBoxExample::onLater(engine::Event&) { rlog("user declined to rate."); }
void RateBoxExample::onNever(engine::Event&) { rlog("user will never rate!"); }
void RateBoxExample::onDialogShown(engine::Event&) { rlog("Prompt is showing"); }
void RateBoxExample::onReviewComplete(engine::Event&) { rlog("We displayed the rating dialog"); }

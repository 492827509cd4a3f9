/*
 * Chains the consent steps of a start, from the first frame tick to the CONSENT_ACQUIRE event.
 * Closed popups lead to advertising consent, then to the advertiser identifier, then to
 * startApp(), which settles the values the rest of the app reads. An answer may arrive while the
 * call that asked for it is still running, so listeners go in before requests, and one-way flags
 * keep the identifier step and startApp() from running twice. Global values live in the privacy
 * service, not here: the getters fetch them at call time, and startApp() may write int_iba back
 * there.
 */
#include "src/consent/BootUp.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/ads/AdRequestSettings.h"
#include "src/consent/AdId.h"
#include "src/consent/AdvertConsent.h"
#include "src/consent/IAdvertiserId.h"
#include "src/consent/IApplicationServices.h"
#include "src/consent/IConsentForm.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/privacy/PlatformPrivacy.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"
#include "src/storage/AppGroup.h"
#include "src/tallybrook/StorageInstalledGames.h"
#include "src/tallybrook/TallyBrook.h"

namespace {
std::shared_ptr<BootUp>& slot() {
    static std::shared_ptr<BootUp> one;
    return one;
}
const char* const kRule =
    "============-=================================================-=================================="
    "========================================-====================";
const char* const kShortRule = "======================================================";
// Keeps a null global value apart from a text, so callers can test for "not set" instead of
// comparing strings.
std::optional<std::string> textOrNull(const engine::Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.toText();
}
}  // namespace

// ---------------------------------------------------------------- singleton

std::shared_ptr<BootUp> BootUp::init() {
    if (!slot()) {
        // make_shared needs a public constructor; Token is private, so its address is the proof
        // that the call comes from init().
        static const Token token;
        slot() = std::make_shared<BootUp>(&token);
        engine::log("BootUp class");
        // The work waits for a frame tick because initRoot() reads parent(), which is set only
        // once the caller has added the returned object to the display tree.
        slot()->addEventListener(engine::DisplayEvents::ENTER_FRAME, slot().get(), &BootUp::initRoot);
        // The IAB TCF keys live in the shared defaults.
        IApplicationServices::current().useSharedDefaults();
    }
    engine::log("BootUp instance already created");
    return slot();
}

const std::shared_ptr<BootUp>& BootUp::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return slot();
}

bool BootUp::exists() { return static_cast<bool>(slot()); }

BootUp::BootUp(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

// Defaulted here and not in the header, where PlatformPrivacy is only declared: the unique_ptr
// member needs the full type to delete it.
BootUp::~BootUp() = default;

void BootUp::resetForTests() {
    AdId::resetForTests();
    AdvertConsent::resetForTests();
    PrivacyPolicy::resetForTests();
    IApplicationServices::install(nullptr);
    IConsentForm::install(nullptr);
    IAdvertiserId::install(nullptr);
    // Drops only the reference held here; the object lives on while a display parent still holds
    // it.
    slot().reset();
}

// ---------------------------------------------------------------- getters

engine::Value BootUp::value(std::string_view name) { return PrivacyPolicy::INS().getGlobalValue(name); }

// Null counts as false and any non-zero number as true, so 2 sets a flag here, while
// hndFormsClosed() compares int_fundingchoice with exactly 1.
bool BootUp::flag(std::string_view name) {
    const auto v = value(name);
    return !v.isNull() && v.toNumber() != 0;
}

std::string BootUp::getContentRating() const {
    const auto v = value("str_content_rating");
    return v.isNull() ? std::string() : v.toText();
}

std::optional<std::string> BootUp::approximativeRegion() const { return textOrNull(value("str_country")); }

int BootUp::agree() const { return static_cast<int>(value("int_agree").toInt(0)); }

std::optional<std::string> BootUp::os() const { return textOrNull(value("str_os")); }

void BootUp::log_trace(const std::string& text) const { engine::log("[BootUp] " + text); }

// Does nothing when the holder, the shared library or the class is missing, so a library without
// the button is no error.
void BootUp::addConfigBtn(const std::shared_ptr<engine::DisplayObjectContainer>& holder) {
    auto* library = engine::Library::shared();
    if (!holder || !library || !library->hasClass("BtnConfigMc")) return;
    if (auto btn = library->create("BtnConfigMc")) holder->addChild(btn);
}

// ---------------------------------------------------------------- start-up

void BootUp::initRoot(engine::Event&) {
    log_trace("initRoot");
    // ENTER_FRAME repeats with each frame; without this the whole set-up would run again on the
    // next one.
    removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &BootUp::initRoot);
    AppGroup::init();

    auto& privacy = PrivacyPolicy::INS();
    // The privacy service keeps these callbacks and may outlive this object. A weak pointer avoids
    // keeping it alive through them and turns a late call into nothing.
    std::weak_ptr<BootUp> weak = std::static_pointer_cast<BootUp>(self());
    privacy.severStringLoaded = [weak] {
        if (auto me = weak.lock()) me->hndSeverStringLoaded();
    };
    privacy.allFormsClosedFun = [weak] {
        if (auto me = weak.lock()) me->hndFormsClosed();
    };
    privacy.btnConfigMagnetCorner = true;
    privacy.popupSize = 1.19;
    privacy.btnConfigSize = 0.75;
    privacy.btnConfigBorder = -12;
    // The consent button's form goes through advertising consent, made at the popups' end.
    privacy.addCompletedListener = [](std::function<void()> onCompleted) {
        // Registers on the class-level dispatcher, so it works before the instance exists. The
        // handle is not kept: each call adds one more listener that this code does not remove.
        AdvertConsent::addEventListener(AdvertConsent::COMPLETED, [fn = std::move(onCompleted)](engine::Event&) {
            if (fn) fn();
        });
    };
    // instance() throws before init(), and the button can be used before the popups have ended;
    // the check turns such an early request into a log line.
    privacy.loadConsent = [](int status) {
        if (AdvertConsent::exists())
            AdvertConsent::instance()->loadConsent(status);
        else
            engine::log("[BootUp] consent form asked before advertising consent was made");
    };
    privacy.consentDecisionsText = []() -> std::string {
        return AdvertConsent::exists() ? AdvertConsent::instance()->decisionsText() : "no advertising consent yet";
    };
    // After the consent button's form: the installed-games registry takes the new rights, and
    // the log shows the request tags the child flags now give.
    auto registry = [] { return std::dynamic_pointer_cast<StorageInstalledGames>(TallyBrook::storageInstalledGames); };
    // The registry is looked up at each call, so one made or replaced later is still found. When
    // it is absent or of another type, the cast gives null and the answers are false.
    privacy.registryExists = [registry] { return registry() != nullptr; };
    privacy.registryLoadStorageRights = [registry] {
        if (auto r = registry()) r->loadStorageRights();
    };
    privacy.registryEnabledWrite = [registry] { return registry() && registry()->enabledWrite(); };
    privacy.registryEnabledRead = [registry] { return registry() && registry()->enabledRead(); };
    // Builds the tags on local objects from the flags as they are at the moment of the call, after
    // the form may have changed them.
    privacy.requestTagsText = [] {
        AdMobRequestConfiguration configuration;
        AdMobRequest request;
        std::string rating = "T";
        const std::string treatment =
            AdRequestSettings::apply(AdRequestSettings::fromBootUp(), rating, configuration, request);
        auto b = [](bool v) { return std::string(v ? "true" : "false"); };
        const bool underAge = AdvertConsent::exists() && AdvertConsent::instance()->underAgeTagForConsentRequest();
        return "tagForChildDirectedTreatment: " + b(configuration.tagForChildDirectedTreatment) +
               " tagForUnderAgeOfConsent: " + b(configuration.tagForUnderAgeOfConsent) +
               " nonPersonalizedAds: " + b(request.nonPersonalizedAds) + " (" + treatment + ")" +
               " consent request tagForUnderAgeOfConsent: " + b(underAge);
    };

    auto root = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent());
    // Comes after the callbacks are assigned, so that anything the service calls back from inside
    // init() finds them in place.
    privacy.init(root, STAGE_WIDTH, STAGE_HEIGHT);
    privacy.show_EUbar = false;

    // After init: a description that ran inside it saw only the stored str_os. The code is
    // the engine's platform code ("LNX" on Linux), not a cut of the OS string.
    platform_ = std::make_unique<PlatformPrivacy>();
    privacy.setGlobalValue("str_os", engine::DeviceInfo::platformCode());

    // A stored answer, even 0, means the popups need not be awaited, so the chain goes on at once.
    // Null leaves it to allFormsClosedFun.
    if (!value("int_agree").isNull()) hndFormsClosed();
}

// Hides the loading bar; showProgressBar() brings it back once the consent steps are over.
void BootUp::hndSeverStringLoaded() {
    if (auto root = std::dynamic_pointer_cast<main>(this->root()))
        if (auto bar = root->clip("bar_content")) bar->setVisible(false);
}

void BootUp::logTcfKeys(const char* banner, bool gdprAsInt) const {
    auto& services = IApplicationServices::current();
    if (!services.isSupported()) return;
    engine::log(banner);
    for (const char* key : TCF_KEYS) {
        std::string shown;
        // Only this key is read as a number, and only when the caller asks for it. A missing value
        // is logged as "null" in both forms.
        if (gdprAsInt && std::string_view(key) == "IABTCF_gdprApplies") {
            auto n = services.defaultsInt(key);
            shown = n ? std::to_string(*n) : "null";
        } else {
            shown = services.defaultsText(key).value_or("null");
        }
        engine::log(std::string("[[[[[[[[[[=========== TFC [") + key + "]= " + shown);
    }
}

void BootUp::hndFormsClosed() {
    logTcfKeys("================================= TFC BEFORE ================================= ", false);

    // Listen first: without the ad extension COMPLETED comes from inside init().
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, this, &BootUp::onAdvertCompleted);
    AdvertConsent::init();

    // If init() has already dispatched COMPLETED, requestIDFA() has run by now; a further call
    // from the branches below then only logs and returns.
    const auto funding = value("int_fundingchoice");
    if (!funding.isNull() && funding.toNumber() == 1) {
        log_trace("Will request consent from funding choice");
        log_trace("skip_fundingchoice : " + value("int_skip_fundingchoice").toText());
        // Held until the 7-second guard or the preloader's end clears it.
        if (auto root = std::dynamic_pointer_cast<main>(this->root())) root->preloaderActive = 1;
        if (flag("int_skip_fundingchoice")) {
            log_trace("skip_fundingchoice");
            requestIDFA();
        } else {
            // The chain resumes in onAdvertCompleted() when the form step ends.
            AdvertConsent::instance()->loadConsent(2);
        }
    } else {
        log_trace("No FundingChoices we use the old method to gather consent");
        requestIDFA();
    }
}

void BootUp::onAdvertCompleted(engine::Event&) { requestIDFA(); }

// Reached from the skip flag, from the path without a funding choice and from COMPLETED; the first
// to arrive wins.
void BootUp::requestIDFA() {
    if (requestedIDFA_) {
        log_trace("ALREADY REQUESTED IFDA, WAIT MORE");
        return;
    }
    // Set before the calls below, which may answer at once and lead back here.
    requestedIDFA_ = true;
    // The test is true for any COMPLETED listener, the consent button's included. The removal
    // names this object and method, so the others stay, and a form opened later does not re-enter
    // this step.
    if (AdvertConsent::hasEventListener(AdvertConsent::COMPLETED))
        AdvertConsent::removeEventListener(AdvertConsent::COMPLETED, this, &BootUp::onAdvertCompleted);
    log_trace("requestIDFA from BootUp");
    // Added before loadIDFA(), since an identifier delivered at once would otherwise be missed and
    // startApp() would not follow.
    AdId::addEventListener(AdId::IDFA_RECEIVED, this, &BootUp::onIdfaReceived);
    AdId::init();
    AdId::instance()->loadIDFA();
}

void BootUp::onIdfaReceived(engine::Event&) { startApp(); }

void BootUp::showProgressBar() {
    auto root = std::dynamic_pointer_cast<main>(this->root());
    if (!root) return;
    auto bar = root->clip("bar_content");
    if (!bar) return;
    bar->setVisible(true);
    // Goes to the frame first, so the text fields are looked up among that frame's children.
    bar->gotoAndStop(1);
    if (auto t = bar->getChildAs<engine::TextField>("loading"))
        root->locTx(t, LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, "caseUp");
    if (auto t = bar->getChildAs<engine::TextField>("wait"))
        root->locTx(t, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1);
}

// Needs the advertising-consent and identifier steps to have made their instances:
// AdvertConsent::instance() throws otherwise.
void BootUp::startApp() {
    if (startAppStarted_) return;
    startAppStarted_ = true;
    log_trace("startApp() called");
    // A second dispatch by the identifier step reaches nobody.
    AdId::removeEventListener(AdId::IDFA_RECEIVED, this, &BootUp::onIdfaReceived);

    const auto& adId = AdId::instance();
    advertiserId_ = adId->id();
    // Judged by its use below, true means tracking is limited: it forces int_iba to 0.
    const bool limitAdTracking = adId->trackingEnabled();

    auto& services = IApplicationServices::current();
    trackingId_ = services.isSupported() ? services.deviceUniqueId() : std::nullopt;
    const auto& consent = AdvertConsent::instance();
    consent->setTrackingId(trackingId_);

    auto& privacy = PrivacyPolicy::INS();
    log_trace("Device OS : " + os().value_or("null"));
    log_trace(kRule);
    log_trace("Advertiser Id : " + advertiserId_.value_or("null"));
    log_trace("Unique Id / Tracking Id : " + trackingId_.value_or("null"));
    log_trace("unique_id from consent.php : " + value("int_unique_id_analytics_allowed").toText());

    // Must precede the int_iba read below. With a stored 1 and limited tracking, the value becomes
    // 0, IBA_ ends false, and the publisher strings, if forced, are the "0" ones.
    if (limitAdTracking) privacy.setGlobalValue("int_iba", 0);
    log_trace(std::string("Tracking Enabled : ") + (limitAdTracking ? "true" : "false") +
              " get int_iba value : " + value("int_iba").toText());
    log_trace("After int_iba value : " + value("int_iba").toText());

    const auto iba = value("int_iba");
    // Only the number 1 counts; null, 2 or a text leaves IBA_ false.
    IBA_ = iba.isNumber() && iba.toNumber() == 1;

    // Consent from the popups alone: the publisher strings follow the interest-based-ads choice.
    const auto funding = value("int_fundingchoice");
    // Applies only when no funding choice is in use (null or 0), the player may consent and GDPR
    // applies. By the decodePurposes() rule, "1" turns on the first purpose alone, "1111111111"
    // all ten, and "0" none.
    if ((funding.isNull() || funding.toNumber() == 0) && consent->ageToConsent() && consent->gdprSupported()) {
        if (!iba.isNull() && iba.toNumber() != 0) {
            log_trace("WE FORCE OLD CONFIG IBA");
            consent->setPublisherConsent("1");
            consent->setPublisherLegitimateInterest("1111111111");
        } else {
            log_trace("WE FORCE OLD CONFIG NPA");
            consent->setPublisherConsent("0");
            consent->setPublisherLegitimateInterest("0");
        }
    }

    showProgressBar();

    // Called after int_iba is settled, so the report carries the final choice.
    privacy.makeCallbackToServer();
    log_trace(kShortRule);

    // A null platform code differs from "IOS" too, so the scan also runs then.
    if (os() != std::optional<std::string>("IOS"))
        TallyBrook::scanInstalledGames(textOrNull(value("str_app_ids")), textOrNull(value("str_keys")));

    // Before the event: the push listener asks it for the connection.
    auto root = std::dynamic_pointer_cast<main>(this->root());
    networkState = std::make_shared<NetworkInfoState>(root ? root->adMob : nullptr);

    dispatchEvent(engine::Event(CONSENT_ACQUIRE));
    // Set after the dispatch: a CONSENT_ACQUIRE listener still sees isInit() false, though
    // startAppStarted() is already true.
    isInit_ = true;

    log_trace(" +++[CONSENT_ACQUIRE]:!!!!");
    log_trace(kShortRule);
    // Read again after the event, so the log includes whatever its listeners changed.
    for (const char* name :
         {"int_iba", "str_country", "int_agree", "int_coppa", "int_coppa_eu", "int_coppa_wr", "int_parental_check",
          "int_callback", "int_btn_consent", "str_content_rating", "int_fundingchoice"})
        log_trace(std::string(name) + ": " + value(name).toText());
    logTcfKeys("================================= TFC AFTER ================================= ", true);
}

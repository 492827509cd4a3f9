/*
 * Works out which advertising and storage uses the player has agreed to, and drives the consent
 * form that asks for them. init() makes the one instance, hands its answers to TallyBrookConsent
 * and takes region and age from BootUp. loadConsent() then runs a chain of callbacks: information
 * update, form load, display when the status matches, and a fresh read of the stored purpose
 * strings. The answers combine those decoded strings with the region and age flags. COMPLETED goes
 * out on a class-level dispatcher and can be heard more than once, since both set-up and
 * loadConsent() may end in it.
 */
#include "src/consent/AdvertConsent.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "src/consent/BootUp.h"
#include "src/consent/IApplicationServices.h"
#include "src/consent/IConsentForm.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

namespace {
std::shared_ptr<AdvertConsent>& slot() {
    static std::shared_ptr<AdvertConsent> one;
    return one;
}
const std::string& rule() {
    static const std::string r(78, '=');
    return r;
}
std::string text(const engine::Value& v) { return v.toText(); }
}  // namespace

void AdvertConsent::init() {
    if (slot()) return;
    static const Token token;
    slot() = std::make_shared<AdvertConsent>(&token);
    // The client asks its decisions from now on.
    TallyBrookConsent::Decisions d;
    // The exists() test comes first because instance() throws without an instance. These functions
    // stay installed after resetForTests() and then answer false, or no id.
    d.storageSupported = [] { return exists() && instance()->storageSupported(); };
    d.createPersonalisedAdsSupported = [] { return exists() && instance()->createPersonalisedAdsSupported(); };
    d.selectPersonalisedAdsSupported = [] { return exists() && instance()->selectPersonalisedAdsSupported(); };
    d.measureAdPerformanceSupported = [] { return exists() && instance()->measureAdPerformanceSupported(); };
    d.getTrackingId = []() -> std::optional<std::string> {
        return exists() ? instance()->getTrackingId() : std::nullopt;
    };
    TallyBrookConsent::install(std::move(d));
    // Runs after the slot is filled, because set-up may dispatch COMPLETED at once and a listener
    // may then call instance().
    slot()->setUp();
}

const std::shared_ptr<AdvertConsent>& AdvertConsent::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return slot();
}

bool AdvertConsent::exists() { return static_cast<bool>(slot()); }

// std::make_shared needs a constructor it can reach, so this check is what turns away a direct
// call without a token.
AdvertConsent::AdvertConsent(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

void AdvertConsent::resetForTests() {
    // Cleared before the slot is released: another holder of the pointer could keep the object
    // alive, and pending form callbacks must still do nothing.
    if (slot()) *slot()->alive_ = false;
    slot().reset();
    dispatcher().removeAllEventListeners();
}

bool AdvertConsent::isSupported() { return IConsentForm::current().isSupported(); }

// Lives apart from the instance, so listeners can be added before init(). Without a form service
// that is needed to hear the COMPLETED sent during set-up.
engine::EventDispatcher& AdvertConsent::dispatcher() {
    static auto one = std::make_shared<engine::EventDispatcher>();
    return *one;
}

void AdvertConsent::setUp() {
    const auto& boot = BootUp::instance();
    // Fixed for the run, whatever the global values say later.
    ageToConsent_ = !(boot->isCoppaWR() || boot->isCoppa() || boot->isCoppaEU());
    gdprSupported_ = boot->approximativeRegion() == std::optional<std::string>("EU");
    // Outside the EU and with no COPPA flag set, every answer is yes and the purpose lists are not
    // consulted.
    allEnabled_ = !gdprSupported_ && ageToConsent_;
    loadTFCSettings();
    if (!isSupported()) complete();
    log("country code : " + text(PrivacyPolicy::INS().getGlobalValue("str_country")));
}

void AdvertConsent::log(std::string_view message) const {
    engine::log(rule() + " [AdvertConsent] " + std::string(message));
}

void AdvertConsent::complete() {
    engine::Event event(COMPLETED);
    dispatcher().dispatchEvent(event);
}

// Character 0 stands for purpose 1, so "1010" grants purposes 1 and 3. Missing text, a short
// string's tail and any character other than '1' count as refused; characters past the limit are
// ignored.
std::vector<bool> AdvertConsent::decodePurposes(const std::optional<std::string>& text) {
    std::vector<bool> out(_NUMBER_PURPOSE, false);
    if (!text) return out;
    for (int i = 0; i < _NUMBER_PURPOSE && i < static_cast<int>(text->size()); ++i) out[i] = (*text)[i] == '1';
    return out;
}

void AdvertConsent::setPublisherConsent(const std::optional<std::string>& t) { publisherConsent_ = decodePurposes(t); }
void AdvertConsent::setPublisherLegitimateInterest(const std::optional<std::string>& t) {
    publisherLegitimateInterest_ = decodePurposes(t);
}
void AdvertConsent::setAdvertSpecialFeatures(const std::optional<std::string>& t) {
    advertSpecialFeatures_ = decodePurposes(t);
}

// Each list is replaced whole, so a purpose no longer present in the stored text is withdrawn.
// Without application services the lists keep their earlier values.
void AdvertConsent::loadTFCSettings() {
    auto& services = IApplicationServices::current();
    if (!services.isSupported()) return;
    setPublisherConsent(services.defaultsText(KEY_PUBLISHER_CONSENT));
    setPublisherLegitimateInterest(services.defaultsText(KEY_PUBLISHER_LEGITIMATE_INTERESTS));
    setAdvertSpecialFeatures(services.defaultsText(KEY_SPECIAL_FEATURES));
}

// The argument is the consent status for which the form should appear; if the loaded form reports
// another status, the stored settings are read and the step completes without showing it.
void AdvertConsent::loadConsent(int status) {
    showStatus_ = status;
    auto& form = IConsentForm::current();
    if (!form.isSupported()) {
        loadTFCSettings();
        complete();
        return;
    }
    engine::log("Adverts is supported");
    engine::log("Show Consent Status : " + std::to_string(status));
    ConsentRequestParameters params;
    if (underAgeTagForConsentRequest()) {
        engine::log("[AdvertConsent] setTagForUnderAgeOfConsent() : true");
        params.tagForUnderAgeOfConsent = true;
    }
    // Keeps showConsentForm() from acting on an earlier load while this request is under way.
    formLoaded_ = false;
    // The callbacks hold a plain this, so each must test the flag before touching a member; it is
    // false after a reset and expired after destruction.
    std::weak_ptr<bool> alive = alive_;
    auto live = [alive] { return !alive.expired() && *alive.lock(); };
    form.requestConsentInfoUpdate(
        params,
        [this, live] {
            if (!live()) return;
            log("SUCCESS: _consentInformation Success");
            auto& f = IConsentForm::current();
            if (!f.isConsentFormAvailable()) {
                log("FAILED: consent NOT Available");
                loadTFCSettings();
                complete();
                return;
            }
            log("SUCCESS: consent Available");
            f.loadForm(
                [this, live] {
                    if (!live()) return;
                    formLoaded_ = true;
                    auto& loaded = IConsentForm::current();
                    const int current = loaded.consentStatus();
                    log("consentLoadFormSuccessHandler() consent status returned : " + std::to_string(current));
                    if (current == showStatus_) {
                        showConsentForm();
                    } else {
                        loadTFCSettings();
                        complete();
                    }
                },
                [this, live] {
                    if (live()) complete();  // the defaults are not read again after a load failure
                });
        },
        [this, live](int id, const std::string& message) {
            if (!live()) return;
            log("ERROR: [" + std::to_string(id) + "] " + message);
            // The lists stay as last read, so the answers rest on the previous settings.
            complete();
        });
}

void AdvertConsent::showConsentForm() {
    if (!formLoaded_) return;
    std::weak_ptr<bool> alive = alive_;
    IConsentForm::current().showForm([this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        PrivacyPolicy::INS().setGlobalValue("int_agree", 1);
        // Read before COMPLETED, so listeners that ask for a decision get the new choices.
        loadTFCSettings();
        complete();
    });
}

bool AdvertConsent::underAgeTagForConsentRequest() const {
    return BootUp::exists() && BootUp::instance()->approximativeRegion() == std::optional<std::string>("EU") &&
           !ageToConsent_;
}

int AdvertConsent::consentStatus() const {
    auto& form = IConsentForm::current();
    // -1 reports that there is no form service to ask.
    const int status = form.isSupported() ? form.consentStatus() : -1;
    log("get consent status : " + std::to_string(status));
    return status;
}

// Purposes count from 1, so purpose 3 reads list[2]; a number outside the list is refused.
bool AdvertConsent::purpose(const std::vector<bool>& list, int n) const {
    return n >= 1 && n <= static_cast<int>(list.size()) && list[n - 1];
}

bool AdvertConsent::uniqueIdAnalyticsAllowed() const {
    return BootUp::exists() && BootUp::instance()->isUniqueIdAnalyticsAllowed();
}

bool AdvertConsent::storageSupported() const {
    if (allEnabled_) return true;
    if (gdprSupported_ && ageToConsent_)
        return purpose(publisherConsent_, 1) || purpose(publisherLegitimateInterest_, 1);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::createPersonalisedAdsSupported() const {
    if (allEnabled_) return true;
    // Needs storage as well: with consent "1000" and legitimate interest "0010", storage passes
    // through consent and purpose 3 through interest, so this is yes, while selection, which needs
    // purpose 4, is no.
    if (gdprSupported_ && ageToConsent_) return storageSupported() && purpose(publisherLegitimateInterest_, 3);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::selectPersonalisedAdsSupported() const {
    if (allEnabled_) return true;
    if (gdprSupported_ && ageToConsent_) return storageSupported() && purpose(publisherLegitimateInterest_, 4);
    return !gdprSupported_ && !ageToConsent_;
}

bool AdvertConsent::measureAdPerformanceSupported() const {
    if (allEnabled_) return true;
    if (gdprSupported_ && ageToConsent_ && storageSupported() && purpose(publisherLegitimateInterest_, 7)) return true;
    // When the purposes do not grant it, the unique-id analytics rule in BootUp decides, in any
    // region.
    return uniqueIdAnalyticsAllowed();
}

// The first two values are fixed at set-up; the others are worked out on each call and can change
// once settings are read again.
std::string AdvertConsent::decisionsText() const {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    return "ageToConsent: " + b(ageToConsent_) + ", allEnabled: " + b(allEnabled_) +
           ", storageSupported: " + b(storageSupported()) +
           ", createPersonalisedAdsSupported: " + b(createPersonalisedAdsSupported()) +
           ", selectPersonalisedAdsSupported: " + b(selectPersonalisedAdsSupported()) +
           ", measureAdPerformanceSupported: " + b(measureAdPerformanceSupported());
}

#pragma once
// Advertising consent: runs the ad network's consent form, decodes the publisher's IAB TCF
// strings the form leaves in the shared defaults, and answers the consent decisions the
// rest of the app asks before it stores, profiles or measures.
//
// Region and child flags are fixed when the one instance is made (at the first end of the
// consent popups); the purpose lists change whenever the defaults are read again or a
// caller sets them. COMPLETED ends every consent step, and may come synchronously from
// init() or loadConsent(), so listen first.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventDispatcher.h"

class AdvertConsent {
    struct Token {};

public:
    static constexpr const char* COMPLETED = "COMPLETED";
    static constexpr int _NUMBER_PURPOSE = 10;
    static constexpr const char* KEY_PUBLISHER_CONSENT = "IABTCF_PublisherConsent";
    static constexpr const char* KEY_PUBLISHER_LEGITIMATE_INTERESTS = "IABTCF_PublisherLegitimateInterests";
    static constexpr const char* KEY_SPECIAL_FEATURES = "IABTCF_SpecialFeaturesOptIns";

    // Makes the one instance on the first call; later calls do nothing.
    static void init();
    // Throws "Call init method first" before init().
    static const std::shared_ptr<AdvertConsent>& instance();
    static bool exists();
    // Throws "Instantiate with init() first" unless init() makes it.
    explicit AdvertConsent(const Token* token = nullptr);
    static void resetForTests();

    // The advertising extension is there.
    static bool isSupported();

    // --- the class-level dispatcher of COMPLETED ---
    static engine::EventDispatcher& dispatcher();
    static engine::ListenerHandle addEventListener(const std::string& type, engine::Listener fn, int priority = 0) {
        return dispatcher().addEventListener(type, std::move(fn), priority);
    }
    template <class C, class E>
    static engine::ListenerHandle addEventListener(const std::string& type, C* obj, void (C::*method)(E&),
                                                   int priority = 0) {
        return dispatcher().addEventListener(type, obj, method, priority);
    }
    template <class C, class E>
    static void removeEventListener(const std::string& type, C* obj, void (C::*method)(E&)) {
        dispatcher().removeEventListener(type, obj, method);
    }
    static void removeEventListener(engine::ListenerHandle handle) { dispatcher().removeEventListener(handle); }
    static bool hasEventListener(const std::string& type) { return dispatcher().hasEventListener(type); }
    static bool willTrigger(const std::string& type) { return dispatcher().willTrigger(type); }
    static bool dispatchEvent(engine::Event& event) { return dispatcher().dispatchEvent(event); }

    // The consent-form step: the loaded form is shown when the service's status equals
    // `status` (2 at start-up, 3 from the consent button). Ends in one COMPLETED.
    void loadConsent(int status = 2);
    void loadTFCSettings();
    // Shows the form the last step loaded, if any.
    void showConsentForm();
    // The service's status; -1 without the advertising extension.
    int consentStatus() const;
    // The consent request carries the under-age tag: an EU player below the age of consent.
    bool underAgeTagForConsentRequest() const;

    void setPublisherConsent(const std::optional<std::string>& text);
    void setPublisherLegitimateInterest(const std::optional<std::string>& text);
    void setAdvertSpecialFeatures(const std::optional<std::string>& text);
    const std::vector<bool>& publisherConsent() const { return publisherConsent_; }
    const std::vector<bool>& publisherLegitimateInterest() const { return publisherLegitimateInterest_; }
    const std::vector<bool>& advertSpecialFeatures() const { return advertSpecialFeatures_; }

    bool gdprSupported() const { return gdprSupported_; }
    bool ageToConsent() const { return ageToConsent_; }
    bool allEnabled() const { return allEnabled_; }

    void setTrackingId(const std::optional<std::string>& id) { trackingId_ = id; }
    const std::optional<std::string>& getTrackingId() const { return trackingId_; }

    bool storageSupported() const;
    bool basicAdsSupported() const { return true; }
    bool createPersonalisedAdsSupported() const;
    bool selectPersonalisedAdsSupported() const;
    bool measureAdPerformanceSupported() const;

    // "0"/"1" per purpose: entry i is true when character i is "1"; ten entries always.
    static std::vector<bool> decodePurposes(const std::optional<std::string>& text);
    // The decisions as one log text (for the consent button's summary).
    std::string decisionsText() const;

private:
    void setUp();
    void complete();
    void log(std::string_view text) const;
    bool purpose(const std::vector<bool>& list, int n) const;
    bool uniqueIdAnalyticsAllowed() const;

    int showStatus_ = 2;
    bool gdprSupported_ = false;
    bool ageToConsent_ = true;
    bool allEnabled_ = true;
    bool formLoaded_ = false;
    std::optional<std::string> trackingId_;
    std::vector<bool> publisherConsent_;
    std::vector<bool> publisherLegitimateInterest_;
    std::vector<bool> advertSpecialFeatures_;
    // Each step's answers carry the run they belong to; a reset drops them.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

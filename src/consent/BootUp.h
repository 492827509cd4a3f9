#pragma once
// The start-up orchestrator. The root adds it as a child on its first frame; from the next
// frame tick on it runs, in a fixed order, the consent popups of the privacy service, the
// advertising-consent step, the advertiser-identifier step and finally startApp, which
// fixes the run's consent state, reports the global values, asks for the installed-games
// scan, makes the network watcher and dispatches CONSENT_ACQUIRE, then sets isInit.
//
// Its getters are how the rest of the app reads the consent state; they read the global
// values when asked, except isIBA, isInit, advertiserId and trackingId, fixed by startApp.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/display/MovieClip.h"

class NetworkInfoState;
class PlatformPrivacy;

class BootUp : public engine::MovieClip {
    struct Token {};

public:
    static constexpr const char* CONSENT_ACQUIRE = "CONSENT_ACQUIRE";
    static constexpr int STAGE_WIDTH = 1280;
    static constexpr int STAGE_HEIGHT = 768;
    // The shared-defaults keys logged before and after the consent steps.
    static constexpr const char* TCF_KEYS[] = {"IABTCF_gdprApplies",          "IABTCF_TCString",
                                               "IABTCF_VendorConsents",       "IABTCF_VendorLegitimateInterests",
                                               "IABTCF_PurposeConsents",      "IABTCF_PurposeLegitimateInterests",
                                               "IABTCF_PublisherConsent",     "IABTCF_PublisherLegitimateInterests",
                                               "IABTCF_SpecialFeaturesOptIns"};

    // Makes the one orchestrator on the first call; every call answers it.
    static std::shared_ptr<BootUp> init();
    // Throws "Call init method first" before init().
    static const std::shared_ptr<BootUp>& instance();
    static bool exists();
    // Throws "Instantiate with init() first" unless init() makes it.
    explicit BootUp(const Token* token = nullptr);
    ~BootUp() override;
    // Forgets the orchestrator and what it started (privacy service, advertising consent,
    // identifier, extensions back to the desktop ones), as a new start of the app would.
    static void resetForTests();

    bool isInit() const { return isInit_; }
    bool isIBA() const { return IBA_; }
    bool isCoppa() const { return flag("int_coppa"); }
    bool isCoppaEU() const { return flag("int_coppa_eu"); }
    bool isCoppaWR() const { return flag("int_coppa_wr"); }
    bool isFundingChoice() const { return flag("int_fundingchoice"); }
    bool isSkipFundingChoice() const { return flag("int_skip_fundingchoice"); }
    bool isUniqueIdAnalyticsAllowed() const { return flag("int_unique_id_analytics_allowed"); }
    // str_content_rating, "" when null or empty.
    std::string getContentRating() const;
    // str_country as stored: null stays null.
    std::optional<std::string> approximativeRegion() const;
    // int_agree as a whole number, 0 when null.
    int agree() const;
    // str_os: the platform code, null before start-up writes it.
    std::optional<std::string> os() const;
    const std::optional<std::string>& advertiserId() const { return advertiserId_; }
    const std::optional<std::string>& trackingId() const { return trackingId_; }
    std::shared_ptr<NetworkInfoState> networkState;

    void log_trace(const std::string& text) const;
    // Adds a settings-button control (library class "BtnConfigMc") to `holder`.
    void addConfigBtn(const std::shared_ptr<engine::DisplayObjectContainer>& holder);

    // --- the steps, public for the privacy service and tests ---
    void hndSeverStringLoaded();
    void hndFormsClosed();
    void requestIDFA();
    void startApp();
    bool requestedIDFA() const { return requestedIDFA_; }
    bool startAppStarted() const { return startAppStarted_; }

private:
    void initRoot(engine::Event& event);
    void onAdvertCompleted(engine::Event& event);
    void onIdfaReceived(engine::Event& event);
    void logTcfKeys(const char* banner, bool gdprAsInt) const;
    void showProgressBar();
    static engine::Value value(std::string_view name);
    static bool flag(std::string_view name);

    bool isInit_ = false;
    bool IBA_ = true;
    bool startAppStarted_ = false;
    bool requestedIDFA_ = false;
    std::unique_ptr<PlatformPrivacy> platform_;
    std::optional<std::string> advertiserId_;
    std::optional<std::string> trackingId_ = std::string();
};

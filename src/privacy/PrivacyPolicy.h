#pragma once
// The privacy service: makes and places the one popup controller, chooses the description
// that runs at this start (the stored one for a returning player, the consent endpoint's
// answer, or the built-in one after an error or 150 frames), reports the global values,
// opens the privacy page and keeps a copy of its text in the app's storage.
//
// Replies of the web host are outside input: a description only ever reaches the
// controller (which checks it), the privacy text only the cache file of a fixed name;
// nothing from a reply builds a path, an address or a command.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "engine/net/WebResult.h"
#include "src/privacy/PlatformPrivacy.h"

namespace engine {
class DisplayObjectContainer;
class MovieClip;
class Sprite;
class Event;
}  // namespace engine

class CtrlEU;

class PrivacyPolicy {
    struct Token {};

public:
    static constexpr int POPUP_REQUST_DELAY = 150;  // frames to wait for the description
    static constexpr int CALL_TRY_EVERY_SEC = 240;  // frames between privacy page retries
    static constexpr int CALL_TRY_MAX = 5;
    static constexpr std::size_t MIN_TEXT_LEN = 3000;  // characters; a shorter page counts as missing
    static constexpr const char* NO_TEXT_MESSAGE = "Please connect to Internet to read our Privacy Rules";
    static constexpr const char* FOLDER = "privacyPolicyQuorvane";
    static constexpr const char* CACHE_FILE = "privacyPolicyQuorvane/privacypolicy.ptx";
    static constexpr int DEBUG_POPUP_ALWAYS_ASK_AGE = 0;
    static constexpr int DEBUG_TRACE_ALLPARM_EVERYFORM = 0;

    // The one service, made on first use (which reads the cache and asks for the privacy page).
    static PrivacyPolicy& INS();
    // Forgets the service (its controller leaves the display list), as a new start would.
    static void resetForTests();
    // The web host both addresses are built on ("" restores the build setting). Set before INS().
    static void setWebHostForTests(std::string host);
    static std::string webHost();

    explicit PrivacyPolicy(const Token&);
    ~PrivacyPolicy();
    PrivacyPolicy(const PrivacyPolicy&) = delete;
    PrivacyPolicy& operator=(const PrivacyPolicy&) = delete;

    // --- settings, given by start-up before init ---
    double popupSize = 1;
    std::function<void()> allFormsClosedFun;
    std::function<void()> severStringLoaded;
    bool btnConfigMagnetCorner = false;
    double btnConfigSize = 1;
    int btnConfigBorder = 5;
    bool show_EUbar = false;
    // Run in place of the endpoint's answer when set (debug only).
    std::string DEBUG_POPUPS_DATA;

    // The ad network's consent form for the consent button when int_fundingchoice is 1;
    // start-up's advertising-consent step fills these. addCompletedListener is called once
    // (the first such press) with reloadRights for every later COMPLETED; loadConsent(3)
    // at every such press. Unset: the press is only logged.
    std::function<void(std::function<void()> onCompleted)> addCompletedListener;
    std::function<void(int mode)> loadConsent;
    // The advertising-consent decisions and the installed-games registry, for reloadRights'
    // log block; unset parts log as absent.
    std::function<std::string()> consentDecisionsText;
    // The ad-request tags the child flags give and the consent request's under-age tag.
    std::function<std::string()> requestTagsText;
    std::function<bool()> registryExists;
    std::function<void()> registryLoadStorageRights;
    std::function<bool()> registryEnabledWrite;
    std::function<bool()> registryEnabledRead;

    // Makes and places the controller on `parent` for a w × h stage, then runs the stored
    // description (int_agree 1) or asks the consent endpoint for one.
    void init(const std::shared_ptr<engine::DisplayObjectContainer>& parent, double w, double h);

    // The controller's global values; null / nothing before init.
    engine::Value getGlobalValue(std::string_view name) const;
    void setGlobalValue(std::string_view name, const engine::Value& value);
    // The report of the global values (only when int_callback is 1 with `check` on).
    void makeCallbackToServer(bool check = true);

    // The settings menu's shared buttons; null before init.
    std::shared_ptr<engine::MovieClip> btnMainPrivacy() const;
    std::shared_ptr<engine::MovieClip> btnMainConsent() const;

    // The privacy page (opened without a query) and the consent endpoint.
    static std::string TEXT_URL();
    static std::string consentEndpoint();

    // Opens TEXT_URL in a new browser window.
    void openPrivacyPage();
    // The consent button with int_fundingchoice 1.
    void fundingChoiceSettings();
    // Reloads the registry's rights and logs the consent state after the consent form.
    void reloadRights();

    // --- state for tests ---
    const std::shared_ptr<CtrlEU>& ctrl() const { return ctrl_; }
    const PlatformPrivacy& platform() const { return platform_; }
    // The privacy text (HTML) or the message.
    const std::string& privacyText() const { return privacyText_; }
    bool descriptionRan() const { return descriptionRan_; }
    bool waiting() const { return waiting_; }
    int frameCount() const { return frameCount_; }
    int retriesMade() const { return retries_; }
    bool privacyPageArrived() const { return pageArrived_; }

    // Taking a privacy text: the message when it is short, cleaned and cached when it was
    // downloaded. Public for tests.
    void takePrivacyText(std::string text, bool downloaded);
    static std::string cleanPrivacyText(std::string text);

private:
    void requestPopupData();
    void onPopupData(const engine::WebResult& result);
    void waitStep(engine::Event& event);
    void loadDefaultGlobVar();
    void requestPrivacyPage();
    void retryStep(engine::Event& event);
    void sendReport(const std::string& query, std::function<void(bool)> answered);
    void runDescription(std::string_view text);
    void hookController();

    PlatformPrivacy platform_;
    std::shared_ptr<CtrlEU> ctrl_;
    std::shared_ptr<engine::Sprite> ticker_;  // carries the two per-frame steps
    engine::WebHandle popupRequest_ = 0;
    engine::WebHandle pageRequest_ = 0;
    std::string privacyText_;
    int frameCount_ = 0;
    int retryCountdown_ = CALL_TRY_EVERY_SEC;
    int retries_ = 0;
    bool descriptionRan_ = false;
    bool waiting_ = false;
    bool retrying_ = false;
    bool pageArrived_ = false;
    bool reloadRegistered_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

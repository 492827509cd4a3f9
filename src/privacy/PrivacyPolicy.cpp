/*
 * Decides which popup description the controller runs at this start and keeps a copy of the
 * privacy page's text. After init a returning player's stored description runs at once; otherwise
 * the endpoint's reply, a failed request or the frame count in waitStep settles which text is
 * parsed, and descriptionRan_ is the flag through which these paths exclude each other. The
 * privacy page is fetched independently from the constructor on, with retryStep repeating the
 * request from the same ticker sprite. Web callbacks and controller hooks that use the service
 * hold a weak pointer to alive_ and do nothing once it has expired.
 */
#include "src/privacy/PrivacyPolicy.h"

#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/io/FileRoots.h"
#include "engine/net/UrlBuilder.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebService.h"
#include "src/consent/BootUp.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupParser.h"
#include "src/privacy/PopupValue.h"

namespace {

std::unique_ptr<PrivacyPolicy>& slot() {
    static std::unique_ptr<PrivacyPolicy> ins;
    return ins;
}

std::string& hostOverride() {
    static std::string host;
    return host;
}

// Characters, not bytes: UTF-8 continuation bytes are not counted.
std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Removes the first occurrence only and leaves the text alone when there is none; cleanPrivacyText
// gets its repetition from its own loop.
void eraseFirst(std::string& text, std::string_view what) {
    if (auto at = text.find(what); at != std::string::npos) text.erase(at, what.size());
}

// Log text of whatever a getter answers.
template <class T>
std::string shown(const T& v) {
    // bool has to be tested before the arithmetic types, which include it: std::to_string(true)
    // would log "1" instead of "true". Optional-like values are unwrapped by calling shown again
    // on their content, and an empty one logs "null".
    if constexpr (std::is_same_v<T, bool>)
        return v ? "true" : "false";
    else if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(v);
    else if constexpr (std::is_same_v<T, engine::Value>)
        return PopupValue::toText(v);
    else if constexpr (requires {
                           v.has_value();
                           *v;
                       })
        return v ? shown(*v) : std::string("null");
    else
        return std::string(v);
}

}  // namespace

PrivacyPolicy& PrivacyPolicy::INS() {
    auto& ins = slot();
    // The slot is filled only after the constructor has returned, so nothing the constructor runs
    // may call INS(): it would find the slot empty and start a second service.
    if (!ins) ins.reset(new PrivacyPolicy(Token{}));
    return *ins;
}

void PrivacyPolicy::resetForTests() { slot().reset(); }

void PrivacyPolicy::setWebHostForTests(std::string host) { hostOverride() = std::move(host); }

// The page names are appended to this text without a separator, so a host given here must bring
// its own trailing slash.
std::string PrivacyPolicy::webHost() {
    return hostOverride().empty() ? std::string(buildsettings::kWebHost) : hostOverride();
}

std::string PrivacyPolicy::TEXT_URL() { return webHost() + "privacy.mobile.html"; }

std::string PrivacyPolicy::consentEndpoint() { return webHost() + "consent.php"; }

PrivacyPolicy::PrivacyPolicy(const Token&) {
    ticker_ = std::make_shared<engine::Sprite>();
    ticker_->setName("privacyTicker");
    auto cached = engine::FileRoots::readUTF(engine::FileRoot::AppStorage, CACHE_FILE);
    // A missing cache file is passed on as the empty text, which is too short and so becomes the
    // message. False marks the text as not downloaded: it was cleaned before it was stored and is
    // not written again.
    takePrivacyText(cached ? *cached : std::string(), false);
    retrying_ = true;
    // Registered before the request goes out, because the page's reply is what removes this step
    // again.
    ticker_->addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::retryStep);
    requestPrivacyPage();
}

PrivacyPolicy::~PrivacyPolicy() {
    *alive_ = false;
    auto& web = engine::WebService::current();
    if (popupRequest_) web.cancel(popupRequest_);
    if (pageRequest_) web.cancel(pageRequest_);
    ticker_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::retryStep);
    ticker_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::waitStep);
    if (ctrl_) {
        // Others may still hold the controller after the service is gone, so its hooks, which
        // point back here, are emptied before it leaves its parent.
        ctrl_->hooks = CtrlEU::Hooks{};
        if (auto parent = ctrl_->parent()) parent->removeChild(ctrl_);
    }
}

// --- the controller and the description ---

void PrivacyPolicy::init(const std::shared_ptr<engine::DisplayObjectContainer>& parent, double w, double h) {
    // A second call keeps the controller with its values and hooks and only places it anew.
    if (!ctrl_) {
        ctrl_ = std::make_shared<CtrlEU>(DEBUG_POPUP_ALWAYS_ASK_AGE != 1);
        hookController();
    }
    if (parent) parent->addChild(ctrl_);
    // Both axes take the height's scale, so the popup keeps its proportions on any stage: a height
    // of 1536 gives 2 in both directions. The width affects only the centring and the aspect
    // ratio.
    ctrl_->setScaleX(h / 768.0);
    ctrl_->setScaleY(h / 768.0);
    ctrl_->setX(w / 2);
    ctrl_->setY(h / 2);
    if (h > 0) ctrl_->aspectStageWH = w / h;

    engine::Value agree = getGlobalValue("int_agree");
    // The comparison is made on the converted number, so the text "1" counts as agreed just like
    // the number 1. This path returns without asking the endpoint for a description.
    if (!agree.isNull() && PopupValue::toNumber(agree) == 1) {
        engine::log("[PrivacyPolicy] returning player: the stored description runs");
        descriptionRan_ = true;
        // Parsing works on a copy, so the text stays intact even if the controller assigns its
        // stored description meanwhile. If it refuses the text, the built-in description runs
        // instead.
        std::string stored = ctrl_->defaultSettingsData;
        if (!ctrl_->parse(stored)) ctrl_->parse(CtrlEU::BUILT_IN_DESCRIPTION);
        // Read after the parse, so a value set by the description counts. Null, NaN and infinity
        // all become 0, which leaves the consent button with no width.
        engine::Value shownScale = getGlobalValue("int_btn_consent");
        double scale = shownScale.isNull() ? 0 : PopupValue::toNumber(shownScale);
        if (!std::isfinite(scale)) scale = 0;
        ctrl_->btnMainConsent->setScaleX(scale != 0 ? scale : 0);
        return;
    }
    requestPopupData();
}

void PrivacyPolicy::hookController() {
    std::weak_ptr<bool> alive = alive_;
    // Wraps a member function so that a call through the hook is dropped once the service is gone.
    // The weak pointer is tested first because `this` must not be touched after that.
    auto guarded = [this, alive](auto fn) {
        return [this, alive, fn](auto&&... args) {
            if (!alive.expired()) (this->*fn)(std::forward<decltype(args)>(args)...);
        };
    };
    // popupSize and allFormsClosedFun are read at each call, not copied here, so a later
    // assignment still takes effect.
    ctrl_->hooks.popupSize = [this, alive] { return alive.expired() ? 1.0 : popupSize; };
    ctrl_->hooks.allFormsClosedFun = [this, alive] {
        if (!alive.expired() && allFormsClosedFun) allFormsClosedFun();
    };
    ctrl_->hooks.openPrivacyPage = guarded(&PrivacyPolicy::openPrivacyPage);
    ctrl_->hooks.fundingChoiceSettings = guarded(&PrivacyPolicy::fundingChoiceSettings);
    ctrl_->hooks.sendReport = [this, alive](const std::string& query, std::function<void(bool)> answered) {
        if (!alive.expired()) sendReport(query, std::move(answered));
    };
}

void PrivacyPolicy::requestPopupData() {
    std::string url = engine::UrlBuilder(consentEndpoint())
                          .raw("?")
                          .add("application_id", platform_.applicationID)
                          .add("os", platform_.platformOS)
                          .str();
    std::weak_ptr<bool> alive = alive_;
    popupRequest_ = engine::WebService::current().get(url, [this, alive, url](const engine::WebResult& result) {
        if (alive.expired()) return;
        // The request is over, so its handle is cleared first; otherwise loadDefaultGlobVar would
        // cancel a request that has already finished.
        popupRequest_ = 0;
        if (!result.ok) {
            engine::log("\t!!!!\tERROR [PrivacyPolice] loadPopupData: " + url + " (" + result.error + ")");
            // A description is already in place, so a late failure must neither replace it nor
            // send a report.
            if (descriptionRan_) return;
            loadDefaultGlobVar();
            // int_agree is null after the built-in description: tell the endpoint at once.
            makeCallbackToServer(false);
            return;
        }
        onPopupData(result);
    });
    // Starts the frame count that bounds the wait; waitStep ends it when a description has run,
    // whichever path supplied it.
    frameCount_ = 0;
    waiting_ = true;
    ticker_->addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::waitStep);
}

// Runs the answer only if it passes both checks and the controller accepts it; each refusal ends
// in the built-in description and a report. The debug text replaces the answer but not the
// request, so it still needs a successful reply, and it goes through the same checks.
void PrivacyPolicy::onPopupData(const engine::WebResult& result) {
    if (descriptionRan_) return;
    std::string text = DEBUG_POPUPS_DATA.empty() ? result.text() : DEBUG_POPUPS_DATA;
    std::string why = CtrlEU::checkDescription(text);
    if (why.empty()) why = PopupParser::checkWellFormed(text);
    if (!why.empty()) {
        // Not a description: start-up goes on as after a failed request.
        engine::log("\t!!!!\tERROR [PrivacyPolice] loadPopupData: the answer is not a description: " + why);
        loadDefaultGlobVar();
        makeCallbackToServer(false);
        return;
    }
    if (severStringLoaded) severStringLoaded();
    // Set before the parse, so that anything the parse sets off already sees the description as
    // running.
    descriptionRan_ = true;
    if (!ctrl_->parse(text)) {
        descriptionRan_ = false;
        loadDefaultGlobVar();
        makeCallbackToServer(false);
    }
}

void PrivacyPolicy::waitStep(engine::Event&) {
    // The counter rises only while no description has run. It must exceed the limit, so with 150
    // the built-in description runs on the 151st step, not the 150th.
    if (!descriptionRan_ && ++frameCount_ > POPUP_REQUST_DELAY) {
        if (popupRequest_) engine::WebService::current().cancel(popupRequest_);
        popupRequest_ = 0;
        engine::log("[PrivacyPolicy] no description after " + std::to_string(POPUP_REQUST_DELAY) + " frames");
        loadDefaultGlobVar();
    }
    // Also reached in the same step as the timeout, since loadDefaultGlobVar has just set the
    // flag; the listener therefore goes at once.
    if (descriptionRan_) {
        waiting_ = false;
        ticker_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::waitStep);
    }
}

// Needs the controller, so it may run only after init. The flag is set and the pending request
// cancelled before the parse, so that a late answer cannot run a second description.
void PrivacyPolicy::loadDefaultGlobVar() {
    engine::log("[PrivacyPolicy] loadDefaultGlobVar()");
    descriptionRan_ = true;
    if (popupRequest_) engine::WebService::current().cancel(popupRequest_);
    popupRequest_ = 0;
    ctrl_->parse(CtrlEU::BUILT_IN_DESCRIPTION);
    // Here int_agree itself gives the button's width: 1 shows it in full, while null converts to 0
    // and hides it.
    double agree = PopupValue::toNumber(getGlobalValue("int_agree"));
    ctrl_->btnMainConsent->setScaleX(std::isfinite(agree) ? agree : 0);
}

// --- global values and the report ---

engine::Value PrivacyPolicy::getGlobalValue(std::string_view name) const {
    return ctrl_ ? ctrl_->getVal(name) : engine::Value();
}

void PrivacyPolicy::setGlobalValue(std::string_view name, const engine::Value& value) {
    if (ctrl_) ctrl_->setVal(name, value);
}

void PrivacyPolicy::makeCallbackToServer(bool check) {
    if (ctrl_) ctrl_->makeCallbackToServer(check);
}

// The query is appended as it is, so it must bring its own "?". The callback uses nothing of the
// service and its handle is not kept, so the destructor does not cancel a report under way.
void PrivacyPolicy::sendReport(const std::string& query, std::function<void(bool)> answered) {
    std::string url = consentEndpoint() + query;
    engine::log("[PrivacyPolicy] report: " + url);
    engine::WebService::current().get(url, [answered = std::move(answered)](const engine::WebResult& result) {
        // Any reply of the endpoint counts, whatever it says; no reply is a failure.
        if (answered) answered(result.ok || result.status != 0);
    });
}

std::shared_ptr<engine::MovieClip> PrivacyPolicy::btnMainPrivacy() const {
    return ctrl_ ? ctrl_->btnMainPrivacy : nullptr;
}

std::shared_ptr<engine::MovieClip> PrivacyPolicy::btnMainConsent() const {
    return ctrl_ ? ctrl_->btnMainConsent : nullptr;
}

// --- the privacy page ---

void PrivacyPolicy::requestPrivacyPage() {
    auto& web = engine::WebService::current();
    // At most one page request is kept: a retry drops the one still running before it replaces the
    // handle.
    if (pageRequest_) web.cancel(pageRequest_);
    std::string url = engine::UrlBuilder(TEXT_URL())
                          .add("application_id", platform_.applicationID)
                          .add("os", platform_.platformOS)
                          .str();
    std::weak_ptr<bool> alive = alive_;
    pageRequest_ = web.get(url, [this, alive, url](const engine::WebResult& result) {
        if (alive.expired()) return;
        pageRequest_ = 0;
        if (!result.ok) {
            engine::log("[errorPrivacyLoad]:" + url + " (" + result.error + ")");
            // The text in use stays as it was, cached copy or message; with the message, retryStep
            // asks again later.
            return;
        }
        pageArrived_ = true;
        // A successful reply ends the retries whatever the length of its text.
        if (retrying_) {
            retrying_ = false;
            ticker_->removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &PrivacyPolicy::retryStep);
        }
        takePrivacyText(result.text(), true);
    });
}

void PrivacyPolicy::retryStep(engine::Event&) {
    // Retries are made only while the message stands in for the text, so a usable cached copy
    // stops them. The countdown runs in steps of the ticker: requests go out at steps 240, 480,
    // 720, 960 and 1200, and then the limit of five holds.
    if (privacyText_ != NO_TEXT_MESSAGE || retries_ >= CALL_TRY_MAX) return;
    if (--retryCountdown_ > 0) return;
    retryCountdown_ = CALL_TRY_EVERY_SEC;
    ++retries_;
    requestPrivacyPage();
}

void PrivacyPolicy::takePrivacyText(std::string text, bool downloaded) {
    // The length is measured before cleaning: 2999 characters give the message, 3000 are taken. A
    // short text returns before the write, so the cache file is left alone.
    if (characters(text) < MIN_TEXT_LEN) {
        privacyText_ = NO_TEXT_MESSAGE;
        return;
    }
    if (!downloaded) {
        privacyText_ = std::move(text);
        return;
    }
    // Assigned before the write, so the text is available in this run even when it cannot be
    // cached.
    privacyText_ = cleanPrivacyText(std::move(text));
    // writeUTF refuses a text over 65,535 bytes without touching the old file.
    if (!engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, CACHE_FILE, privacyText_))
        engine::log("[PrivacyPolicy] the privacy text was not cached (" + std::to_string(privacyText_.size()) +
                    " bytes)");
}

std::string PrivacyPolicy::cleanPrivacyText(std::string text) {
    // Each round removes at most one match of each pattern, so the work is bounded and matches
    // beyond the 500 rounds stay. A pair of spaces is deleted, not reduced to one: three spaces
    // become one and four vanish. "a<br /><br />b" becomes "a<br />b" and, in the same round,
    // "ab".
    for (int round = 0; round < 500; ++round) {
        eraseFirst(text, "  ");
        eraseFirst(text, "\t");
        if (auto at = text.find("<br /><br />"); at != std::string::npos) text.replace(at, 12, "<br />");
        eraseFirst(text, "<br />");
    }
    // Only the exact tag "<body>" is found; without it the result starts at the beginning of the
    // text. The 7 is the length of "</body>", so the closing tag is kept, and without one the rest
    // of the text is.
    std::size_t begin = text.find("<body>");
    if (begin == std::string::npos) begin = 0;
    std::size_t end = text.find("</body>", begin);
    end = end == std::string::npos ? text.size() : end + 7;
    return text.substr(begin, end - begin);
}

void PrivacyPolicy::openPrivacyPage() { engine::UrlOpener::current().open(TEXT_URL(), "_blank"); }

// --- the consent button ---

void PrivacyPolicy::fundingChoiceSettings() {
    // Registering comes before loadConsent, so that the first form's completion is heard too. The
    // flag keeps later presses from adding the listener again; while no addCompletedListener is
    // set it stays false, and a later press can still register.
    if (!reloadRegistered_ && addCompletedListener) {
        reloadRegistered_ = true;
        std::weak_ptr<bool> alive = alive_;
        addCompletedListener([this, alive] {
            if (!alive.expired()) reloadRights();
        });
    }
    if (loadConsent)
        loadConsent(3);
    else
        engine::log("[PrivacyPolicy] no consent form service");
}

void PrivacyPolicy::reloadRights() {
    bool registry = registryExists && registryExists();
    // The rights are loaded before anything is logged, so the registry values below are read after
    // the reload.
    if (registry && registryLoadStorageRights) registryLoadStorageRights();

    auto trace = [](const std::string& line) {
        // Getting the BootUp instance may throw; the line then goes to the engine log, so the
        // block is written in either case.
        try {
            BootUp::instance()->log_trace(line);
        } catch (const std::exception&) {
            engine::log(line);
        }
    };
    const std::string rule = "======================================================";
    trace(rule);
    trace("==================== RESUME CONSENT BUTTON ====================");
    trace(rule);
    trace(consentDecisionsText ? consentDecisionsText() : std::string("advertising consent: not made"));
    trace(rule);
    trace("==================== EXCEL ====================");
    trace(rule);
    std::shared_ptr<BootUp> boot;
    try {
        boot = BootUp::instance();
    } catch (const std::exception&) {
    }
    // Without an instance these lines are left out, while the registry and tag lines still appear.
    if (boot) {
        trace("contentRating: " + shown(boot->getContentRating()));
        trace("region: " + shown(boot->approximativeRegion()));
        trace("agree: " + shown(boot->agree()));
        trace("isIBA: " + shown(boot->isIBA()));
        trace("os: " + shown(boot->os()));
        trace("advertiserId: " + shown(boot->advertiserId()));
        trace("trackingId: " + shown(boot->trackingId()));
    }
    // A "0" here means that the registry or its getter is absent; a present getter logs "true" or
    // "false".
    trace(std::string("installedGames enabledWrite: ") +
          (registry && registryEnabledWrite ? shown(registryEnabledWrite()) : "0"));
    trace(std::string("installedGames enabledRead: ") +
          (registry && registryEnabledRead ? shown(registryEnabledRead()) : "0"));
    if (boot) {
        bool coppa = boot->isCoppa(), coppaWR = boot->isCoppaWR(), coppaEU = boot->isCoppaEU();
        trace("isCoppa: " + shown(coppa) + " isCoppaWR: " + shown(coppaWR) + " isCoppaEU: " + shown(coppaEU));
    }
    trace(requestTagsText ? requestTagsText() : std::string("ad request tags: not made"));
    trace("==================== END RESUME ====================");
}

#include "src/tallybrook/TallyBrook.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "engine/anim/Timeouts.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/host/FrameLoop.h"
#include "engine/io/Json.h"
#include "engine/net/UrlBuilder.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebService.h"
#include "src/consent/BootUp.h"
#include "src/tallybrook/extension/Tallybrook.h"
#include "src/tallybrook/localization/LocTALLYBROOK.h"
#include "src/tallybrook/utils/Data.h"
#include "src/tallybrook/utils/Path.h"
#include "src/tallybrook/utils/SafeName.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

using engine::Value;

namespace {

// What init was given. The key is read from here by the requests, while the banner values wait
// until initWithData copies them into the live ones in State.
struct Recorded {
    std::string key;
    int bannerVersion = 2;
    int bannerAlign = 0;
};

// Everything the facade holds besides its public fields; replaced whole by resetForTests.
struct State {
    Recorded recorded;
    // The query parameters: the key given to start-up (none before it).
    std::optional<std::string> queryKey;
    // The live banner settings: these defaults until the start, then the recorded values, then
    // whatever non-zero values an authentication reply brings.
    int bannerVersion = 2;
    int bannerAlign = 0;
    TallyBrookComponents components;
    std::shared_ptr<IMoreGamesApp> moreGames;
    std::shared_ptr<IInterstitialAds> interstitial;
    std::shared_ptr<ITallyBrookBanner> banner;
    // The whole last authentication reply, the source of the banner backgrounds.
    Value authReply;
    engine::TimeoutId authTimer = 0;
    engine::TimeoutId listTimer = 0;
    // Weak, so the facade does not keep the stage alive; resetForTests needs it to take the key
    // listener off again.
    std::weak_ptr<engine::Stage> keyStage;
    engine::ListenerHandle keyListener;
    engine::ListenerHandle activateListener;
    engine::ListenerHandle deactivateListener;
    engine::ListenerHandle networkListener;
};

State& state() {
    static State s;
    return s;
}

// Held by pointer so that a reset can drop all listeners by putting in a new dispatcher. A
// reference from DISPACHER() must therefore not be kept across a reset.
std::shared_ptr<engine::EventDispatcher>& hub() {
    static std::shared_ptr<engine::EventDispatcher> h = std::make_shared<engine::EventDispatcher>();
    return h;
}

// Replies of a run that has been reset must not reach the next one.
std::uint64_t& generation() {
    static std::uint64_t g = 0;
    return g;
}

#ifdef NDEBUG
// Decides whether device ids are readable in log lines: hidden in builds with NDEBUG, shown in the
// others. It affects the logs alone, not what is sent.
bool logIds = false;
#else
bool logIds = true;
#endif

void dispatch(const char* type) {
    engine::Event event(type);
    hub()->dispatchEvent(event);
}

// A reply value as an integer the way the service's ids convert: numbers truncate, numeric
// texts parse, anything else is 0.
std::int64_t intOf(const Value* v) {
    if (!v) return 0;
    double d = 0;
    if (v->isInt()) return v->asInt();
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (v->isDouble()) {
        d = v->asDouble();
    } else if (v->isText()) {
        const std::string& s = v->asText();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        // Text that is empty or does not begin with a number gives 0.
        if (s.empty() || end == s.c_str()) return 0;
        while (*end == ' ' || *end == '\t') ++end;
        // Blanks may follow the number but nothing else: "12.9 " gives 12, while "12px" gives 0.
        if (*end != '\0') return 0;
    } else {
        return 0;
    }
    // Casting NaN, an infinity or a value outside the integer range would be undefined behaviour.
    // The bound also stays below 2^53, up to which a double holds every whole number exactly.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return 0;
    return static_cast<std::int64_t>(d);
}

// A reply value as it came, as query text ("null" for null, "undefined" when absent).
std::string textOf(const Value* v) {
    if (!v) return "undefined";
    return v->toText();
}

const Value* field(const Value& object, std::string_view key) { return object.isMap() ? object.find(key) : nullptr; }

// The result points into the given data, so it is valid only as long as that data stays unchanged.
const Value* firstGame(const Value* data) {
    if (!data) return nullptr;
    const Value* games = field(*data, "games");
    if (!games || !games->isList() || games->asList().empty()) return nullptr;
    return &games->asList().front();
}

// Builds the campaign and game pairs of an impression report, in list order: campaigns 7 and 8
// with games 12 and 15 give "7_12,8_15". A missing id becomes 0, and a value that is not a list
// gives an empty text.
std::string joinPairs(const Value& games) {
    std::string out;
    if (!games.isList()) return out;
    for (const Value& g : games.asList()) {
        if (!out.empty()) out += ",";
        out += std::to_string(intOf(field(g, "campaign_id"))) + "_" + std::to_string(intOf(field(g, "id_game")));
    }
    return out;
}

// Throws instead of returning an empty value, so a handler stops before it changes anything that
// depends on the reply; runReplyHandler catches and logs it.
Value parseOrThrow(const std::string& text) {
    auto parsed = engine::parseJson(text);
    if (!parsed) throw std::runtime_error("SyntaxError: the reply is not JSON: " + SafeName::forLog(text));
    return *parsed;
}

// Opens a store link from a reply: only through the URL opener, which takes http(s) and
// store links alone.
void openStoreLink(const Value* url, std::string_view window = {}) {
    if (!url || !url->isText()) return;
    engine::UrlOpener::current().open(url->asText(), window);
}

}  // namespace

std::weak_ptr<engine::DisplayObjectContainer> TallyBrook::STAGE;

engine::EventDispatcher& TallyBrook::DISPACHER() { return *hub(); }

// Only records the settings; no request or component starts until initWithData runs.
void TallyBrook::init(const std::shared_ptr<engine::DisplayObjectContainer>& stage, const std::string& gameKey,
                      int bannerVersion, int bannerAlign) {
    LocTALLYBROOK::INS();
    STAGE = stage;
    state().recorded = Recorded{gameKey, bannerVersion, bannerAlign};
}

const std::string& TallyBrook::gameKey() { return state().recorded.key; }
int TallyBrook::bannerVersion() { return state().bannerVersion; }
int TallyBrook::bannerAlign() { return state().bannerAlign; }
std::shared_ptr<IMoreGamesApp> TallyBrook::moreGamesApp() { return state().moreGames; }
std::shared_ptr<IInterstitialAds> TallyBrook::interstitialAds() { return state().interstitial; }
std::shared_ptr<ITallyBrookBanner> TallyBrook::banner() { return state().banner; }

// Replaces the whole set. The interstitial, panel and banner factories are read once per start, so
// they must be installed before it; the installed-games factory is read later, when the list is
// first needed.
void TallyBrook::setComponents(TallyBrookComponents components) { state().components = std::move(components); }

bool TallyBrook::logIdentifiers() { return logIds; }
void TallyBrook::setLogIdentifiersForTests(bool on) { logIds = on; }

// The guard that keeps a repeated event from starting the client twice sits here; initWithData has
// none of its own.
void TallyBrook::initByEvent(engine::Event*) {
    if (inited) return;
    initWithData();
}

void TallyBrook::initWithData() {
    State& s = state();
    try {
        // A failing rating does not stop the start; the requests then carry an empty age.
        age = BootUp::instance()->getContentRating();
    } catch (const std::exception&) {
        age = "";
    }
    s.bannerVersion = s.recorded.bannerVersion;
    s.bannerAlign = s.recorded.bannerAlign;
    // From here on a network change may trigger authentication; hndNewWork ignores such events
    // while no key is set.
    s.queryKey = s.recorded.key;

    log("\t\t+++INIT [v3.7]");
    inited = true;

    // The components are built before the first request so that its reply finds them. A factory
    // that is not installed leaves its pointer null, and the code that uses the part checks for
    // that.
    const std::string& key = s.recorded.key;
    if (s.components.interstitialAds)
        s.interstitial = s.components.interstitialAds(key, [](const Value* game) { interstitialClick(game); });
    if (s.components.moreGamesApp)
        s.moreGames = s.components.moreGamesApp(key, [](const Value* entry) { moreAppSendClick(entry); });
    if (s.components.banner) s.banner = s.components.banner();

    getAuthHnd();

    // Without this listener the client still works, but a returning network no longer prompts a
    // new authentication, so the failure is only logged.
    try {
        s.networkListener =
            engine::Application::instance().addEventListener(NETWORK_CHANGE, [](engine::Event& e) { hndNewWork(&e); });
    } catch (const std::exception&) {
        log("ERROR:: could not instantiate hndNewWork");
    }

    try {
        Tallybrook::init();
    } catch (const std::exception& e) {
        log(std::string("ERROR::") + e.what());
    }

    // The authentication reply also brings the more-games list, so the list counts as awaited. If
    // it has not come when the timer ends, showMoreGamesApp may request it separately.
    moreGameListloaded = -1;
    startListTimer();

    auto& app = engine::Application::instance();
    s.deactivateListener = app.addEventListener(
        engine::Application::DEACTIVATE, [](engine::Event&) { appDeactivatedNow = true; }, KEY_PRIORITY);
    s.activateListener = app.addEventListener(
        engine::Application::ACTIVATE, [](engine::Event&) { appDeactivatedNow = false; }, KEY_PRIORITY);
    // The key listener needs a living container that is already on a stage; otherwise the start
    // goes on without back and menu key handling.
    if (auto root = STAGE.lock()) {
        if (auto st = root->stage()) {
            s.keyStage = st;
            s.keyListener = st->addEventListener(engine::KeyboardEvent::KEY_DOWN, &TallyBrook::onKeyDown, KEY_PRIORITY);
        }
    }
}

void TallyBrook::onKeyDown(engine::Event& event) {
    auto* key = dynamic_cast<engine::KeyboardEvent*>(&event);
    if (!key) return;
    // Back loses its default action even when no panel is open. Other listeners are stopped only
    // if hide() reports true, so one press does not also act on what lies behind the panel.
    if (key->keyCode == engine::keys::BACK) {
        event.preventDefault();
        if (auto panel = state().moreGames; panel && panel->hide()) event.stopImmediatePropagation();
    } else if (key->keyCode == engine::keys::MENU) {
        if (auto panel = state().moreGames; panel && panel->hide()) event.stopImmediatePropagation();
    }
}

// --- authentication ---

void TallyBrook::getAuthHnd() {
    debugLog("[getAuthHnd]: " + std::to_string(getAuthLoaded));
    // Lets a request through only in state 0, so repeated network events during a pending request
    // do not send more of them.
    if (getAuthLoaded != 0) return;
    State& s = state();
    // Built before getAuth, because the request reports the installed games, and only when the
    // pointer is still empty, so a list made by scanInstalledGames is kept.
    if (!storageInstalledGames && s.components.storageInstalledGames)
        storageInstalledGames = s.components.storageInstalledGames(s.recorded.key);
    getAuthLoaded = -1;
    engine::clearTimeout(s.authTimer);
    const std::uint64_t gen = generation();
    // Reopens authentication after the guard time, whether or not a reply came. Without it a lost
    // reply would leave the state at −1 and block later attempts; after an answer it sets the
    // least gap before a network change can ask again.
    s.authTimer = engine::setTimeout(
        [gen] {
            // A reset may have happened since the timer was set; the new run's state must stay
            // untouched.
            if (gen != generation()) return;
            state().authTimer = 0;
            getAuthLoaded = 0;
        },
        AUTH_GUARD_MS);
    getAuth();
}

void TallyBrook::hndNewWork(engine::Event*) {
    if (!state().queryKey) return;
    getAuthHnd();
    debugLog("[NTWORK EVENT]:");
    debugLog("[hndNewWork]:function TallyBrook::hndNewWork()");
}

// Brings the stored device id in line with the current one, logs the identifiers, then sends the
// authentication request. The stored id serves to recognise a first run; the id that is sent comes
// from getGUID, which has its own consent check.
void TallyBrook::getAuth() {
    debugLog("\t\t[++++++++REQUST  TO  SERVER]:getAuth : " + std::to_string(getAuthLoaded));

    // The device's unique id that start-up recorded (kept by the consent side).
    const std::optional<std::string> deviceId = TallyBrookConsent::getTrackingId();
    // A missing id becomes a null value, so it can be stored and compared like a real one.
    const Value deviceValue = deviceId ? Value(*deviceId) : Value();

    const bool storage = TallyBrookConsent::storageSupported();
    bool install = false;
    std::optional<Value> stored;
    if (storage) {
        stored = Data::load("UDID");
        // Nothing stored means a first run, which the request reports as install "true". When
        // storage is not allowed this cannot be known, and "false" is sent.
        if (!stored) {
            install = true;
            Data::save("UDID", deviceValue);
            stored = deviceValue;
            log("Registered Device");
        }
    }

    auto shown = [](const std::optional<std::string>& id) {
        if (!logIds) return std::string("(hidden)");
        return id ? *id : std::string("null");
    };
    // The advertiser id and the flag below are used only in log lines, so a failure leaves their
    // defaults and the request goes on.
    std::optional<std::string> advertiserId;
    bool iba = false;
    try {
        advertiserId = BootUp::instance()->advertiserId();
        iba = BootUp::instance()->isIBA();
    } catch (const std::exception&) {
    }
    debugLog("Advertiser Id : " + shown(advertiserId));
    try {
        const std::string vendorId = Tallybrook::service().uniqueId(Tallybrook::VENDOR);
        debugLog("Device Id : " + shown(vendorId));
    } catch (const std::exception&) {
        // The extension cannot answer; the request goes on without the line.
    }
    // An absent stored id and a stored null are both shown as "null".
    auto storedText = [&] {
        if (!stored || stored->isNull()) return std::optional<std::string>();
        return std::optional<std::string>(stored->toText());
    };
    debugLog("UDID : " + shown(storedText()));
    debugLog(std::string("IBA : ") + (iba ? "true" : "false"));

    // The device id has changed since it was stored: with "A" stored and "B" current, "B" is saved
    // and install stays false. After a first run both are equal and nothing is written again.
    if (storage && stored && *stored != deviceValue) {
        Data::save("UDID", deviceValue);
        stored = deviceValue;
    }
    debugLog("UDID AFTER : " + shown(storedText()));

    engine::UrlBuilder url(Path::url());
    url.raw("getAuth/index").add("key", state().recorded.key).add("install", install ? "true" : "false");
    // The id is left out altogether, rather than sent empty, when consent or the id itself is
    // missing.
    if (auto guid = getGUID()) url.add("udid", *guid);
    url.add("instantiate", "true").add("installed_games", installedGamesValue()).add("age", age);
    debugLog("[Request : getAuth()]:" + forLog(url.str()));
    sendGet(url.str(), &TallyBrook::getAuthReply);
}

void TallyBrook::getAuthReply(const std::string& text) {
    if (getAuthLoaded == 1) return;
    getAuthLoaded = 1;
    State& s = state();

    const Value reply = parseOrThrow(text);
    s.authReply = reply;
    master_id = intOf(field(reply, "master_id"));

    const Value* success = field(reply, "success");
    if (!success || !success->toBool()) throw std::runtime_error(ERROR_AUTH);

    // Backgrounds: only plain upload ids become addresses.
    auto background = [&](const char* key) { return Path::icon(field(reply, key)).value_or(std::string()); };
    bannerBackgroundH = background("image_h");
    bannerBackgroundV = background("image_v");
    if (s.banner) s.banner->backgroundsArrived(bannerBackgroundH, bannerBackgroundV);

    const Value* banners = field(reply, "banners");
    if (!banners) throw std::runtime_error("TallyBrook.getAuth: the reply has no banners");
    bannerWaitingSet = *banners;
    if (s.banner) s.banner->waitingSetArrived(*banners);

    moreGameListloaded = 1;

    const Value* moreapps = field(reply, "moreapps");
    if (!moreapps) throw std::runtime_error("TallyBrook.getAuth: the reply has no moreapps");
    if (s.moreGames) s.moreGames->newGamesListFromServer(*moreapps);
    // A reply may carry no house interstitial; the more-games list stands on its own.
    const Value* interstitials = field(reply, "interstitials");
    if (interstitials && s.interstitial) s.interstitial->newGamesListFromServer(*interstitials, true);

    const Value* total = field(*moreapps, "total");
    if (!total || intOf(total) <= 0) {
        moreGamesEnable = false;
        if (s.moreGames) s.moreGames->hide();
    } else {
        moreGamesEnable = true;
        if (const Value* games = field(*moreapps, "games")) moreGamesAppList = joinPairs(*games);
    }

    if (const Value* v = field(reply, "banner_version"); v && intOf(v) != 0)
        s.bannerVersion = static_cast<int>(intOf(v));
    if (const Value* a = field(reply, "banner_align"); a && intOf(a) != 0) s.bannerAlign = static_cast<int>(intOf(a));
}

// --- more-games list ---

void TallyBrook::startListTimer() {
    // The old timer is cleared first so that a restart gets its full waiting time.
    State& s = state();
    engine::clearTimeout(s.listTimer);
    const std::uint64_t gen = generation();
    s.listTimer = engine::setTimeout(
        [gen] {
            if (gen != generation()) return;
            state().listTimer = 0;
            // A list that has arrived stays marked as answered; only an unanswered wait is
            // reopened.
            if (moreGameListloaded != 1) moreGameListloaded = 0;
        },
        MORE_GAMES_GUARD_MS);
}

void TallyBrook::showMoreGamesApp(const std::shared_ptr<engine::DisplayObject>& holder) {
    // The list did not come in time, so it is asked for now, with the state back at waiting so
    // that further calls do not repeat the request. The panel does not wait for the reply, which
    // reaches it through getMoreAppsReply.
    if (moreGameListloaded == 0) {
        moreGameListloaded = -1;
        startListTimer();
        getMoreApps();
    }
    // This switch is turned on by an authentication reply with a positive total; a separately
    // fetched list does not turn it on.
    if (!moreGamesEnable) return;
    if (auto panel = state().moreGames) {
        panel->show(holder);
    } else {
        log("showMoreGamesApp: no more-games panel");
    }
    moreAppSendImpressions();
}

void TallyBrook::getMoreApps() {
    debugLog("\t\t[++++++++REQUST  TO  SERVER]:getMoreApps");
    engine::UrlBuilder url(Path::url());
    url.raw("campaign/viewMoreapps")
        .add("key", state().recorded.key)
        .add("installed_games", installedGamesValue())
        .add("age", age);
    debugLog("[getMoreApps]:" + forLog(url.str()));
    debugLog("[Request : getMoreApps()()]:[GET " + forLog(url.str()) + "]");
    sendGet(url.str(), &TallyBrook::getMoreAppsReply);
}

void TallyBrook::getMoreAppsReply(const std::string& text) {
    debugLog("\t\t[++++++++ANSWER FROM  SERVER]:getMoreApps:" + SafeName::forLog(text));
    // Set before parsing, so an unusable reply is not followed by another request at the next
    // opening. A failed transfer does not get here and leaves the retry to the list timer.
    moreGameListloaded = 1;
    const Value reply = parseOrThrow(text);
    const Value* games = field(reply, "games");
    if (!games) throw std::runtime_error(ERROR_MORE_APPS + SafeName::forLog(text));
    // Keeps the reported pairs in step with the list the panel is about to receive.
    moreGamesAppList = joinPairs(*games);
    if (auto panel = state().moreGames) panel->newGamesListFromServer(reply);
}

// --- banner ---

void TallyBrook::show(const std::string& type, double x, double y, double width, double height,
                      const std::shared_ptr<engine::DisplayObject>& holder, double containerX, double containerY,
                      double containerWidth, double containerHeight, double thumbnail) {
    if (auto banner = state().banner) {
        banner->show(type, x, y, width, height, holder, containerX, containerY, containerWidth, containerHeight,
                     thumbnail);
    } else {
        log("show: no banner");
    }
}

// Closes the panel as well as the banner. The result is false in every case, so it says nothing
// about whether something was open.
bool TallyBrook::hide() {
    if (auto panel = state().moreGames) panel->hide();
    bannerShownSet.reset();
    if (auto banner = state().banner) banner->hide();
    return false;
}

void TallyBrook::iconLoadedUpdBanner(const std::shared_ptr<engine::DisplayObject>& icon) {
    if (auto banner = state().banner) banner->iconLoaded(icon);
}

void TallyBrook::getCampaign() {
    // Before the start there is neither an age nor a banner to receive the set.
    if (!inited) return;
    engine::UrlBuilder url(Path::url());
    url.raw("campaign/view")
        .add("key", state().recorded.key)
        .add("installed_games", installedGamesValue())
        .add("age", age);
    debugLog("[Request : getCampaign()()]:" + forLog(url.str()));
    sendGet(url.str(), &TallyBrook::getCampaignReply);
}

void TallyBrook::getCampaignReply(const std::string& text) {
    const Value reply = parseOrThrow(text);
    if (!field(reply, "games")) throw std::runtime_error(ERROR_CAMPAIGN + SafeName::forLog(text));
    // The whole reply becomes the waiting set, taking the place of the banners section from
    // authentication; both reach the banner by the same call.
    bannerWaitingSet = reply;
    if (auto banner = state().banner) banner->waitingSetArrived(reply);
}

// Reports a whole set of shown games as one comma-joined list of campaign and game pairs.
void TallyBrook::impressionBannerV1(const engine::Value& shownSet) {
    std::string ids;
    const Value* games = field(shownSet, "games");
    const std::int64_t total = intOf(field(shownSet, "total"));
    if (games && games->isList()) {
        // Both limits are needed: a total of 3 with two games gives two pairs, and a total of 1
        // with two games gives one. An absent total counts as 0 and gives an empty list.
        for (std::int64_t i = 0; i < total && i < static_cast<std::int64_t>(games->asList().size()); ++i) {
            const Value& g = games->asList()[static_cast<std::size_t>(i)];
            if (!ids.empty()) ids += ",";
            // Banner games carry their id as "game_id", whereas the more-games entries in
            // joinPairs use "id_game".
            ids += std::to_string(intOf(field(g, "campaign_id"))) + "_" + std::to_string(intOf(field(g, "game_id")));
        }
    }
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/impression").add("id_campaigns", ids).add("master_id", std::to_string(master_id));
    if (auto guid = getGUID()) url.add("device_id", *guid);
    debugLog("[Request : impressionBannerV1()()]:" + forLog(url.str()));
    sendGet(url.str(), [](const std::string& reply) { log("Impression: " + SafeName::forLog(reply)); });
}

void TallyBrook::impressionBannerV2(const engine::Value& game) {
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/impression")
        .add("id_campaign", std::to_string(intOf(field(game, "campaign_id"))))
        .add("master_id", std::to_string(master_id));
    if (auto guid = getGUID()) url.add("device_id", *guid);
    url.add("game_id", std::to_string(intOf(field(game, "game_id"))));
    debugLog("[Request : impressionBannerV2()()]:" + forLog(url.str()));
    // With no handler the reply text is ignored; sendGet still logs a failed transfer.
    sendGet(url.str(), nullptr);
}

void TallyBrook::bannerSendClick(const std::string& gameId, std::int64_t campaignId, std::int64_t masterIdAtMaking) {
    engine::FormFields fields{{"id_game", gameId}};
    if (auto guid = getGUID()) fields.emplace_back("device_id", *guid);
    fields.emplace_back("creative_id", std::to_string(campaignId));
    fields.emplace_back("master_id", std::to_string(masterIdAtMaking));
    const std::string url = Path::url() + "sendData/click&";
    const std::uint64_t gen = generation();
    engine::WebService::current().post(url, fields, [gen](const engine::WebResult& result) {
        if (gen != generation()) return;
        if (!result.ok) log(SafeName::forLog(result.error));
    });
}

// --- reports ---

void TallyBrook::moreAppSendClick(const engine::Value* entry) {
    // Listeners hear of the click even when there is no entry to open or report.
    dispatch(MOREAPPS_CLICKED);
    if (!entry) return;
    // The store opens first and does not depend on the report, which is sent even if the entry has
    // no usable link.
    openStoreLink(field(*entry, "market_url"));
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/moreappsClick")
        .add("id_campaign", std::to_string(intOf(field(*entry, "campaign_id"))))
        .add("game_id", std::to_string(intOf(field(*entry, "id_game"))))
        .add("master_id", std::to_string(master_id));
    if (auto guid = getGUID()) url.add("device_id", *guid);
    sendGet(url.str(), nullptr);
    debugLog("[Request : moreAppSendClick()()]:" + forLog(url.str()));
}

// Reports the pairs kept from the latest list, so they must be set before the panel is shown.
void TallyBrook::moreAppSendImpressions() {
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/moreappsImpression")
        .add("id_campaigns", moreGamesAppList)
        .add("master_id", std::to_string(master_id));
    if (auto guid = getGUID()) url.add("device_id", *guid);
    sendGet(url.str(), nullptr);
    debugLog("[Request : moreAppSendImpressions()()]:" + forLog(url.str()));
}

// Announces the click, opens the store and then reports it. Ids are sent as they came, so an
// absent one goes out as "undefined", while the more-games reports turn it into 0.
void TallyBrook::interstitialClick(const engine::Value* game) {
    dispatch(INTERSTITIAL_CLICKED);
    if (!game) return;
    openStoreLink(field(*game, "market_url"), "_blank");
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/interstitialClick")
        .add("id_campaign", textOf(field(*game, "campaign_id")))
        .add("master_id", std::to_string(master_id))
        .add("interstitial_creative_id", textOf(field(*game, "interstitial_creative_id")))
        .add("game_id", textOf(field(*game, "game_id")))
        .add("key", state().recorded.key);
    if (auto guid = getGUID()) url.add("device_id", *guid);
    sendGet(url.str(), nullptr);
    debugLog("[Request : interstitialClick()()]:" + forLog(url.str()));
}

void TallyBrook::showInterstitialAds(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs) {
    // The interstitial is built by the start, so an earlier call has nothing to show or report.
    if (!inited) return;
    if (auto interstitial = state().interstitial) {
        interstitial->show(holder, delayMs);
    } else {
        log("showInterstitialAds: no house interstitial");
    }
    interstitialSendImpressions();
}

void TallyBrook::interstitialSendImpressions() {
    auto interstitial = state().interstitial;
    const Value* data = interstitial ? interstitial->DATA() : nullptr;
    // Without data nothing counts as displayed, so neither the event nor the report goes out.
    if (!data) return;
    dispatch(INTERSTITIAL_DISPLAYED);
    // The hub's listeners may have replaced the data; read it again.
    data = interstitial->DATA();
    const Value* gameRef = firstGame(data);
    if (!gameRef) return;
    // Copied because the pointer leads into data the interstitial owns and may replace; the copy
    // stays valid while the request is put together.
    const Value game = *gameRef;
    engine::UrlBuilder url(Path::url());
    url.raw("sendData/interstitialImpression")
        .add("id_campaign", textOf(field(game, "campaign_id")))
        .add("master_id", std::to_string(master_id))
        .add("interstitial_creative_id", textOf(field(game, "interstitial_creative_id")))
        .add("game_id", textOf(field(game, "game_id")))
        .add("key", state().recorded.key);
    if (auto guid = getGUID()) url.add("device_id", *guid);
    url.add("age", age).add("installed_games", installedGamesValue());
    debugLog("[Request : interstitialSendImpressions()()]:" + forLog(url.str()));
    sendGet(url.str(), &TallyBrook::interstitialImpressionReply);
}

// The answer to an impression may bring the next set of creatives. Any result other than the text
// "ok", or a reply without the set, leaves the current one in place.
void TallyBrook::interstitialImpressionReply(const std::string& text) {
    const Value reply = parseOrThrow(text);
    const Value* result = field(reply, "result");
    if (!result || !result->isText() || result->asText() != "ok") return;
    const Value* interstitials = field(reply, "interstitials");
    if (!interstitials) return;
    if (auto interstitial = state().interstitial) interstitial->newGamesListFromServer(*interstitials, false);
}

// --- installed games ---

void TallyBrook::scanInstalledGames(const std::optional<std::string>& appIds,
                                    const std::optional<std::string>& appKeys) {
    debugLog("scanInstalledGames appIds : " + SafeName::forLog(appIds.value_or("null")));
    debugLog("scanInstalledGames appKeys : " + SafeName::forLog(appKeys.value_or("null")));
    // Ids and keys are matched by position, so one list without the other is of no use.
    if (!appIds || appIds->empty() || !appKeys || appKeys->empty()) return;
    debugLog("scanInstalledGames length fine");
    State& s = state();
    // A scan may come before authentication, so the list is created here if needed, and getAuthHnd
    // then reuses it.
    if (!storageInstalledGames && s.components.storageInstalledGames)
        storageInstalledGames = s.components.storageInstalledGames(s.recorded.key);
    if (storageInstalledGames)
        storageInstalledGames->retrieveInstalledGamesFromExternalFilesDir(s.recorded.key, *appIds, *appKeys);
}

// The text "null" means the list is unknown or may not be read, while an empty text means a
// readable list with no keys. Consent is asked at each call, so a withdrawal takes effect with the
// next request.
std::string TallyBrook::installedGamesValue() {
    if (!storageInstalledGames || !TallyBrookConsent::selectPersonalisedAdsSupported()) return "null";
    return storageInstalledGames->istalledGames();
}

// --- plumbing ---

std::optional<std::string> TallyBrook::getGUID() {
    // Asked anew for each request instead of being cached, so an id is not sent once measurement
    // is no longer allowed.
    if (!TallyBrookConsent::measureAdPerformanceSupported()) return std::nullopt;
    return TallyBrookConsent::getTrackingId();
}

void TallyBrook::debugLog(const std::string& text) {
    // Holds only the latest text; each call overwrites the one before.
    testEventText = text;
    engine::log("[TALLYBROOK] " + text);
}

std::string TallyBrook::forLog(const std::string& url) {
    // With ids allowed in the log the address is not masked, only passed through the log filter.
    if (logIds) return SafeName::forLog(url);
    // Hide the values of the id keys; everything else of the address stays readable.
    std::string out = url;
    // Only these two keys with a leading "&" are matched: "&udid=abc&age=9" becomes
    // "&udid=(hidden)&age=9". A request that adds an id under another name must extend this list.
    for (const char* key : {"&udid=", "&device_id="}) {
        std::size_t at = 0;
        while ((at = out.find(key, at)) != std::string::npos) {
            const std::size_t start = at + std::string_view(key).size();
            std::size_t end = out.find('&', start);
            // The id is the last parameter, so its value runs to the end of the address.
            if (end == std::string::npos) end = out.size();
            out.replace(start, end - start, "(hidden)");
            // Continues after the key just handled; starting at the key itself would find it again
            // without end.
            at = start;
        }
    }
    return SafeName::forLog(out);
}

// Handlers report a bad reply by throwing, and this keeps the exception from leaving the web
// client's callback. Changes made before the throw remain.
void TallyBrook::runReplyHandler(void (*handler)(const std::string&), const std::string& text) {
    try {
        handler(text);
    } catch (const std::exception& e) {
        engine::log(std::string("[TALLYBROOK] Error: ") + e.what());
    }
}

void TallyBrook::sendGet(const std::string& url, void (*onReply)(const std::string&)) {
    const std::uint64_t gen = generation();
    engine::WebService::current().get(url, [gen, onReply](const engine::WebResult& result) {
        if (gen != generation()) return;
        if (!result.ok) {
            log(SafeName::forLog(result.error));
            return;
        }
        if (onReply) runReplyHandler(onReply, result.text());
    });
}

void TallyBrook::shutdown() {
    State& s = state();
    engine::clearTimeout(s.authTimer);
    engine::clearTimeout(s.listTimer);
    if (auto st = s.keyStage.lock()) st->removeEventListener(s.keyListener);
    auto& app = engine::Application::instance();
    app.removeEventListener(s.activateListener);
    app.removeEventListener(s.deactivateListener);
    app.removeEventListener(s.networkListener);
    ++generation();
    s = State{};
    hub() = std::make_shared<engine::EventDispatcher>();
    STAGE.reset();
    storageInstalledGames.reset();
    bannerWaitingSet.reset();
    bannerShownSet.reset();
}

void TallyBrook::resetForTests() {
    shutdown();
    inited = false;
    moreGamesEnable = false;
    age = "-1";
    testEventText.clear();
    getAuthLoaded = 0;
    moreGameListloaded = -1;
    master_id = 0;
    moreGamesAppList.clear();
    appDeactivatedNow = false;
    bannerBackgroundH.clear();
    bannerBackgroundV.clear();
    LocTALLYBROOK::dropInstanceForTests();
    Tallybrook::resetForTests();
    TallyBrookConsent::resetForTests();
}

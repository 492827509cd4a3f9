#pragma once
// The cross-promotion client's static facade. The root records it with init on its first
// frame; the first initByEvent after consent starts it: the house interstitial and the
// more-games panel with their caches, the authentication request behind its 6-second gate,
// the 1.5-second gate of the more-games list request, network, activation and key
// listeners. It reports impressions and clicks to the service and announces the player's
// interactions on DISPACHER.
//
// Replies are outside input: their names and ids become address parts only as plain
// names and encoded query values, their store links open only through the URL opener, and
// a reply handler that fails ends that reply's handling alone (logged). Device ids reach
// the log only in debug builds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"
#include "engine/net/WebResult.h"
#include "src/tallybrook/construct/TallyBrookComponents.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Stage;
}  // namespace engine

class TallyBrook {
public:
    static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
    static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
    static constexpr const char* BANNER_CLICKED = "bannerClicked";
    static constexpr const char* INTERSTITIAL_CLICKED = "interstitialClicked";
    static constexpr const char* INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static constexpr const char* INTERSTITIAL_DISMISSED = "interstitialDismissed";

    // The runtime's network-change event, dispatched on engine::Application.
    static constexpr const char* NETWORK_CHANGE = "networkChange";

    static constexpr const char* STORAGE_DIRECTORY = "quorvane";
    static constexpr double AUTH_GUARD_MS = 6000;
    static constexpr double MORE_GAMES_GUARD_MS = 1500;
    static constexpr int KEY_PRIORITY = 100;

    static constexpr const char* ERROR_AUTH = "Cant't load the TallyBrook API. Put a correct game key.";
    static constexpr const char* ERROR_MORE_APPS = "TallyBrook.getMoreApps: ";
    static constexpr const char* ERROR_CAMPAIGN = "TallyBrook.getCampaign: ";

    // The event hub the app listens to (plain events, no payload).
    static engine::EventDispatcher& DISPACHER();

    // --- what the app calls ---
    static void init(const std::shared_ptr<engine::DisplayObjectContainer>& stage, const std::string& gameKey,
                     int bannerVersion = 2, int bannerAlign = 0);
    static void initByEvent(engine::Event* event = nullptr);
    static void scanInstalledGames(const std::optional<std::string>& appIds, const std::optional<std::string>& appKeys);
    static void showMoreGamesApp(const std::shared_ptr<engine::DisplayObject>& holder);
    static void showInterstitialAds(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs = 100);
    static void hndNewWork(engine::Event* event = nullptr);
    // The banner in an area of `holder` (drawn by the banner part once built in).
    static void show(const std::string& type, double x, double y, double width, double height,
                     const std::shared_ptr<engine::DisplayObject>& holder, double containerX, double containerY,
                     double containerWidth, double containerHeight, double thumbnail = 0);
    // Closes an open more-games panel and takes the banner away; answers false.
    static bool hide();
    static void iconLoadedUpdBanner(const std::shared_ptr<engine::DisplayObject>& icon);

    // The device id requests may carry: the tracking id when measurement is allowed.
    static std::optional<std::string> getGUID();
    static void debugLog(const std::string& text);

    // --- requests and reports (the banner part starts its own) ---
    static void getCampaign();
    static void impressionBannerV1(const engine::Value& shownSet);
    static void impressionBannerV2(const engine::Value& game);
    // The banner click POST; masterIdAtMaking is master_id when the icon was made.
    static void bannerSendClick(const std::string& gameId, std::int64_t campaignId, std::int64_t masterIdAtMaking);
    // The click callbacks handed to the more-games panel and the house interstitial.
    static void moreAppSendClick(const engine::Value* entry);
    static void interstitialClick(const engine::Value* game);

    // --- state other parts read ---
    static inline bool inited = false;
    static inline bool moreGamesEnable = false;
    static inline std::string age = "-1";
    static inline std::string testEventText;
    static inline int getAuthLoaded = 0;
    static inline int moreGameListloaded = -1;
    static inline std::int64_t master_id = 0;
    static inline std::string moreGamesAppList;
    static inline bool appDeactivatedNow = false;
    static inline std::shared_ptr<IStorageInstalledGames> storageInstalledGames;
    static std::weak_ptr<engine::DisplayObjectContainer> STAGE;

    // The banner's sets and backgrounds (drawn by the banner part).
    static inline std::optional<engine::Value> bannerWaitingSet;
    static inline std::optional<engine::Value> bannerShownSet;
    static inline std::string bannerBackgroundH;
    static inline std::string bannerBackgroundV;

    // What init recorded and what start-up uses.
    static const std::string& gameKey();
    static int bannerVersion();
    static int bannerAlign();
    static std::shared_ptr<IMoreGamesApp> moreGamesApp();
    static std::shared_ptr<IInterstitialAds> interstitialAds();
    static std::shared_ptr<ITallyBrookBanner> banner();

    // How the optional parts are made; see TallyBrookComponents.
    static void setComponents(TallyBrookComponents components);

    // Whether identifiers are written to the log (debug builds only).
    static bool logIdentifiers();
    static void setLogIdentifiersForTests(bool on);

    // Ends the client's state before the program exits: timers, listeners and everything it
    // holds (panels, banner, pictures) go while the engine they use still stands, so the
    // order in which statics are destroyed afterwards does not matter.
    static void shutdown();
    // A fresh facade, hub and string table for the next test.
    static void resetForTests();

private:
    static void log(const std::string& text) { debugLog("[TallyBrook] " + text); }

    static void initWithData();
    static void getAuthHnd();
    static void getAuth();
    static void getAuthReply(const std::string& text);
    static void getMoreApps();
    static void getMoreAppsReply(const std::string& text);
    static void getCampaignReply(const std::string& text);
    static void interstitialSendImpressions();
    static void interstitialImpressionReply(const std::string& text);
    static void moreAppSendImpressions();
    static void startListTimer();
    static void onKeyDown(engine::Event& event);

    // The value of installed_games: "null" without a registry or the read decision.
    static std::string installedGamesValue();
    // Sends a GET and hands the reply text to `onReply` (when given); errors are logged.
    static void sendGet(const std::string& url, void (*onReply)(const std::string&));
    // Runs a reply handler; an error it raises ends this reply's handling only.
    static void runReplyHandler(void (*handler)(const std::string&), const std::string& text);
    // The address as it may appear in the log.
    static std::string forLog(const std::string& url);

    friend struct TallyBrookTestAccess;
};

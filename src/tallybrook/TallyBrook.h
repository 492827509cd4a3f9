#pragma once
// The cross-promotion facade as it stands before its client is built: init records its
// arguments, the first initByEvent marks the start, and the panels only log. The client with
// its server protocol replaces it.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/EventDispatcher.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

class TallyBrook {
public:
    static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
    static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
    static constexpr const char* BANNER_CLICKED = "bannerClicked";
    static constexpr const char* INTERSTITIAL_CLICKED = "interstitialClicked";
    static constexpr const char* INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static constexpr const char* INTERSTITIAL_DISMISSED = "interstitialDismissed";

    // The event hub the app listens to.
    static engine::EventDispatcher& DISPACHER();

    static void init(const std::shared_ptr<engine::DisplayObjectContainer>& stage, const std::string& gameKey,
                     int bannerVersion = 2, int bannerAlign = 0);
    static void initByEvent(engine::Event* event = nullptr);
    static void scanInstalledGames(const std::optional<std::string>& appIds, const std::optional<std::string>& appKeys);
    static void showMoreGamesApp(const std::shared_ptr<engine::DisplayObject>& holder);
    static void showInterstitialAds(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs = 100);
    static void hndNewWork(engine::Event* event = nullptr);
    static void debugLog(const std::string& text);

    static inline bool inited = false;
    static inline bool moreGamesEnable = false;
    static inline std::string age = "-1";
    static inline std::string testEventText;
    static std::weak_ptr<engine::DisplayObjectContainer> STAGE;

    // What init recorded.
    static const std::string& gameKey();
    static int bannerVersion();
    static int bannerAlign();

    // A fresh facade and hub for the next test.
    static void resetForTests();

private:
    static void log(const std::string& text) { debugLog("[TallyBrook] " + text); }
};

#pragma once
// The parts the facade makes and feeds: the installed-games registry, the more-games
// panel, the house interstitial and the banner. Each is optional: the facade asks its
// factory when it needs the part, and skips the feature while no factory is installed
// (the part's own code registers its factory when it is built in).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
}  // namespace engine

class IStorageInstalledGames {
public:
    virtual ~IStorageInstalledGames() = default;
    // The comma list of installed game keys ("" when empty).
    virtual std::string istalledGames() const = 0;
    virtual void retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey, const std::string& appIds,
                                                            const std::string& appKeys) = 0;
};

class IMoreGamesApp {
public:
    virtual ~IMoreGamesApp() = default;
    virtual void newGamesListFromServer(const engine::Value& list) = 0;
    virtual void show(const std::shared_ptr<engine::DisplayObject>& holder) = 0;
    // Hides the panel; answers whether it was shown, having dispatched "moreAppsDismissed" then.
    virtual bool hide() = 0;
};

class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual void newGamesListFromServer(const engine::Value& data, bool redraw) = 0;
    virtual void show(const std::shared_ptr<engine::DisplayObject>& holder, int delayMs) = 0;
    // The interstitial data it holds; null when it holds none.
    virtual const engine::Value* DATA() const = 0;
};

// The banner's drawing; the facade keeps its sets and backgrounds.
class ITallyBrookBanner {
public:
    virtual ~ITallyBrookBanner() = default;
    // A new waiting set arrived: make its icons.
    virtual void waitingSetArrived(const engine::Value& set) = 0;
    // New background addresses (an empty address: that background has no picture).
    virtual void backgroundsArrived(const std::string& horizontalUrl, const std::string& verticalUrl) = 0;
    virtual void show(const std::string& type, double x, double y, double width, double height,
                      const std::shared_ptr<engine::DisplayObject>& holder, double containerX, double containerY,
                      double containerWidth, double containerHeight, double thumbnail) = 0;
    virtual void hide() = 0;
    virtual void iconLoaded(const std::shared_ptr<engine::DisplayObject>& icon) = 0;
};

struct TallyBrookComponents {
    using ClickReport = std::function<void(const engine::Value* game)>;

    std::function<std::shared_ptr<IStorageInstalledGames>(const std::string& gameKey)> storageInstalledGames;
    std::function<std::shared_ptr<IMoreGamesApp>(const std::string& gameKey, ClickReport onClick)> moreGamesApp;
    std::function<std::shared_ptr<IInterstitialAds>(const std::string& gameKey, ClickReport onClick)> interstitialAds;
    std::function<std::shared_ptr<ITallyBrookBanner>()> banner;
};

#include "src/tallybrook/TallyBrook.h"

#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"

namespace {
struct Recorded {
    std::string key;
    int bannerVersion = 2;
    int bannerAlign = 0;
};
Recorded& recorded() {
    static Recorded r;
    return r;
}
std::shared_ptr<engine::EventDispatcher>& hub() {
    static std::shared_ptr<engine::EventDispatcher> h = std::make_shared<engine::EventDispatcher>();
    return h;
}
}  // namespace

std::weak_ptr<engine::DisplayObjectContainer> TallyBrook::STAGE;

engine::EventDispatcher& TallyBrook::DISPACHER() { return *hub(); }

void TallyBrook::init(const std::shared_ptr<engine::DisplayObjectContainer>& stage, const std::string& gameKey,
                      int bannerVersion, int bannerAlign) {
    STAGE = stage;
    recorded() = Recorded{gameKey, bannerVersion, bannerAlign};
}

const std::string& TallyBrook::gameKey() { return recorded().key; }
int TallyBrook::bannerVersion() { return recorded().bannerVersion; }
int TallyBrook::bannerAlign() { return recorded().bannerAlign; }

void TallyBrook::initByEvent(engine::Event*) {
    if (inited) return;
    inited = true;
    log("\t\t+++INIT [v3.7]");
}

void TallyBrook::scanInstalledGames(const std::optional<std::string>& appIds,
                                    const std::optional<std::string>& appKeys) {
    debugLog("scanInstalledGames appIds : " + appIds.value_or("null"));
    debugLog("scanInstalledGames appKeys : " + appKeys.value_or("null"));
}

void TallyBrook::showMoreGamesApp(const std::shared_ptr<engine::DisplayObject>&) {
    // No more-games list without the server: the panel stays closed.
    log("showMoreGamesApp: no more-games list");
}

void TallyBrook::showInterstitialAds(const std::shared_ptr<engine::DisplayObject>&, int) {}

void TallyBrook::hndNewWork(engine::Event*) {}

void TallyBrook::debugLog(const std::string& text) {
    testEventText = text;
    engine::log("[TALLYBROOK] " + text);
}

void TallyBrook::resetForTests() {
    hub() = std::make_shared<engine::EventDispatcher>();
    recorded() = Recorded{};
    STAGE.reset();
    inited = false;
    moreGamesEnable = false;
    age = "-1";
    testEventText.clear();
}

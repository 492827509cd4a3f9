// The cross-promotion server's replies: any text, as the authentication, more-games,
// campaign and impression replies of one run (parts split at NUL bytes), reaches the
// client's real panel, banner and house interstitial; the panel and banner are then shown
// and ticked (the house interstitial's drawing is its pictures', not a reply's).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameWorld.h"
#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "engine/net/WebClient.h"
#include "src/tallybrook/InterstitialAds.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/TallyBrookPanels.h"

// The client's reply handlers, which only its own requests reach in the game.
struct TallyBrookTestAccess {
    using Handler = void (*)(const std::string&);
    static void reply(int which, const std::string& text) {
        static const Handler handlers[] = {&TallyBrook::getAuthReply, &TallyBrook::getMoreAppsReply,
                                           &TallyBrook::getCampaignReply, &TallyBrook::interstitialImpressionReply};
        TallyBrook::runReplyHandler(handlers[which % 4], text);
    }
};

namespace {

GameWorld& world() {
    static GameWorld w("tallybrook");
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameWorld& w = world();
    engine::LogCapture quiet;
    engine::LocalStore::dropAllForTests();
    TallyBrook::resetForTests();
    // A fresh panel and banner for every input; the house interstitial draws its built-in
    // pictures when made, which would take most of the time, so one serves every input
    // (each authentication reply replaces its data). It is never destroyed: it must not
    // outlive the engine at exit.
    TallyBrookComponents parts;
    parts.interstitialAds = [](const std::string& key, TallyBrookComponents::ClickReport onClick) {
        static auto* shared = new std::shared_ptr<InterstitialAds>(std::make_shared<InterstitialAds>(key, onClick));
        return std::static_pointer_cast<IInterstitialAds>(*shared);
    };
    installTallyBrookPanels(parts);
    auto root = std::make_shared<engine::Sprite>();
    w.stage->addChild(root);
    TallyBrook::init(root, "0123456789abcdef0123456789abcdef", 2, 0);
    TallyBrook::initByEvent();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    int which = 0;
    for (std::size_t start = 0; start <= input.size() && which < 8; ++which) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) end = input.size();
        TallyBrookTestAccess::reply(which, std::string(input.substr(start, end - start)));
        start = end + 1;
    }
    auto holder = std::make_shared<engine::Sprite>();
    root->addChild(holder);
    TallyBrook::show("horizontal", 0, 668, 1280, 100, holder, 0, 0, 1280, 768, 90);
    TallyBrook::showMoreGamesApp(holder);
    w.host->steps(4);
    TallyBrook::hide();

    // Nothing goes out: requests the replies caused are dropped unsent.
    engine::WebClient::instance().cancelAll();
    TallyBrook::shutdown();
    w.stage->removeChild(root);
    engine::Scheduler::instance().resetForTests();
    engine::Tweens::instance().resetForTests();
    return 0;
}

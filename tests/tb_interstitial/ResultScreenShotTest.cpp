// The result screen with the house interstitial over it, in the whole game on the headless
// host against the loopback service. Writes the picture when VAY_TBI_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PublisherSim.h"
#include "engine/display/Bitmap.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/Json.h"
#include "engine/net/RecordingUrlOpener.h"
#include "engine/net/WebClient.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/HandSkin.h"
#include "src/studio/RegisterDecor.h"
#include "src/studio/RegisterStudio.h"
#include "src/studio/ShowSkin.h"
#include "src/tallybrook/InterstitialAds.h"
#include "src/tallybrook/RegisterInterstitial.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/utils/Path.h"
#include "tests/support/GameHarness.h"

namespace {

// Registers the interstitial, starts the game, feeds the client the service's data by hand, waits
// for the pictures, then opens the result screen and closes the advertisement with a click.
TEST(ResultScreenShot, HouseInterstitialOverTheResultScreen) {
    pubsim::PublisherSim sim;
    ASSERT_TRUE(sim.start(0));
    engine::WebClient::instance().setAllowHttp(true);
    Path::setBaseForTests(sim.baseUrl());
    engine::RecordingUrlOpener opener;
    engine::UrlOpener::setCurrent(&opener);
    {
        GameHarness::Options options;
        // The root is added by hand further down, so that the interstitial can be registered
        // first. The client is created during the preloader, and a later registration would miss
        // it.
        options.addRoot = false;
        options.registerExtra = [](engine::Library& library) {
            registerStudioClasses(library);
            registerDecorClasses(library);
        };
        GameHarness game(options);
        engine::Render::init(GameHarness::assetRoot().string());
        registerInterstitialAds();
        game.addRoot();
        ASSERT_TRUE(game.toStartScreen());
        auto ads = std::dynamic_pointer_cast<InterstitialAds>(TallyBrook::interstitialAds());
        ASSERT_TRUE(ads) << "the client started during the preloader";
        // Desktop builds carry no game key, so the service's data is fetched here with one,
        // as the authentication reply brings it.
        std::optional<engine::Value> reply;
        engine::WebClient::instance().get(
            sim.baseUrl() + "index.php?r=getAuth/index&key=0123456789abcdef0123456789abcdef",
            [&](const engine::WebResult& r) { reply = engine::parseJson(r.text()); });
        // The callback writes to a local variable by reference, so the reply must be delivered
        // before the test goes on.
        ASSERT_TRUE(engine::WebClient::instance().pumpUntilIdle(3000));
        ASSERT_TRUE(reply && reply->find("interstitials"));
        ads->newGamesListFromServer(*reply->find("interstitials"), true);
        // A frame starts downloads and the pump waits for their replies. The cap of 60 rounds
        // keeps a picture that does not come from hanging the test; the check after the loop then
        // reports it.
        for (int i = 0; i < 60 && !ads->PIC().downloads().empty(); ++i) {
            game.frames(1);
            engine::WebClient::instance().pumpUntilIdle(2000);
        }
        ASSERT_TRUE(ads->creativeBitmap()->bitmapData());

        auto result = game.library().createAs<ShowSkin>(ShowSkin::CLASS_NAME);
        ASSERT_TRUE(result);
        result->init();
        game.stage().addChild(result);
        game.advance(2500);
        EXPECT_EQ(ads->phase(), InterstitialAds::Phase::Shown);
        // The panel hangs on the stage itself, beside the result screen and not inside it.
        EXPECT_EQ(ads->panel()->parent().get(), &game.stage());

        if (const char* dir = std::getenv("VAY_TBI_SHOTS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(game.host().saveScreenshot((std::filesystem::path(dir) / "result_interstitial.png").string()));
        }
        // The close button takes it away and the result screen is back.
        const auto b = ads->closeButton()->getBounds(nullptr);
        game.host().pointerMove(b.x + b.width / 2, b.y + b.height / 2);
        game.host().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        // A frame between press and release lets the game see the button held down, as with a real
        // click.
        game.frames(1);
        game.host().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        game.advance(3000);
        EXPECT_EQ(ads->phase(), InterstitialAds::Phase::Hidden);
        EXPECT_TRUE(result->visible());
        if (const char* dir = std::getenv("VAY_TBI_SHOTS"); dir && *dir) {
            EXPECT_TRUE(game.host().saveScreenshot((std::filesystem::path(dir) / "result_after.png").string()));
        }
        game.stage().removeChild(result);
    }
    // The game is gone here, and the shared web client and opener are put back for later tests.
    // Requests are cancelled before the simulator stops, and the opener is unset before it goes
    // out of scope.
    engine::WebClient::instance().cancelAll();
    engine::UrlOpener::setCurrent(nullptr);
    Path::setBaseForTests("");
    engine::WebClient::instance().setAllowHttp(false);
    sim.stop();
}

}  // namespace

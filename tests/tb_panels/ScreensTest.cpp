// The panel and the banner in the whole game, against the loopback publisher. With
// VAY_SHOT_DIR set, screenshots of both are written there for looking at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PublisherSim.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/host/FrameLoop.h"
#include "engine/net/RecordingUrlOpener.h"
#include "engine/net/WebClient.h"
#include "src/shell/main.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/TallyBrookPanels.h"
#include "src/tallybrook/construct/MoreGamesApp.h"
#include "src/tallybrook/utils/Path.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"
#include "tests/support/GameHarness.h"

namespace {

class ScreensTest : public ::testing::Test {
protected:
    // The suite shares one simulator, while the process-wide settings the test changes are put
    // back in TearDown. Port 0 asks for a free port, so the test reads the address through
    // baseUrl() instead of assuming one.
    static void SetUpTestSuite() {
        sim_ = new pubsim::PublisherSim();
        ASSERT_TRUE(sim_->start(0));
    }
    static void TearDownTestSuite() {
        sim_->stop();
        delete sim_;
    }
    void TearDown() override {
        engine::WebClient::instance().cancelAll();
        engine::WebClient::instance().setAllowHttp(false);
        Path::setBaseForTests("");
        // The global opener points at a fixture member, so it has to be cleared before the fixture
        // is destroyed.
        engine::UrlOpener::setCurrent(nullptr);
    }
    // Frames with the network given real time to answer between them.
    static void settle(GameHarness& game, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Pumping comes first so that replies already received take effect in the frame that
            // follows.
            engine::WebClient::instance().pumpUntilIdle(200);
            game.frames(1);
        }
    }
    static void shot(GameHarness& game, const char* name) {
        const char* dir = std::getenv("VAY_SHOT_DIR");
        if (dir && *dir) {
            EXPECT_TRUE(game.host().saveScreenshot(std::string(dir) + "/" + name));
        }
    }
    static inline pubsim::PublisherSim* sim_ = nullptr;
    engine::RecordingUrlOpener opener_;
};

TEST_F(ScreensTest, MoreGamesPanelAndPauseBanner) {
    GameHarness::Options options;
    // The root is held back until the consent answers, the panels, the loopback address and the
    // recording opener are in place, so its first frame already runs with them.
    options.addRoot = false;
    GameHarness game(options);
    TallyBrookConsent::Decisions d;
    d.storageSupported = [] { return true; };
    d.createPersonalisedAdsSupported = [] { return true; };
    d.selectPersonalisedAdsSupported = [] { return true; };
    d.measureAdPerformanceSupported = [] { return true; };
    TallyBrookConsent::install(d);
    installTallyBrookPanels();
    engine::WebClient::instance().setAllowHttp(true);
    Path::setBaseForTests(sim_->baseUrl());
    engine::UrlOpener::setCurrent(&opener_);
    game.addRoot();
    // This build may carry no game key: record one after the root's first frame did.
    game.frames(1);
    ASSERT_FALSE(TallyBrook::inited);
    TallyBrook::init(game.root(), "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(game.toStartScreen());
    TallyBrook::initByEvent();
    // Ends as soon as the flag is set and gives up after 50 rounds, leaving the assertion below to
    // report a publisher that did not answer.
    for (int i = 0; i < 50 && !TallyBrook::moreGamesEnable; ++i) settle(game, 1);
    ASSERT_TRUE(TallyBrook::moreGamesEnable);

    auto panel = std::dynamic_pointer_cast<MoreGamesApp>(TallyBrook::moreGamesApp());
    ASSERT_TRUE(panel);
    TallyBrook::showMoreGamesApp(game.root());
    settle(game, 150);
    ASSERT_TRUE(panel->shown());
    EXPECT_TRUE(panel->view()->stage());
    // One loaded icon is enough to show that pictures reach the panel, so the test does not depend
    // on the size of the catalogue.
    int withIcon = 0;
    for (int i = 0; i < static_cast<int>(panel->viewList().size()); ++i)
        if (panel->getGameInfo(i)->icon_bmp) ++withIcon;
    EXPECT_GT(withIcon, 0);
    shot(game, "more_games.png");

    // Back closes the panel before the pause overlay sees it.
    game.stage().keyDown(engine::keys::BACK);
    game.frames(1);
    EXPECT_FALSE(panel->shown());

    // Losing the focus brings up the pause state; the settled frames leave time for the banner set
    // to arrive before the picture is taken.
    game.focus(false);
    settle(game, 20);
    shot(game, "pause_banner.png");
    EXPECT_TRUE(TallyBrook::bannerShownSet.has_value());
}

}  // namespace

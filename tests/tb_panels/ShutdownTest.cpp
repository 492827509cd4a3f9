// The end of a run: the client's state goes before the program returns from main, while
// the engine it uses still stands, so static destruction finds nothing of it left.

#include <gtest/gtest.h>

#include <memory>

#include "src/GameClasses.h"
#include "engine/anim/Scheduler.h"
#include "src/tallybrook/TallyBrook.h"
#include "tests/support/GameHarness.h"

namespace {

TEST(Shutdown, EndsTheCrossPromotionClientWhileTheEngineStands) {
    GameHarness game;
    ASSERT_TRUE(game.toStartScreen());
    ASSERT_TRUE(TallyBrook::inited);
    const std::weak_ptr<ITallyBrookBanner> banner = TallyBrook::banner();
    const std::weak_ptr<IMoreGamesApp> panel = TallyBrook::moreGamesApp();
    const std::weak_ptr<IInterstitialAds> interstitial = TallyBrook::interstitialAds();
    ASSERT_FALSE(banner.expired());
    ASSERT_FALSE(panel.expired());

    shutdownGame();
    // The banner's ticker, the panel and the house interstitial are gone now, not at exit.
    EXPECT_TRUE(banner.expired());
    EXPECT_TRUE(panel.expired());
    EXPECT_TRUE(interstitial.expired());
    // Its timers and listeners went with it: the run goes on without the client.
    game.advance(10000);
    EXPECT_FALSE(TallyBrook::banner());
    EXPECT_EQ(game.rootLabel(), "start");
}

}  // namespace

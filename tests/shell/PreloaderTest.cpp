// The preloader on the headless host at 30 fps: the progress text and bar after consent, the
// hand-over to the start screen and what holds it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "src/consent/BootUp.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

std::string percentText(GameHarness& game) {
    auto field = game.findAs<engine::TextField>("bar_content.Loader_txt");
    return field ? field->text() : std::string("<none>");
}

// Ticks the game without moving the clock by a whole frame: frames come faster than time.
void fastFrames(GameHarness& game, int n, double msEach) {
    for (int i = 0; i < n; ++i) {
        game.host().clock().advance(msEach);
        game.host().loop().tick();
    }
}

}  // namespace

TEST(Preloader, TextStaysEmptyUntilConsentThenCountsOneStepPerFrameTo100) {
    GameHarness game;
    game.frames(1);  // frame 1 of the root: start-up, BootUp added, the bar on its caption frame
    EXPECT_EQ(percentText(game), "<none>");
    EXPECT_FALSE(BootUp::instance()->isInit());

    std::vector<std::string> texts;
    std::vector<double> scales;
    for (int i = 0; i < 150; ++i) {
        game.frames(1);
        texts.push_back(percentText(game));
        auto fill = game.find("bar_content.loadbar.bar");
        scales.push_back(fill ? fill->scaleX() : -1);
    }
    ASSERT_EQ(texts.size(), 150u);
    for (int k = 1; k <= 150; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_EQ(texts[k - 1], std::to_string(k * 100 / 150) + "%");
        EXPECT_NEAR(scales[k - 1], k / 150.0, 1e-9);
    }
    EXPECT_EQ(texts.front(), "0%");
    EXPECT_EQ(texts[1], "1%");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "100%"), 1);
    EXPECT_EQ(game.rootFrame(), 1);

    // Full bar: the start screen follows within one second, with the root published.
    EXPECT_EQ(main::instanse, nullptr);
    game.advance(990);
    EXPECT_EQ(game.rootLabel(), "");
    game.frames(3);
    EXPECT_EQ(game.rootLabel(), "start");
    EXPECT_EQ(main::instanse, game.root().get());
    EXPECT_EQ(percentText(game), "<none>");
    // The guard still holds the flag until its end at seven seconds.
    EXPECT_TRUE(game.root()->preloaderActive.toBool());
    game.advance(1000);
    EXPECT_FALSE(game.root()->preloaderActive.toBool());
}

TEST(Preloader, ConsentCaptionsShowOnTheCountingFrameOfTheBar) {
    GameHarness game;
    game.frames(1);
    auto bar = game.findAs<engine::MovieClip>("bar_content");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->currentFrame(), 2);  // captions alone while consent runs
    game.frames(1);
    EXPECT_EQ(bar->currentFrame(), 1);
    auto loading = game.findAs<engine::TextField>("bar_content.loading");
    auto wait = game.findAs<engine::TextField>("bar_content.wait");
    ASSERT_TRUE(loading && wait);
    EXPECT_EQ(loading->text(), "LOADING...");
    EXPECT_EQ(wait->text(), "Please wait...");
}

TEST(Preloader, FullBarWaitsForTheFiveSecondTimer) {
    GameHarness game;
    game.frames(1);
    // 200 frames in 2 s: the bar is full long before five seconds have passed.
    fastFrames(game, 200, 10);
    EXPECT_EQ(percentText(game), "100%");
    EXPECT_EQ(game.root()->interstitialSkip, 0);
    game.advance(2500);  // 4.5 s since start: polls have run, the timer has not fired
    EXPECT_EQ(game.rootFrame(), 1);
    game.advance(600);  // the timer fires at 5 s; the next poll lets the player in
    game.advance(1000);
    EXPECT_EQ(game.rootLabel(), "start");
}

TEST(Preloader, StartScreenWaitsUntilTheAppIsInFrontAgain) {
    GameHarness game;
    game.advance(2000);
    game.focus(false);
    game.advance(8000);  // bar full, timer fired, guard over: still in the background
    EXPECT_EQ(percentText(game), "100%");
    EXPECT_EQ(game.rootFrame(), 1);
    game.focus(true);
    game.advance(1100);  // the next poll after the focus comes back
    EXPECT_EQ(game.rootLabel(), "start");
}

TEST(Preloader, GuardHoldsPreloaderActiveForSevenSecondsOnly) {
    GameHarness game;
    game.frames(1);
    auto root = game.root();
    game.advance(3000);
    root->preloaderActive = false;  // another writer clears it
    game.advance(100);
    EXPECT_TRUE(root->preloaderActive.toBool()) << "each guard tick sets it again";
    // Keep the preloader from ending, so only the guard's end can clear the flag.
    game.focus(false);
    game.advance(4000);  // past the 70th tick at 7 s
    EXPECT_FALSE(root->preloaderActive.toBool());
    EXPECT_EQ(game.rootFrame(), 1);
}

// How long the game chooser keeps a child waiting, reached from the start screen by presses:
// it slides in for a second and grows its buttons for a second, then takes the first tap,
// however long the start screen was up before Play.

#include <gtest/gtest.h>

#include <string>

#include "tests/walk/Route.h"

namespace {

constexpr double OPENING_MS = 2000;  // slide in, then grow the buttons
constexpr double SLACK_MS = 150;     // a few frames either side

struct Case {
    double startScreenMs;  // how long the start screen was up before Play
    double tapAfterMs;     // from the toenail card's press to the tap on a chooser button
    bool taken;
};

class ChooserWait : public ::testing::TestWithParam<Case> {};

TEST_P(ChooserWait, TheTapIsTakenOnceTheButtonsHaveGrown) {
    const Case c = GetParam();
    GameHarness game;
    Route route{game};
    ASSERT_TRUE(route.toStart());
    game.advance(c.startScreenMs);
    ASSERT_TRUE(route.pressPath("play_btn"));
    for (int i = 0; i < 200 && game.rootLabel() != "levelselect"; ++i) game.frames(1);
    ASSERT_EQ(game.rootLabel(), "levelselect");
    game.advance(500);
    ASSERT_TRUE(route.pressPath("game1_mc"));
    game.advance(c.tapAfterMs);
    ASSERT_TRUE(route.pressPath("transMc.ba1"));
    game.frames(2);
    EXPECT_EQ(game.rootLabel(), c.taken ? "game1" : "levelselect")
        << "start screen up " << c.startScreenMs << " ms, tap " << c.tapAfterMs << " ms after the card";
}

INSTANTIATE_TEST_SUITE_P(StartScreenDwell, ChooserWait,
                         ::testing::Values(Case{0, OPENING_MS - SLACK_MS, false}, Case{0, OPENING_MS + SLACK_MS, true},
                                           Case{2500, OPENING_MS - SLACK_MS, false},
                                           Case{2500, OPENING_MS + SLACK_MS, true},
                                           Case{10000, OPENING_MS - SLACK_MS, false},
                                           Case{10000, OPENING_MS + SLACK_MS, true}));

}  // namespace

// A screen that leaves lets go of what was made for it: the root keeps no screen that left, and
// the renderer, drawing every frame as the window does, keeps nothing drawn for it (nor for the
// black mask that faded over the change) once the chooser is back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/StudioScreen.h"
#include "src/studio/UITransitionPage.h"
#include "tests/frames/ScreenDrivers.h"
#include "tests/support/WaitFor.h"

namespace {

using engine::Render;

using drivers::WindowFrames;

class ScreenRelease : public ::testing::Test {
protected:
    void SetUp() override {
        Render::init(GameHarness::assetRoot().string());
        Render::renderer().collectGarbage();  // what tests before drew (and let go) is no part of this
        ASSERT_TRUE(game.toStartScreen());
    }

    // Play, the nail card, then the chooser: where the root's home button comes back to.
    void toChooser() {
        ASSERT_TRUE(game.press("play_btn"));
        game.frames(2);
        ASSERT_TRUE(game.press("game1_mc"));
        ASSERT_TRUE(waitFor(game, [&] { return chooserTakesTaps(); }));
    }
    bool chooserTakesTaps() {
        auto chooser = game.findAs<UITransitionPage>("transMc");
        return chooser && chooser->acceptsTap();
    }
    // The chooser's nail chain, then `nexts` screens on the way its Next buttons go: the screen
    // on show disposes itself and the root makes the next one.
    void toScreen(int nexts) {
        ASSERT_TRUE(game.press("transMc.ba1"));
        ASSERT_TRUE(waitFor(
            game, [&] { return drivers::shown<Game1>(game) != nullptr; }, 5000));
        const char* chain[] = {"Game2", "Game3"};
        for (int k = 0; k < nexts; ++k) {
            drivers::shown<StudioScreen>(game)->dispose();
            game.root()->addGameContent(chain[k]);
        }
        game.advance(2500);  // the feet's entry and the mask's fade
        ASSERT_TRUE(drivers::shown<StudioScreen>(game));
    }
    // The root's home button, then the chooser's slide and the mask's removal.
    void home() {
        auto button = game.find("bt_mc");
        ASSERT_TRUE(button);
        drivers::tap(game, drivers::centre(*button));
        ASSERT_TRUE(waitFor(game, [&] { return chooserTakesTaps(); }));
        game.advance(2500);
    }

    GameHarness game;
};

TEST_F(ScreenRelease, TheRootKeepsNoScreenOfTheChainThatLeft) {
    struct Case {
        const char* screen;
        int nexts;
        bool (*is)(const StudioScreen&);
    };
    const Case cases[] = {
        {"nail care", 0, [](const StudioScreen& s) { return dynamic_cast<const Game1*>(&s) != nullptr; }},
        {"polish", 1, [](const StudioScreen& s) { return dynamic_cast<const Game2*>(&s) != nullptr; }},
        {"decoration", 2, [](const StudioScreen& s) { return dynamic_cast<const Game3*>(&s) != nullptr; }},
    };
    toChooser();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        toScreen(c.nexts);
        std::weak_ptr<StudioScreen> left = drivers::shown<StudioScreen>(game);
        ASSERT_TRUE(c.is(*left.lock()));
        home();
        EXPECT_TRUE(left.expired()) << "the screen that left is still held";
    }
}

TEST_F(ScreenRelease, WhatWasDrawnForAScreenIsLetGoWhenTheChooserIsBack) {
    WindowFrames frames(game.host());
    toChooser();
    game.advance(1000);
    const std::size_t chooserAlone = Render::renderer().keptBytes();

    toScreen(2);
    const std::size_t onDecoration = Render::renderer().keptBytes();
    // The decoration screen's panel backdrop, at the least, is kept while it shows.
    EXPECT_GT(onDecoration, chooserAlone);

    home();
    EXPECT_LE(Render::renderer().keptBytes(), chooserAlone)
        << "kept on the decoration screen " << onDecoration << " bytes, on the chooser first " << chooserAlone;
}

}  // namespace

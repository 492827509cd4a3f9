// The root clip's definition carries, on each screen's frame, every placed child the root's
// scripts and the services look up by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

// One game walks the labels in turn, so each jump leaves from the screen before it. A dotted path
// needs each part to be a child of the part before it: "play_btn.txt" fails if the button or its
// text is absent.
TEST(RootClip, EveryScreenFrameHasTheChildrenItsScriptUses) {
    struct Case {
        const char* label;  // "" for the preloader frame
        std::vector<const char*> paths;
    };
    const std::vector<Case> cases = {
        {"", {"bar_content", "bar_content.loading", "bar_content.wait", "loadingMc"}},
        {"start",
         {"play_btn", "play_btn.txt", "rateus_btn", "totscoremc", "buyCoinBtn", "sfxbtn", "musicBt", "transMc",
          "loadingMc", "moreGamesBtn", "moreGamesBtn.txt", "privacyTxtMc_21", "mcMarket", "mcMarket.txt"}},
        {"levelselect",
         {"game1_mc", "game2_mc", "totscoremc", "buyCoinBtn", "sfxbtn", "musicBt", "transMc", "mcMarket"}},
        {"levelselectpage", {"sfxbtn", "musicBt", "transMc"}},
        {"game2", {"play1", "play2", "sfxbtn", "musicBt", "transMc"}},
        {"game2_level1", {"cleanbg", "sfxbtn", "musicBt"}},
        {"game2_level2", {"cleanbg", "sfxbtn", "musicBt"}},
        {"game1", {"gameLayer", "bt_mc", "slotMc2", "sfxbtn", "musicBt", "transMc", "loadingMc"}},
    };
    GameHarness game;
    game.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The empty label makes no jump: that case checks the frame the game stands on after its
        // first frame, whose label must also be empty.
        if (*c.label) game.root()->gotoAndStop(c.label);
        // A wrong label ends the test here, as the lookups below would run against another screen.
        ASSERT_EQ(game.rootLabel(), c.label);
        for (const char* path : c.paths) EXPECT_TRUE(game.find(path)) << path;
    }
}

TEST(RootClip, BarCountsOnItsFirstFrameAndTheLoadingCoverStartsHidden) {
    GameHarness game;
    game.frames(1);
    auto bar = game.findAs<engine::MovieClip>("bar_content");
    ASSERT_TRUE(bar);
    // The frame is set by hand, so the check does not depend on where the bar stands after the
    // game's first frame.
    bar->gotoAndStop(1);
    EXPECT_TRUE(game.find("bar_content.Loader_txt"));
    EXPECT_TRUE(game.find("bar_content.loadbar.bar"));
    bar->gotoAndStop(2);
    EXPECT_FALSE(game.find("bar_content.Loader_txt"));
    EXPECT_TRUE(game.find("bar_content.loading"));
    // A hidden child is still found by name, so presence and visibility are separate checks.
    EXPECT_FALSE(game.find("loadingMc")->visible());
}

TEST(RootClip, PlayCaptionIsTheLocalizedWord) {
    GameHarness game;
    ASSERT_TRUE(game.toStartScreen());
    auto field = game.findAs<engine::TextField>("play_btn.txt");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "PLAY");
}

TEST(RootClip, TheStoreDialogWaitsHiddenWithItsTitleAndCoversNoControl) {
    GameHarness game;
    ASSERT_TRUE(game.toStartScreen());
    for (const char* label : {"start", "levelselect"}) {
        SCOPED_TRACE(label);
        game.root()->gotoAndStop(label);
        game.frames(1);
        auto market = game.findAs<engine::MovieClip>("mcMarket");
        ASSERT_TRUE(market);
        EXPECT_EQ(market->className(), "McMarket");
        EXPECT_FALSE(market->visible());
        EXPECT_EQ(game.findAs<engine::TextField>("mcMarket.txt")->text(), "SHOP");
        // Presses at the centres of the screen's buttons reach those buttons.
        for (const char* button : {"play_btn", "game1_mc", "game2_mc"}) {
            auto b = game.find(button);
            // A button that is not placed on the current screen is skipped, so one list serves
            // both labels.
            if (!b) continue;
            // The box is in stage coordinates, as targetAt expects. With x 100 and width 60 the
            // press lands at 130.
            const engine::Rectangle box = b->getBounds(nullptr);
            auto hit = game.stage().targetAt(box.x + box.width / 2, box.y + box.height / 2);
            bool reached = false;
            // The hit may be something inside the button, such as its caption, so the walk climbs
            // the parents until it meets the button. A null hit leaves reached false.
            for (engine::DisplayObject* o = hit.get(); o; o = o->parent().get()) reached = reached || o == b.get();
            EXPECT_TRUE(reached) << button;
        }
    }
    game.root()->gotoAndStop("game1");
    game.frames(1);
    EXPECT_FALSE(game.find("mcMarket")) << "not on the screens of the games";
}

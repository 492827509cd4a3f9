// The shell's screen flow on the headless host: Play, the mode choice and the chooser, the
// level screen, the home button, and the black mask over screen changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Tweens.h"
#include "engine/display/MovieClip.h"
#include "engine/library/Library.h"
#include "src/shell/GameContent.h"
#include "src/shell/main.h"
#include "src/studio/TranstionEvent.h"
#include "src/studio/UITransitionPage.h"
#include "tests/support/GameHarness.h"

namespace {

// A screen of the toenail chain as the root sees one: it records its start.
class TestScreen : public engine::MovieClip, public GameContent {
public:
    void init() override {
        ++inits;
        hadParentAtInit = parent() != nullptr;
    }
    // Counted rather than flagged, so that a second start of the same screen would show up too.
    int inits = 0;
    // Records whether the screen was already in the display tree when init() ran, which tells
    // starting before adding from the reverse order.
    bool hadParentAtInit = false;
};

// The class is registered under "code." plus the name the tests hand to addGameContent, so
// "TestScreen" finds it and the unregistered "Nope" does not.
GameHarness::Options withTestScreen() {
    GameHarness::Options o;
    o.registerExtra = [](engine::Library& lib) { lib.registerClass<TestScreen>("code.TestScreen"); };
    return o;
}

std::shared_ptr<UITransitionPage> chooser(GameHarness& game) { return game.findAs<UITransitionPage>("transMc"); }

// From the mode choice through the chooser's button `ba` to its label.
void chooseGame(GameHarness& game, const std::string& ba) {
    // A failed ASSERT returns from this helper only, not from the test that called it, so callers
    // check the root's label afterwards.
    ASSERT_TRUE(game.press("game1_mc"));
    ASSERT_TRUE(chooser(game));
    game.advance(2500);  // slide in, buttons grow, intros reach "over"
    // The button is pressed only once the chooser takes taps, which it does after the slide and
    // the growing of its buttons.
    ASSERT_TRUE(chooser(game)->acceptsTap());
    ASSERT_TRUE(game.press("transMc." + ba));
}

class Navigation : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so each test can rely on the start
    // screen being up and on one visit already counted.
    void SetUp() override { ASSERT_TRUE(game.toStartScreen()); }
    GameHarness game{withTestScreen()};
};

}  // namespace

TEST_F(Navigation, StartScreenCountsTheVisitAndLeavesTheRateButtonToItsOwnRule) {
    auto root = game.root();
    EXPECT_EQ(root->countPlay, 1);
    EXPECT_FALSE(game.find("totscoremc")->visible());
    EXPECT_FALSE(game.find("buyCoinBtn")->visible());
    EXPECT_TRUE(game.find("rateus_btn")->visible()) << "no rating prompt without ads";
    EXPECT_EQ(game.find("sfxbtn")->x(), -12);
    EXPECT_EQ(game.find("musicBt")->x(), 62);
}

TEST_F(Navigation, PlayWithoutAdSupportGoesToTheModeChoiceAtOnce) {
    game.advance(1500);  // past the start-up guard, so preloaderActive is clear
    // Drops the messages of the start-up, so the check for "mute all sounds" below sees only what
    // Play causes.
    game.logs().clear();
    ASSERT_TRUE(game.press("play_btn"));
    EXPECT_EQ(game.rootLabel(), "levelselect");
    EXPECT_TRUE(game.mixer().newest("click"));
    EXPECT_FALSE(game.logs().contains("mute all sounds"));
    EXPECT_FALSE(game.root()->preloaderActive.toBool());
    EXPECT_EQ(game.find("sfxbtn")->x(), 1058);
    EXPECT_EQ(game.find("musicBt")->x(), 1148);
}

TEST_F(Navigation, ChooserChoicesReachBothGames) {
    struct Case {
        const char* button;
        const char* label;
    };
    for (const Case& c : {Case{"ba1", "game1"}, Case{"ba2", "game2"}}) {
        SCOPED_TRACE(c.button);
        // Puts the root back on the mode choice, since the first case ends on game1 and
        // chooseGame() needs game1_mc to press.
        game.root()->gotoAndStop("levelselect");
        chooseGame(game, c.button);
        EXPECT_EQ(game.rootLabel(), c.label);
        EXPECT_TRUE(game.logs().contains("onfullin"));
        game.advance(1500);  // the panel slides out and hides
        EXPECT_FALSE(chooser(game)->visible());
    }
}

TEST_F(Navigation, ModeChoiceSpaCardLeadsToTheSpaLevelScreen) {
    ASSERT_TRUE(game.press("play_btn"));
    ASSERT_EQ(game.rootLabel(), "levelselect");
    // Unlike game1_mc, this card changes the screen at once, without the chooser in between.
    ASSERT_TRUE(game.press("game2_mc"));
    EXPECT_EQ(game.rootLabel(), "game2");
    EXPECT_TRUE(game.mixer().newest("click"));
    ASSERT_TRUE(game.press("play1"));
    EXPECT_EQ(game.rootLabel(), "game2_level1");
    EXPECT_TRUE(game.find("cleanbg"));
}

TEST_F(Navigation, ChooserEventWithoutLabelLeadsToTheToenailChain) {
    game.root()->gotoAndStop("levelselect");
    game.root()->nextnew();
    // Sends the chooser's event by hand with no button pressed, so no label has been chosen and
    // the root has to fall back to game1.
    chooser(game)->dispatchEvent(TranstionEvent(TranstionEvent::FULL_IN));
    EXPECT_EQ(game.rootLabel(), "game1");
}

TEST_F(Navigation, LevelScreenReachesBothSpaLevelsAndCountsItsVisit) {
    game.root()->gotoAndStop("levelselect");
    chooseGame(game, "ba2");
    ASSERT_EQ(game.rootLabel(), "game2");
    // The start screen counted 1 in SetUp and game2 makes it 2; passing through levelselect adds
    // nothing.
    EXPECT_EQ(game.root()->countPlay, 2);
    EXPECT_TRUE(game.logs().contains("count play : 2"));
    game.advance(1500);  // the chooser slides out

    ASSERT_TRUE(game.press("play1"));
    EXPECT_EQ(game.rootLabel(), "game2_level1");
    EXPECT_TRUE(game.find("cleanbg"));

    // Goes straight back to the level screen to try its second button, without another trip
    // through the chooser.
    game.root()->gotoAndStop("game2");
    ASSERT_TRUE(game.press("play2"));
    EXPECT_EQ(game.rootLabel(), "game2_level2");
    EXPECT_TRUE(game.find("cleanbg"));
}

TEST_F(Navigation, HomeButtonOpensTheChooserOverLevelSelectPageAndItTakesATapAgain) {
    game.root()->gotoAndStop("levelselect");
    chooseGame(game, "ba1");
    ASSERT_EQ(game.rootLabel(), "game1");
    // Gives the chooser that led here time to slide out before the home button calls it back.
    game.advance(2500);
    ASSERT_TRUE(game.press("bt_mc"));
    EXPECT_EQ(game.rootLabel(), "levelselectpage");
    game.advance(2600);
    ASSERT_TRUE(chooser(game)->acceptsTap());
    // Picks the other game than before, so the label proves that this second tap was taken and not
    // that the first choice still holds.
    ASSERT_TRUE(game.press("transMc.ba2"));
    EXPECT_EQ(game.rootLabel(), "game2");
}

TEST_F(Navigation, ChooserFromAGamesHomeButtonShowsTheTogglesWhereTheModeChoiceHasThem) {
    struct Case {
        const char* label;
        const char* home;
    };
    for (const Case& c : {Case{"game1", "bt_mc"}, Case{"game2_level1", "cleanbg.bt_mc"},
                          Case{"game2_level2", "cleanbg.bt_mc"}}) {
        SCOPED_TRACE(c.label);
        game.root()->gotoAndStop(c.label);
        game.advance(2500);
        // Without this the checks below could pass although nothing had moved the toggles.
        ASSERT_NE(game.find("sfxbtn")->x(), main::MODE_SFX_X) << "the game places the toggles elsewhere";
        ASSERT_TRUE(game.press(c.home));
        ASSERT_EQ(game.rootLabel(), "levelselectpage");
        game.advance(2600);
        ASSERT_TRUE(chooser(game)->acceptsTap());
        EXPECT_EQ(game.find("sfxbtn")->x(), main::MODE_SFX_X);
        EXPECT_EQ(game.find("sfxbtn")->y(), main::MODE_TOGGLES_Y);
        EXPECT_EQ(game.find("musicBt")->x(), main::MODE_MUSIC_X);
        EXPECT_EQ(game.find("musicBt")->y(), main::MODE_TOGGLES_Y);
    }
}

TEST_F(Navigation, ReplayLeadsToTheStartScreenAndCountsAVisit) {
    game.root()->gotoAndStop("levelselect");
    game.root()->playpagefun();
    EXPECT_EQ(game.rootLabel(), "start");
    // One visit from SetUp and one from the replay; the jump to levelselect does not count.
    EXPECT_EQ(game.root()->countPlay, 2);
}

TEST_F(Navigation, GameContentIsStartedThenAddedToTheGameLayer) {
    game.root()->gotoAndStop("game1");
    game.root()->addGameContent("TestScreen");
    auto screen = std::dynamic_pointer_cast<TestScreen>(game.root()->currentContent());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->inits, 1);
    // init() must run before the screen is added to gameLayer, so a screen cannot rely on its
    // parent there. The next check shows that the parent is set once addGameContent has returned.
    EXPECT_FALSE(screen->hadParentAtInit);
    EXPECT_EQ(screen->parent(), game.find("gameLayer"));
}

TEST_F(Navigation, MissingScreenClassIsLoggedAndAddsNothing) {
    game.root()->gotoAndStop("game1");
    auto layer = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(game.find("gameLayer"));
    ASSERT_TRUE(layer);
    // Taken after the jump to game1, so a difference could come only from the failed
    // addGameContent call.
    const int before = layer->numChildren();
    game.root()->addGameContent("Nope");
    EXPECT_TRUE(game.logs().contains("addGameContent: no screen code.Nope"));
    EXPECT_EQ(layer->numChildren(), before);
}

TEST_F(Navigation, BlackMaskOfTwoChangesOneSecondApartCoversTheSecondForAboutOneSecond) {
    auto root = game.root();
    root->gotoAndStop("game1");
    // The jump to game1 raises the mask as well. Waiting it out means the times below count from
    // the first addGameContent call.
    game.advance(2500);  // the host frame's own change is over
    auto mask = root->blackMask();
    ASSERT_FALSE(mask->parent());

    root->addGameContent("TestScreen");
    EXPECT_EQ(mask->parent().get(), root.get());
    // The last child is drawn on top, so the mask covers the new screen as well.
    EXPECT_EQ(root->getChildIndex(mask), root->numChildren() - 1);
    EXPECT_DOUBLE_EQ(mask->alpha(), 1);
    game.advance(1000);
    EXPECT_GT(mask->alpha(), 0);
    EXPECT_LT(mask->alpha(), 1);

    // The second change comes 1.0 s after the first and sets the mask back to full black, but the
    // first call's removal stays due about 2 s after that call. The mask is therefore still there
    // at 1.966 s and gone at 2.033 s, about one second into the second change.
    root->addGameContent("TestScreen");
    EXPECT_DOUBLE_EQ(mask->alpha(), 1);
    EXPECT_EQ(root->getChildIndex(mask), root->numChildren() - 1);
    game.advance(966);
    EXPECT_TRUE(mask->parent()) << "still covering 0.97 s after the second change";
    EXPECT_GT(mask->alpha(), 0);
    game.advance(67);
    EXPECT_FALSE(mask->parent()) << "the first call's removal ends the second fade";
    // Goes on to about 3.5 s after the first change, past the point where a two-second fade of the
    // second call would end, to show that the mask does not come back.
    game.advance(1500);
    EXPECT_FALSE(mask->parent());
}

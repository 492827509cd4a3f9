// The settings button on the start screen: its gear sits in the free top-right corner, opens a
// menu with the privacy and consent buttons; privacy opens the privacy page, consent runs the
// consent step, and the step's end reloads the installed-games registry's rights.

#include <gtest/gtest.h>

#include <string>

#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "engine/net/RecordingUrlOpener.h"
#include "SimContent.h"
#include "src/privacy/BtnConfig.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/TalPopup.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"
#include "tests/support/StoredConsent.h"

namespace {

// Starts a game on consent data stored beforehand, opens the settings menu through its gear and
// follows its buttons, judging the outcome by display objects, opened addresses and log lines.
// Stored data has to be in place before the root is added, so both harnesses are built without
// one. The fixture stores a consent level through a helper, while the last test writes its own
// level and description and so stands outside the fixture. Since the log covers the whole session,
// repeated messages are counted before and after a press instead of merely looked up.
int lines(GameHarness& game, const std::string& fragment) {
    int n = 0;
    for (const auto& line : game.logs().lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

class SettingsReach : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UrlOpener::setCurrent(&opener);
        test_support::storeConsentButtonLevel();
        game.addRoot();
        ASSERT_TRUE(game.toStartScreen());
        game.frames(2);
    }
    // The opener is a member declared after the game and is destroyed before it, so the global
    // pointer is cleared while both still exist.
    void TearDown() override { engine::UrlOpener::setCurrent(nullptr); }

    static GameHarness::Options options() {
        GameHarness::Options o;
        o.addRoot = false;
        return o;
    }
    // The control has no name of its own in this path: "#0" picks the first child of
    // privacyTxtMc_21.
    std::shared_ptr<BtnConfig> control() { return game.findAs<BtnConfig>("privacyTxtMc_21.#0"); }

    GameHarness game{options()};
    engine::RecordingUrlOpener opener;
};

TEST_F(SettingsReach, TheGearSitsInTheTopRightCornerClearOfEveryStartScreenControl) {
    auto gear = control();
    ASSERT_TRUE(gear);
    ASSERT_TRUE(gear->isSetUp());
    EXPECT_EQ(gear->quadrant(), 2);
    const engine::Rectangle box = gear->btnConfig->getBounds(nullptr);
    // 640 and 384 are the halves of a 1280 by 768 stage. A left edge beyond 640 and a bottom edge
    // above 384 put the whole gear in the top-right quarter, not just its origin.
    EXPECT_GT(box.x, 640);
    EXPECT_LT(box.y + box.height, 384);
    for (const char* other : {"sfxbtn", "musicBt", "play_btn", "rateus_btn", "moreGamesBtn", "langBox"}) {
        auto o = game.find(other);
        ASSERT_TRUE(o) << other;
        EXPECT_FALSE(o->getBounds(nullptr).intersects(box)) << other;
    }
}

TEST_F(SettingsReach, GearOpensThePrivacyPageAndTheConsentStep) {
    auto gear = control();
    ASSERT_TRUE(gear);
    // Hidden before the toggle is pressed, so the visibility seen afterwards is the result of that
    // press.
    ASSERT_FALSE(gear->menu->visible());
    ASSERT_TRUE(game.press("privacyTxtMc_21.#0.toggle"));
    game.frames(1);
    ASSERT_TRUE(gear->menu->visible());
    auto& privacy = PrivacyPolicy::INS();
    // The two buttons belong to the PrivacyPolicy singleton and are placed inside the menu's
    // holders. The press paths further down reach them as "#0", the first child of each holder.
    ASSERT_EQ(privacy.btnMainPrivacy()->parent(), gear->menu->getChildByName("btnPrv"));
    ASSERT_EQ(privacy.btnMainConsent()->parent(), gear->menu->getChildByName("btnCns"));
    EXPECT_EQ(gear->menu->currentFrame(), 4) << "top right, with the consent button";
    for (const char* button : {"btnPrv", "btnCns"}) {
        const engine::Rectangle b = gear->menu->getChildByName(button)->getBounds(nullptr);
        EXPECT_GE(b.x, 0) << button;
        EXPECT_LE(b.x + b.width, 1280) << button;
        EXPECT_GE(b.y, 0) << button;
        // An empty holder could report a box of zeros, which passes the three position checks
        // above; a positive width rules that out.
        EXPECT_GT(b.width, 0) << button;
    }

    ASSERT_TRUE(game.press("privacyTxtMc_21.#0.menu.btnPrv.#0"));
    game.frames(1);
    // Exactly one address, and fatal if not, because the next line indexes the first entry.
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].url, PrivacyPolicy::TEXT_URL());

    // The start-up may have logged this line already, so finding it would prove nothing. With one
    // earlier line the count has to go from 1 to exactly 2.
    const int rightsBefore = lines(game, "[StorageInstalledGames] Writing Enabled!");
    ASSERT_TRUE(game.press("privacyTxtMc_21.#0.menu.btnCns.#0"));
    game.frames(2);
    EXPECT_TRUE(game.logs().contains("show consent form from funding choice"));
    EXPECT_EQ(PrivacyPolicy::INS().getGlobalValue("int_from_menu").toInt(), 1);
    // The step ended (no consent form on this device): the start-up's hooks reload the
    // registry's rights and log the state with the request tags.
    EXPECT_TRUE(game.logs().contains("RESUME CONSENT BUTTON"));
    EXPECT_EQ(lines(game, "[StorageInstalledGames] Writing Enabled!"), rightsBefore + 1);
    EXPECT_TRUE(game.logs().contains("installedGames enabledWrite: true"));
    EXPECT_TRUE(game.logs().contains("tagForChildDirectedTreatment: false"));
    EXPECT_FALSE(game.logs().contains("ad request tags: not made"));
}

TEST(SettingsReachNormalPopup, WithoutTheAdNetworksFormTheConsentButtonShowsTheParentsTask) {
    // A returning player whose stored description (the consent server's) shows the consent
    // button; the consent step is then that description's parents' task.
    GameHarness::Options o;
    o.addRoot = false;
    GameHarness game(o);
    auto consent = engine::LocalStore::getLocal("talEU");
    // The consent button is switched on and the funding choice off; this pair leads the button to
    // the normal popup instead of the form the fixture's test reaches.
    consent->data()["level"] =
        engine::Value(engine::ValueMap{{"int_agree", 1}, {"int_btn_consent", 1}, {"int_fundingchoice", 0}});
    consent->data()["defaultSettingsData"] = engine::Value(pubsim::consentDescription("LNX"));
    game.addRoot();
    ASSERT_TRUE(game.toStartScreen());
    game.frames(2);
    ASSERT_TRUE(game.press("privacyTxtMc_21.#0.toggle"));
    game.frames(1);
    ASSERT_TRUE(game.press("privacyTxtMc_21.#0.menu.btnCns.#0"));
    game.frames(2);
    EXPECT_TRUE(game.logs().contains("show consent form normal popup"));
    auto ctrl = PrivacyPolicy::INS().ctrl();
    ASSERT_TRUE(ctrl);
    // Checked before the popup is dereferenced; being on the stage is a separate question, since a
    // popup can exist without being shown.
    ASSERT_TRUE(ctrl->curPopUp);
    EXPECT_TRUE(ctrl->curPopUp->stage());
    EXPECT_TRUE(ctrl->curPopUp->getChildByName("prtask_task")) << "the parents' task";
}

}  // namespace

// The root's handlers of the cross-promotion service's house-ad events, with the overlay: when
// sound goes off and comes back around a house ad, and which deactivation a house ad spares.

#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "src/tallybrook/TallyBrook.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

class HouseAd : public OverlayFixture {
protected:
    // The dispatcher is shared and calls its listeners before returning, so flags and sound can be
    // checked right after; the event need only live for this call.
    void announce(const char* type) {
        engine::Event e(type);
        TallyBrook::DISPACHER().dispatchEvent(e);
    }
};

// outClick and soundOff are the state expected right after the event. They agree in each row: a
// click sets both, a mere display neither.
struct ClickCase {
    const char* type;
    bool outClick;
    bool soundOff;
};

class HouseAdEvent : public HouseAd, public ::testing::WithParamInterface<ClickCase> {};

// Follows one event through two departures: the first is spared and uses up
// tallybrookInterstitial, the return uses up TallyBrookOutClick, and the second departure opens
// the resume panel as usual.
TEST_P(HouseAdEvent, SetsTheFlagsAndTurnsSoundOffOnlyWhenThePlayerLeaves) {
    const ClickCase c = GetParam();
    toStartScreen();
    announce(c.type);
    auto root = game->root();
    EXPECT_EQ(root->TallyBrookOutClick, c.outClick);
    EXPECT_TRUE(root->tallybrookInterstitial);
    EXPECT_EQ(musicOn(), !c.soundOff);
    EXPECT_EQ(logCount(std::string(" +[EVENT]:") + c.type), 1);

    // The next deactivation is spared and clears the flag; the return turns sound on after a click.
    focus(false);
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(root->tallybrookInterstitial);
    focus(true);
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(root->TallyBrookOutClick);

    focus(false);
    EXPECT_TRUE(resumePanelShown()) << "only one deactivation is spared";
}

INSTANTIATE_TEST_SUITE_P(Events, HouseAdEvent,
                         ::testing::Values(ClickCase{TallyBrook::MOREAPPS_CLICKED, true, true},
                                           ClickCase{TallyBrook::BANNER_CLICKED, true, true},
                                           ClickCase{TallyBrook::INTERSTITIAL_CLICKED, true, true},
                                           ClickCase{TallyBrook::INTERSTITIAL_DISPLAYED, false, false}));

TEST_F(HouseAd, ATapOnTheHouseInterstitialLeavesNoFlagSoTheResumePanelOpens) {
    toStartScreen();
    // The picture tap dispatches both in the same call.
    announce(TallyBrook::INTERSTITIAL_CLICKED);
    // Dismissal takes back both flags the click set, so the focus loss below is an ordinary one
    // and is not spared.
    announce(TallyBrook::INTERSTITIAL_DISMISSED);
    auto root = game->root();
    EXPECT_FALSE(root->TallyBrookOutClick);
    EXPECT_FALSE(root->tallybrookInterstitial);
    EXPECT_FALSE(musicOn()) << "dismissal clears the mark without turning sound on";
    focus(false);
    EXPECT_TRUE(resumePanelShown());
    focus(true);
    EXPECT_FALSE(musicOn()) << "nothing to do on return";
    ASSERT_TRUE(game->click("stage.leaveui.resume_ui"));
    EXPECT_TRUE(musicOn()) << "sound comes back with the tap on the panel";
}

TEST_F(HouseAd, MoreGamesDismissedTurnsSoundOnAfterAClickOnly) {
    toStartScreen();
    announce(TallyBrook::MOREAPPS_CLICKED);
    ASSERT_FALSE(musicOn());
    announce(TallyBrook::MOREAPPS_DISMISSED);
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(game->root()->TallyBrookOutClick);

    // The first dismissal already cleared TallyBrookOutClick, so with sound switched off by hand
    // the second one has no reason to bring it back.
    game->root()->activateSound(false);
    announce(TallyBrook::MOREAPPS_DISMISSED);
    EXPECT_FALSE(musicOn()) << "without a click the dismissal leaves sound alone";
}

TEST_F(HouseAd, AHouseInterstitialLeftWithoutAClickChangesNothingOnReturn) {
    toStartScreen();
    announce(TallyBrook::INTERSTITIAL_DISPLAYED);
    focus(false);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(musicOn());
    // Sound is still on here, so it is switched off by hand; otherwise a return that turned it on
    // would go unnoticed.
    game->root()->activateSound(false);
    focus(true);
    EXPECT_FALSE(musicOn()) << "tallybrookOnActivate does nothing without TallyBrookOutClick";
}

TEST_F(HouseAd, ABannerClickFromTheResumePanelWaitsForTheTap) {
    toStartScreen();
    focus(false);
    focus(true);
    ASSERT_TRUE(overlay()->resumeOn);
    // The overlay carries the banner: the player leaves through it while the panel is open.
    announce(TallyBrook::BANNER_CLICKED);
    // This return uses up the click flag, but the open panel holds the sound back, so the tap is
    // what restores it.
    focus(false);
    focus(true);
    EXPECT_FALSE(musicOn()) << "no sound while the resume panel is open";
    EXPECT_FALSE(game->root()->TallyBrookOutClick);
    ASSERT_TRUE(game->click("stage.leaveui.resume_ui"));
    EXPECT_TRUE(musicOn());
}

TEST_F(HouseAd, TheActivationListenerRunsOnce) {
    toStartScreen();
    announce(TallyBrook::MOREAPPS_CLICKED);
    focus(false);
    focus(true);
    ASSERT_TRUE(musicOn());
    game->root()->activateSound(false);
    // Set by hand so that a cleared flag can't be the reason for silence; a listener still in
    // place would turn sound on at the next return.
    game->root()->TallyBrookOutClick = true;
    focus(false);  // resume panel
    ASSERT_TRUE(game->click("stage.leaveui.resume_ui"));
    // The tap closed the panel, which would itself hold sound back, and turned sound on, so it
    // goes off again before the return under test.
    game->root()->activateSound(false);
    focus(true);
    EXPECT_FALSE(musicOn()) << "tallybrookOnActivate stopped listening after the first return";
}

}  // namespace

// The pause overlay: its geometry, the deactivation rule, the resume panel, the hardware keys and
// the exit panel.

#include <cmath>
#include <vector>

#include "engine/device/Application.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/host/FrameLoop.h"
#include "engine/render/Render.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

using engine::Value;

// Fixture for the tests that take no parameters. Its helpers draw whole frames on demand, so a
// test decides when rasters and text layouts may come about and can compare the renderer's
// counters before and after a pause.
class LeaveUiTest : public OverlayFixture {
protected:
    // A stage frame drawn whole, as after a screen change.
    void drawFrame() {
        engine::Render::renderer().renderStage(static_cast<const engine::Stage&>(game->stage()), frame_.get());
    }
    // Whether the resume panel's raster, at the size the overlay draws it, is made.
    static bool panelMade() {
        // The lookup follows settle() and asks for the exact scales of the default panel: 1216 /
        // 800 = 1.52 across and 729 / 480 = 1.51875 down. If the default panel size changes, these
        // two numbers must change with it, or the lookup asks for a picture the overlay no longer
        // draws.
        engine::Render::pictures().settle();
        const std::string panel = (GameHarness::assetRoot() / "pictures/overlay/resume_panel.svg").string();
        return engine::Render::pictures().cachedExact(panel, 1.52, 1.51875) != nullptr;
    }
    // Pauses, and gives how many rasters the overlay's first frame made.
    std::uint64_t rastersPausing() {
        // The count is taken before the focus is lost, so rasters made by the deactivation itself
        // are counted along with those of the first drawn frame.
        const auto renders = engine::Render::pictures().renderCount();
        focus(false);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a number.
        EXPECT_TRUE(overlayShown());
        drawFrame();
        return engine::Render::pictures().renderCount() - renders;
    }

private:
    // As large as the 1280 x 768 stage, and used again for every frame a test draws.
    engine::SurfacePtr frame_ = engine::makeImageSurface(1280, 768);
};

// --- geometry ------------------------------------------------------------------------------

struct SizeCase {
    int width, height;
    int expectWidth, expectHeight;
};

// Runs on start() alone, since the sizes depend on the stage and the constructor's arguments and
// not on the start screen.
class LeaveUiSize : public OverlayFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LeaveUiSize, PanelSizeFollowsTheGivenSideAndTheDesignRatio) {
    start();
    const SizeCase c = GetParam();
    auto stage = game->stage().shared_from_this();
    // A second overlay, built by hand next to the game's own, so that the width and height can be
    // passed in. A side given as 0 is the one to be worked out.
    LeaveUi ui(std::static_pointer_cast<engine::Stage>(stage), nullptr, c.width, c.height);
    EXPECT_EQ(ui.panelWidth(), c.expectWidth);
    EXPECT_EQ(ui.panelHeight(), c.expectHeight);
    // The ratios come from the cut whole sizes, not from the design ratio: in the default case the
    // height ratio is 729 / 480 = 1.51875, a little less than the width's 1.52. With 900 x 500
    // they are 1.125 and about 1.042, so the two axes scale apart.
    EXPECT_DOUBLE_EQ(ui.widthRatio(), c.expectWidth / 800.0);
    EXPECT_DOUBLE_EQ(ui.heightRatio(), c.expectHeight / 480.0);
    ASSERT_TRUE(ui.resumePanel());
    ASSERT_TRUE(ui.exitPanel());
    // The drawn panels must match the whole sizes. Half a pixel is tight enough to tell 729 from
    // the uncut 729.6.
    EXPECT_NEAR(ui.resumePanel()->width(), c.expectWidth, 0.5);
    EXPECT_NEAR(ui.exitPanel()->height(), c.expectHeight, 0.5);
}

// The first case works out as 1280 * 0.95 = 1216, then 1216 * 480 / 800 = 729.6, cut to 729. The
// third goes the other way: 600 * 800 / 480 = 1000. When both sides are given they are kept, even
// though 900 x 500 is not in the design ratio.
INSTANTIATE_TEST_SUITE_P(Sizes, LeaveUiSize,
                         ::testing::Values(SizeCase{0, 0, 1216, 729},     // 95 % of 1280, fractions cut
                                           SizeCase{1000, 0, 1000, 600},  // height from the width
                                           SizeCase{0, 600, 1000, 600},   // width from the height
                                           SizeCase{900, 500, 900, 500}));

TEST_F(LeaveUiTest, ShownCentredWithTheBannerAreaInThePanelsWell) {
    toStartScreen();
    focus(false);
    ASSERT_TRUE(overlayShown());
    auto ui = overlay();
    // Centring leaves (1280 - 1216) / 2 = 32 at the side and (768 - 729) / 2 = 19.5 above; the
    // half pixel is kept and not rounded.
    EXPECT_DOUBLE_EQ(ui->x(), 32);
    EXPECT_DOUBLE_EQ(ui->y(), 19.5);
    EXPECT_DOUBLE_EQ(ui->widthRatio(), 1.52);
    EXPECT_DOUBLE_EQ(ui->heightRatio(), 1.51875);
    const LeaveUi::BannerArea a = ui->bannerArea();
    // Pairs of the value found and the value expected. The expected ones are written to one
    // decimal, hence the tolerance of 0.05 below.
    const std::vector<std::pair<double, double>> got_expected = {
        {a.x, 313.1},         {a.y, 455.6},         {a.width, 586.7},          {a.height, 224.8},
        {a.containerX, 15.0}, {a.containerY, 15.0}, {a.containerWidth, 558.1}, {a.containerHeight, 197.8},
        {a.thumbnail, 182.0}};
    for (const auto& [got, expected] : got_expected) EXPECT_NEAR(got, expected, 0.05);
}

// --- deactivation --------------------------------------------------------------------------

struct DeactivationCase {
    const char* name;
    // A Value and not a bool, because the root's flag may hold a number as well; the cases check
    // that 1 and 0 count as true and false.
    Value preloaderActive;
    bool tallybrookInterstitial;
    // What the first deactivation should do; the outcome of the second is worked out in the test.
    bool panelOpens;
};

class Deactivation : public OverlayFixture, public ::testing::WithParamInterface<DeactivationCase> {};

TEST_P(Deactivation, ResumePanelUnlessAFlagIsSetAndAHouseAdSparesOneDeactivation) {
    const DeactivationCase c = GetParam();
    toStartScreen();
    auto root = game->root();
    root->preloaderActive = c.preloaderActive;
    root->tallybrookInterstitial = c.tallybrookInterstitial;
    focus(false);
    // Background mode is set whether or not the panel opens, so a spared deactivation still counts
    // as being in the background.
    EXPECT_TRUE(overlay()->backgroundMode);
    EXPECT_EQ(resumePanelShown(), c.panelOpens);
    EXPECT_EQ(overlay()->resumeOn, c.panelOpens);
    EXPECT_EQ(musicOn(), !c.panelOpens) << "the resume panel turns sound off, a spared deactivation does not";
    EXPECT_FALSE(root->tallybrookInterstitial) << "cleared after every deactivation";
    EXPECT_EQ(logCount("[LEAVEUI] displayResumeUIonResumeUI"), c.panelOpens ? 1 : 0);

    // The flag spared one deactivation only; the preloader flag spares every one.
    focus(true);
    EXPECT_FALSE(overlay()->backgroundMode);
    focus(false);
    const bool second = !c.preloaderActive.toBool();
    // In the "houseAd" case the first deactivation clears the flag, so the second opens the panel.
    // In "both" the preloader flag is still 1 and no panel comes. Where the panel opened the first
    // time nobody has tapped it, so it is still on.
    EXPECT_EQ(overlay()->resumeOn, second || c.panelOpens);
}

// The last argument makes the case name part of the test's name, so names must be unique and hold
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Flags, Deactivation,
                         ::testing::Values(DeactivationCase{"none", Value(false), false, true},
                                           DeactivationCase{"preloaderTrue", Value(true), false, false},
                                           DeactivationCase{"preloaderOne", Value(1), false, false},
                                           DeactivationCase{"preloaderZero", Value(0), false, true},
                                           DeactivationCase{"houseAd", Value(false), true, false},
                                           DeactivationCase{"both", Value(1), true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the resume panel ----------------------------------------------------------------------

TEST_F(LeaveUiTest, ItsPicturesAreMadeAheadSoPausingRastersNothing) {
    toStartScreen();
    drawFrame();
    EXPECT_TRUE(panelMade()) << "made when the start screen came";
    EXPECT_EQ(rastersPausing(), 0u) << "the overlay's first frame made no raster";
}

TEST_F(LeaveUiTest, ItsPicturesAreMadeAgainWhileItWaitsOnceTheCacheLetsThemGo) {
    toStartScreen();
    drawFrame();
    ASSERT_TRUE(panelMade());
    // The screen beneath fills the cache and its rasters go: the next frame asks for them again.
    engine::Render::pictures().clear();
    // This one frame has to be enough to get the pictures back: the pause that follows may not
    // make any itself.
    drawFrame();
    EXPECT_TRUE(panelMade());
    EXPECT_EQ(rastersPausing(), 0u) << "the overlay's first frame made no raster";
}

TEST_F(LeaveUiTest, ItsTextsAreLaidOutAheadSoPausingLaysOutNone) {
    toStartScreen();
    auto& renderer = engine::Render::renderer();
    drawFrame();
    renderer.collectGarbage();  // what was laid out ahead stays while the overlay is off the stage
    // The baseline is read after the collection, so a layout that was thrown away there would have
    // to be made again during the pause and would raise the count.
    const auto layouts = renderer.textLayouts();
    rastersPausing();
    EXPECT_EQ(renderer.textLayouts(), layouts) << "the overlay's first frame laid out no text";
    // Closed and opened again on the same screen: still none.
    focus(true);
    ASSERT_TRUE(game->click("stage.leaveui.resume_ui"));
    drawFrame();
    renderer.collectGarbage();
    rastersPausing();
    // Still measured against the baseline from before the first pause, so the frame drawn between
    // the two pauses may not lay out text either.
    EXPECT_EQ(renderer.textLayouts(), layouts) << "nor the second pause's";
}

TEST_F(LeaveUiTest, ActivationLeavesThePanelAndATapClosesItAndTurnsSoundOn) {
    toStartScreen();
    std::vector<std::string> events;
    // The exit panel's event is listened for too, so that the exact comparison at the end also
    // proves it was never sent.
    for (const char* type : {LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_CLOSE, LeaveUi::EVENT_LEAVE_OPEN})
        overlay()->addEventListener(type, [&events](engine::Event& e) { events.push_back(e.type()); });
    focus(false);
    focus(true);
    EXPECT_TRUE(resumePanelShown()) << "activation alone does not close the panel";
    EXPECT_FALSE(exitPanelShown());
    EXPECT_FALSE(musicOn()) << "nor turn sound on";
    EXPECT_EQ(logCount("onActivate"), 1);

    // The tap is what ends the pause: it hides the overlay, clears resumeOn and asks for sound
    // again, none of which the activation did.
    ASSERT_TRUE(game->click("stage.leaveui.resume_ui"));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(overlay()->visible());
    EXPECT_FALSE(overlay()->resumeOn);
    EXPECT_TRUE(musicOn());
    EXPECT_EQ(events, (std::vector<std::string>{"LEAVEUI_RESUME_OPEN", "LEAVEUI_RESUME_CLOSE"}));
    // Without ad support the overlay never touches the ad banner.
    EXPECT_EQ(logCount("[AdMob] Toggle visibility."), 0);
}

TEST_F(LeaveUiTest, APressAloneDoesNotResume) {
    toStartScreen();
    focus(false);
    focus(true);
    // Press and release use the same spot, found once while the panel is up. The assertion guards
    // the two dereferences below.
    auto at = game->host().locate("stage.leaveui.resume_ui");
    ASSERT_TRUE(at);
    game->host().pointerDown(at->first, at->second);
    game->frames(1);
    EXPECT_TRUE(resumePanelShown()) << "the panel reacts on click, not on press";
    game->host().pointerUp(at->first, at->second);
    game->frames(1);
    EXPECT_FALSE(overlayShown());
}

TEST_F(LeaveUiTest, DeactivationDuringThePreloaderHoldsItWithoutAPanel) {
    // start() and not toStartScreen(), since the preloader must still be running when the focus
    // goes.
    start();
    game->advance(1000);
    focus(false);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(overlay()->backgroundMode);
    // Far longer than the preloader needs, as the 1100 after the activation shows, so staying on
    // frame 1 is due to the hold and not to slow loading.
    game->advance(9000);
    EXPECT_EQ(game->rootFrame(), 1) << "backgroundMode holds the preloader";
    focus(true);
    game->advance(1100);
    EXPECT_EQ(game->rootLabel(), "start");
}

// --- keys ----------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    std::uint32_t code;
    bool exitPanel;
    // Whether the handler cancels the key's default action, which key() returns. Of the keys
    // tried, Back alone does so.
    bool defaultCancelled;
    // Set for the volume keys: they turn the sound off without showing a panel.
    bool soundOff;
};

class Keys : public OverlayFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, BackAndMenuOpenTheExitPanelSearchNothingOtherHardwareKeysSoundOff) {
    const KeyCase c = GetParam();
    toStartScreen();
    std::vector<std::string> events;
    // Listens for the exit panel's event, so that the panel and its event are checked to come
    // together or not at all.
    overlay()->addEventListener(LeaveUi::EVENT_LEAVE_OPEN, [&events](engine::Event& e) { events.push_back(e.type()); });
    EXPECT_EQ(key(c.code), c.defaultCancelled);
    EXPECT_EQ(exitPanelShown(), c.exitPanel);
    EXPECT_FALSE(resumePanelShown());
    EXPECT_FALSE(overlay()->resumeOn);
    EXPECT_EQ(events.size(), c.exitPanel ? 1u : 0u);
    EXPECT_EQ(musicOn(), !c.soundOff);
}

INSTANTIATE_TEST_SUITE_P(HardwareKeys, Keys,
                         ::testing::Values(KeyCase{"back", engine::keys::BACK, true, true, false},
                                           KeyCase{"menu", engine::keys::MENU, true, false, false},
                                           KeyCase{"search", engine::keys::SEARCH, false, false, false},
                                           KeyCase{"volumeUp", engine::keys::VOLUME_UP, false, false, true},
                                           KeyCase{"volumeDown", engine::keys::VOLUME_DOWN, false, false, true},
                                           // Keyboard input that is not a hardware key is not handled.
                                           KeyCase{"letter", engine::keys::byName("a"), false, false, false},
                                           KeyCase{"enter", engine::keys::byName("enter"), false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaveUiTest, BackFromTheHostFrameLoopOpensTheExitPanel) {
    toStartScreen();
    // Goes in through the host and not through the fixture's key(), so the way from the frame loop
    // to the overlay is covered as well.
    game->host().key("back");
    game->frames(1);
    EXPECT_TRUE(exitPanelShown());
}

TEST_F(LeaveUiTest, AListenerAtPriority100ThatStopsBackKeepsTheExitPanelClosed) {
    toStartScreen();
    // What the cross-promotion client does while its more-games panel closes.
    auto handle = game->stage().addEventListener(
        engine::KeyboardEvent::KEY_DOWN, [](engine::Event& e) { e.stopImmediatePropagation(); }, 100);
    key(engine::keys::BACK);
    key(engine::keys::MENU);
    EXPECT_FALSE(overlayShown());
    game->stage().removeEventListener(handle);
    // With the listener gone the same key works, which shows that it was the listener, and not the
    // state of the overlay, that kept the panel closed.
    key(engine::keys::MENU);
    EXPECT_TRUE(exitPanelShown());
}

TEST_F(LeaveUiTest, YesEndsTheAppWithSoundOff) {
    toStartScreen();
    key(engine::keys::MENU);
    key(engine::keys::MENU);  // a second Menu keeps the panel and binds nothing more
    EXPECT_TRUE(exitPanelShown());
    // The exit panel's buttons are driven with press(), while the resume panel needs a full click.
    ASSERT_TRUE(game->press("stage.leaveui.leave_ui.leaveui_yes"));
    EXPECT_TRUE(engine::Application::instance().exitRequested());
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(musicOn()) << "the exiting handler turns sound off";
}

TEST_F(LeaveUiTest, NoClosesTheOverlayAndLeavesSoundAsItWas) {
    toStartScreen();
    key(engine::keys::BACK);
    ASSERT_TRUE(game->press("stage.leaveui.leave_ui.leaveui_no"));
    EXPECT_FALSE(overlayShown());
    // Opening the exit panel did not touch the sound, so there is nothing for No to restore;
    // compare the next test, where the sound was already off.
    EXPECT_TRUE(musicOn());
    EXPECT_FALSE(engine::Application::instance().exitRequested());
}

TEST_F(LeaveUiTest, BackThenNoFromTheResumePanelLeavesSoundOff) {
    toStartScreen();
    focus(false);
    focus(true);
    ASSERT_TRUE(resumePanelShown());
    key(engine::keys::BACK);
    EXPECT_TRUE(exitPanelShown());
    EXPECT_FALSE(overlay()->resumePanel()->visible());
    EXPECT_FALSE(overlay()->resumeOn) << "the exit panel replaces the resume panel";
    // No closes the whole overlay and does not go back to the resume panel it replaced.
    ASSERT_TRUE(game->press("stage.leaveui.leave_ui.leaveui_no"));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(musicOn()) << "sound stays off until the next request to turn it on";
}

TEST_F(LeaveUiTest, DeactivationOverTheExitPanelShowsTheResumePanel) {
    toStartScreen();
    key(engine::keys::MENU);
    focus(false);
    EXPECT_TRUE(resumePanelShown());
    // The two panels take each other's place in both directions; they are never both visible here.
    EXPECT_FALSE(overlay()->exitPanel()->visible());
    EXPECT_TRUE(overlay()->resumeOn);
}

TEST_F(LeaveUiTest, TheSystemClosingTheAppTurnsSoundOff) {
    toStartScreen();
    // The request is granted at once, with no exit panel to confirm it.
    EXPECT_TRUE(engine::Application::instance().shouldQuitOnRequest());
    EXPECT_FALSE(musicOn());
    EXPECT_FALSE(overlayShown());
}

TEST_F(LeaveUiTest, TheOverlayStaysOnTopOfTheStage) {
    toStartScreen();
    key(engine::keys::MENU);
    auto cover = std::make_shared<engine::Sprite>();
    // Added last, the empty sprite lies above the overlay, so the second Menu has to bring the
    // overlay back to the top although its exit panel is already open.
    game->stage().addChild(cover);
    key(engine::keys::MENU);
    // The child with the highest index is drawn last and so lies on top.
    EXPECT_EQ(game->stage().getChildAt(game->stage().numChildren() - 1), overlay());
}

}  // namespace

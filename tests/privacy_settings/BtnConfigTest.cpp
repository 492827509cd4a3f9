// The settings button: corner quadrant and clamp rules, and the control on the whole game
// (placement with start-up's settings and with the magnet off, the toggle, the hand-over of
// the shared buttons, and the holder's removal when its screen changes).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/privacy/BtnConfig.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/privacy/RegisterSettingsButton.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

// --- pure rules ---

struct QuadrantCase {
    double x, y;
    // Quadrants run clockwise from the top left: 1 top left, 2 top right, 3 bottom right, 4 bottom
    // left.
    int quadrant;
};

class QuadrantTest : public ::testing::TestWithParam<QuadrantCase> {};

TEST_P(QuadrantTest, ComparesWithTheWholeStageMiddle) {
    const auto& c = GetParam();
    // The odd stage size makes the rounding visible: half of 1281 is 640.5, but the middle is cut
    // to 640, and likewise 384.5 to 384.
    EXPECT_EQ(BtnConfig::quadrantOf(c.x, c.y, 1281, 769), c.quadrant) << c.x << "," << c.y;
}

// A point on either middle line gives 1 even when its other coordinate is far off, as with (1000,
// 384). At x = 640.5 the point is already right of 640 and gives 2; with an uncut middle it would
// lie on the line and give 1.
INSTANTIATE_TEST_SUITE_P(Cases, QuadrantTest,
                         ::testing::Values(QuadrantCase{10, 10, 1}, QuadrantCase{1000, 10, 2},
                                           QuadrantCase{1000, 700, 3}, QuadrantCase{10, 700, 4},
                                           // the middle of 1281 × 769 is (640, 384): on a line gives 1
                                           QuadrantCase{640, 700, 1}, QuadrantCase{1000, 384, 1},
                                           QuadrantCase{640.5, 10, 2}, QuadrantCase{639.5, 384.5, 4}));

struct ClampCase {
    double v;
    // Half and margin are added to give the least distance from an edge, so a negative margin lets
    // the button come closer to the edge than half its size.
    int half, margin;
    double extent, expected;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTest, KeepsHalfAndMarginFromBothEdges) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(BtnConfig::clampToStage(c.v, c.half, c.margin, c.extent), c.expected);
}

// For half 60 and margin -22 the bounds are 38 and 1280 - 38 = 1242. With margin 5 the lower bound
// is 65. On an extent of 100 the upper bound is 100 - 65 = 35, below the lower one, and both 10
// and 90 end at 35.
INSTANTIATE_TEST_SUITE_P(Cases, ClampTest,
                         ::testing::Values(ClampCase{-5000, 60, -22, 1280, 38}, ClampCase{5000, 60, -22, 1280, 1242},
                                           ClampCase{300, 60, -22, 1280, 300}, ClampCase{0, 60, 5, 768, 65},
                                           // bounds crossed (a stage narrower than the button): upper wins
                                           ClampCase{10, 60, 5, 100, 35}, ClampCase{90, 60, 5, 100, 35}));

// --- on the game ---

class SettingsButtonTest : public ::testing::Test {
protected:
    // The harness takes its options when it is constructed, so they come from a static function
    // that needs no finished fixture object.
    SettingsButtonTest() : game(options()) {}

    static GameHarness::Options options() {
        GameHarness::Options o;
        // Adds the settings button's registration to the game's own library, from which the tests
        // then create holders.
        o.registerExtra = [](engine::Library& library) { registerSettingsButton(library); };
        return o;
    }

    void SetUp() override { ASSERT_TRUE(game.toStartScreen()); }

    // A one-frame screen on the stage with a holder at (x, y); the frame after, the holder's
    // first frame has asked start-up for the control and the control is set up.
    std::shared_ptr<BtnConfig> holderOn(const std::shared_ptr<engine::DisplayObjectContainer>& host, double x, double y,
                                        const std::string& name = "holder") {
        auto holder = game.library().createAs<engine::MovieClip>("privacyTxtMc_21");
        // Name and position are set before the frame runs, because the corner and the final place
        // are worked out from where the holder stands at set-up.
        holder->setName(name);
        holder->setX(x);
        holder->setY(y);
        host->addChild(holder);
        game.frames(1);
        // A holder without exactly one child gives null, which the callers' assertions turn into a
        // failure.
        if (holder->numChildren() != 1) return nullptr;
        auto control = std::dynamic_pointer_cast<BtnConfig>(holder->getChildAt(0));
        // The name gives the control a fixed part in press paths such as
        // stage.scr.holder.cfg.toggle.
        if (control) control->setName("cfg");
        return control;
    }

    // An empty clip placed directly on the stage serves as the game screen. Its name is the second
    // part of the press paths.
    std::shared_ptr<engine::MovieClip> screen(const std::string& name) {
        auto s = std::make_shared<engine::MovieClip>();
        s->setName(name);
        game.stage().addChild(s);
        return s;
    }

    // Stage coordinates make the result independent of the holder's own position and scale.
    static engine::Point originOf(const BtnConfig& c) { return c.localToGlobal({0, 0}); }

    GameHarness game;
};

struct CornerCase {
    double x, y;
    bool consentShown;
    // Each corner has two menu layouts, without and with the consent button, so the frame is 2 *
    // quadrant - 1, plus 1 when consent is shown. Quadrant 3 with consent gives 6.
    int quadrant, menuFrame;
    double stageX, stageY;  // where the control's origin lands
};

class SettingsCornerTest : public SettingsButtonTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(SettingsCornerTest, SnapsIntoTheNearestCornerWithTheBorder) {
    const auto& c = GetParam();
    // The scale is how the shared button tells whether it is shown. It is set before the holder is
    // placed, since the menu's frame is chosen at set-up.
    PrivacyPolicy::INS().btnMainConsent()->setScaleX(c.consentShown ? 1 : 0);
    auto control = holderOn(screen("scr"), c.x, c.y);
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isSetUp());
    EXPECT_EQ(control->quadrant(), c.quadrant);
    EXPECT_EQ(control->menu->currentFrame(), c.menuFrame);
    // The menu must stand still on its frame, or it would run on into the layouts of the other
    // corners.
    EXPECT_FALSE(control->menu->isPlaying());
    const auto at = originOf(*control);
    EXPECT_NEAR(at.x, c.stageX, 1e-6);
    EXPECT_NEAR(at.y, c.stageY, 1e-6);
    EXPECT_DOUBLE_EQ(control->parent()->scaleX(), 0.75);
    EXPECT_DOUBLE_EQ(control->parent()->scaleY(), 0.75);
}

// The toggle is 120 × 120: half 60, margin −12 − 10 = −22, so 38 stage px from each edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCornerTest,
    ::testing::Values(CornerCase{200, 200, false, 1, 1, 38, 38}, CornerCase{1000, 100, false, 2, 3, 1242, 38},
                      CornerCase{1000, 100, true, 2, 4, 1242, 38}, CornerCase{900, 600, true, 3, 6, 1242, 730},
                      CornerCase{100, 700, false, 4, 7, 38, 730}, CornerCase{640, 384, true, 1, 2, 38, 38}));

struct LooseCase {
    double x, y, stageX, stageY;
};

class SettingsNoMagnetTest : public SettingsButtonTest, public ::testing::WithParamInterface<LooseCase> {};

TEST_P(SettingsNoMagnetTest, StaysInsideAndIsPulledInFromOutside) {
    const auto& c = GetParam();
    auto& privacy = PrivacyPolicy::INS();
    // These settings are changed before the holder is placed, because the control takes them up
    // when it is set up.
    privacy.btnConfigMagnetCorner = false;
    privacy.btnConfigSize = 0.5;
    privacy.btnConfigBorder = 5;  // margin −5: bounds 55 .. width − 55
    auto control = holderOn(screen("scr"), c.x, c.y);
    ASSERT_TRUE(control);
    const auto at = originOf(*control);
    EXPECT_NEAR(at.x, c.stageX, 1e-6);
    EXPECT_NEAR(at.y, c.stageY, 1e-6);
    EXPECT_DOUBLE_EQ(control->parent()->scaleX(), 0.5);
}

// The bounds are 55 to 1225 across and 55 to 713 down. (56, 712) is 1 px inside both and stays,
// while (1270, 760) is pulled to (1225, 713). Half stays 60 although the holder's scale is 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsNoMagnetTest,
                         ::testing::Values(LooseCase{400, 300, 400, 300}, LooseCase{56, 712, 56, 712},
                                           LooseCase{20, 300, 55, 300}, LooseCase{1270, 760, 1225, 713},
                                           LooseCase{-80, -80, 55, 55}));

TEST_F(SettingsButtonTest, HidesTheMarkerAndTogglesTheMenuOnPress) {
    auto control = holderOn(screen("scr"), 100, 100);
    ASSERT_TRUE(control);
    // The child named btnConfig is a marker in the control's artwork and is hidden. The toggle is
    // the object in the btnConfig field, lying above the menu so that an open menu doesn't cover
    // it.
    EXPECT_FALSE(control->getChildByName("btnConfig")->visible());
    EXPECT_EQ(control->btnConfig, control->getChildAt(1));
    EXPECT_EQ(control->menu, control->getChildAt(0));
    ASSERT_FALSE(control->menu->visible());
    // Frame 1 of the toggle goes with a closed menu and frame 2 with an open one; both must change
    // together on a press.
    EXPECT_EQ(control->btnConfig->currentFrame(), 1);

    ASSERT_TRUE(game.press("stage.scr.holder.cfg.toggle"));
    EXPECT_TRUE(control->menu->visible());
    EXPECT_EQ(control->btnConfig->currentFrame(), 2);
    game.frames(1);
    ASSERT_TRUE(game.press("stage.scr.holder.cfg.toggle"));
    EXPECT_FALSE(control->menu->visible());
    EXPECT_EQ(control->btnConfig->currentFrame(), 1);
}

TEST_F(SettingsButtonTest, PutsTheSharedButtonsInPlaceOfThePlaceholdersAndASecondMenuTakesThemOver) {
    auto& privacy = PrivacyPolicy::INS();
    auto first = holderOn(screen("one"), 100, 100);
    ASSERT_TRUE(first);
    auto prv1 = first->menu->getChildAs<engine::DisplayObjectContainer>("btnPrv");
    auto cns1 = first->menu->getChildAs<engine::DisplayObjectContainer>("btnCns");
    ASSERT_TRUE(prv1 && cns1);
    // Exactly one child means that the placeholder is gone and the service's own button has taken
    // its place.
    ASSERT_EQ(prv1->numChildren(), 1);
    EXPECT_EQ(prv1->getChildAt(0), privacy.btnMainPrivacy());
    EXPECT_EQ(cns1->getChildAt(0), privacy.btnMainConsent());

    auto second = holderOn(screen("two"), 1100, 600);
    ASSERT_TRUE(second);
    auto prv2 = second->menu->getChildAs<engine::DisplayObjectContainer>("btnPrv");
    auto cns2 = second->menu->getChildAs<engine::DisplayObjectContainer>("btnCns");
    // A display object has a single parent, so adding the shared buttons to the second menu takes
    // them out of the first, whose slots are left empty.
    EXPECT_EQ(prv2->getChildAt(0), privacy.btnMainPrivacy());
    EXPECT_EQ(cns2->getChildAt(0), privacy.btnMainConsent());
    EXPECT_EQ(prv1->numChildren(), 0);
    EXPECT_EQ(cns1->numChildren(), 0);
}

TEST_F(SettingsButtonTest, KeepsTheSharedButtonsWhenTheMenuMovesToTheLayoutWithConsent) {
    auto& privacy = PrivacyPolicy::INS();
    // With consent shown, a holder at the top left uses menu frame 2 and not frame 1. The slots
    // are looked up after that move, so the buttons must sit in the children that this layout
    // shows.
    privacy.btnMainConsent()->setScaleX(1);
    auto control = holderOn(screen("scr"), 100, 100);
    ASSERT_TRUE(control);
    ASSERT_EQ(control->menu->currentFrame(), 2);
    EXPECT_EQ(privacy.btnMainPrivacy()->parent(), control->menu->getChildByName("btnPrv"));
    EXPECT_EQ(privacy.btnMainConsent()->parent(), control->menu->getChildByName("btnCns"));
}

TEST_F(SettingsButtonTest, HolderPutOnTopOfItsScreen) {
    auto s = screen("scr");
    auto control = holderOn(s, 100, 100);
    ASSERT_TRUE(control);
    auto later = std::make_shared<engine::Sprite>();
    s->addChildAt(later, 0);
    s->addChild(std::make_shared<engine::Sprite>());
    // Set-up raised it once; later children may still go above.
    EXPECT_EQ(s->getChildIndex(control->parent()), 1);

    auto s2 = screen("scr2");
    s2->addChild(std::make_shared<engine::Sprite>());
    auto holder = game.library().createAs<engine::MovieClip>("privacyTxtMc_21");
    // Here the holder starts at the bottom with two sprites above it, so it can end as the last
    // child only if set-up raises it.
    s2->addChildAt(holder, 0);
    s2->addChild(std::make_shared<engine::Sprite>());
    game.frames(1);
    EXPECT_EQ(s2->getChildIndex(holder), s2->numChildren() - 1);
}

TEST_F(SettingsButtonTest, RootMovingToAnotherFrameRemovesTheHolderOnTheNextFrame) {
    auto root = game.root();
    auto control = holderOn(root, 100, 100);
    ASSERT_TRUE(control);
    auto holder = control->parent();
    // The control remembers the frame its host was on at set-up; a different frame later means
    // that the screen has changed.
    EXPECT_EQ(control->hostFrame(), root->currentFrame());
    game.frames(2);
    EXPECT_EQ(holder->parent(), root);

    // Moving the host doesn't remove the holder at once. The control notices the change at its
    // check in the next frame, then takes the holder out and stops checking.
    root->gotoAndStop(root->currentFrame() + 1);
    EXPECT_EQ(holder->parent(), root);
    game.frames(1);
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_FALSE(control->checking());
}

TEST_F(SettingsButtonTest, LeavingTheStageRemovesTheHolderFromItsHost) {
    auto s = screen("scr");
    auto control = holderOn(s, 100, 100);
    ASSERT_TRUE(control);
    auto holder = control->parent();
    // The whole screen leaves the stage with the holder still inside it. The holder must also be
    // taken out of that screen, so that it doesn't come back if the screen is shown again.
    game.stage().removeChild(s);
    game.frames(1);
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_FALSE(control->checking());
}

TEST_F(SettingsButtonTest, OffTheStageWaitsAndSetsUpWhenItArrives) {
    auto s = std::make_shared<engine::MovieClip>();
    s->setName("late");
    auto holder = game.library().createAs<engine::MovieClip>("privacyTxtMc_21");
    holder->setX(1200);
    holder->setY(50);
    s->addChild(holder);
    // The holder's first frame creates the control even off the stage, but set-up needs the stage
    // for its corner and waits.
    game.frames(1);
    ASSERT_EQ(holder->numChildren(), 1);
    auto control = std::dynamic_pointer_cast<BtnConfig>(holder->getChildAt(0));
    ASSERT_TRUE(control);
    EXPECT_FALSE(control->isSetUp());
    game.stage().addChild(s);
    // Set-up happens during addChild() itself, with no frame in between. The holder at (1200, 50)
    // is in quadrant 2, so its x becomes 1280 - 38 = 1242.
    EXPECT_TRUE(control->isSetUp());
    EXPECT_EQ(control->quadrant(), 2);
    EXPECT_NEAR(originOf(*control).x, 1242, 1e-6);
}

// Pictures to look at: one open menu per shot on the start screen, in two corners, with and
// without the consent button. Written only when VAY_SETTINGS_SHOTS names a folder.
TEST_F(SettingsButtonTest, Screenshots) {
    const char* dir = std::getenv("VAY_SETTINGS_SHOTS");
    // An unset variable and an empty one both skip the test, so an ordinary run writes no
    // pictures.
    if (!dir || !*dir) GTEST_SKIP() << "set VAY_SETTINGS_SHOTS to a folder to write the screenshots";
    engine::Render::init(GameHarness::assetRoot().string());
    const std::filesystem::path folder(dir);
    struct Shot {
        double x, y;
        bool consent;
        const char* file;
    };
    for (const Shot& shot :
         {Shot{1100, 100, true, "settings_top_right_consent.png"}, Shot{1100, 650, false, "settings_bottom_right.png"},
          Shot{100, 650, true, "settings_bottom_left_consent.png"}}) {
        PrivacyPolicy::INS().btnMainConsent()->setScaleX(shot.consent ? 1 : 0);
        // The holder goes on the game's root instead of an empty screen, so that the start screen
        // is seen behind the menu.
        auto control = holderOn(game.root(), shot.x, shot.y);
        ASSERT_TRUE(control);
        control->toggleMenu();
        game.frames(1);
        EXPECT_TRUE(game.host().saveScreenshot((folder / shot.file).string()));
        // Removed before the next shot, so that each picture shows a single menu.
        game.root()->removeChild(control->parent());
    }
}

}  // namespace

/*
 * Checks the banner's carousel and the slot geometry without a server. A test puts a set of games
 * into TallyBrook's shared waiting slot, tells the banner about it, shows the banner in a holder
 * on the stage and runs the timers that are due. After that the test moves the carousel itself,
 * with step() for an arrow press and onFrame() for a display frame, so its timing depends on the
 * number of calls.
 */
#include <gtest/gtest.h>

#include "engine/anim/Scheduler.h"
#include "engine/core/Clock.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/library/Library.h"
#include "engine/net/WebClient.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/Frame1.h"
#include "src/tallybrook/construct/TallyBrookBanner.h"
#include "src/tallybrook/construct/TallybrookSlot.h"

namespace {

// Ids count up from fixed bases so that games can be told apart: setOf(3) gives games 100 to 102
// in campaigns 10 to 12, with a total of 3.
engine::Value setOf(int n) {
    engine::ValueList games;
    for (int i = 0; i < n; ++i)
        games.push_back(engine::Value(engine::ValueMap{{"game_id", std::to_string(100 + i)},
                                                       {"campaign_id", std::to_string(10 + i)},
                                                       {"icon", "none.png"},
                                                       {"market_url", "market://details?id=x"},
                                                       {"name", "Game " + std::to_string(i)}}));
    return engine::Value(engine::ValueMap{{"total", n}, {"games", engine::Value(games)}});
}

class BannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setAppClock(&clock_);
        engine::Scheduler::instance().resetForTests();
        TallyBrook::resetForTests();
        LocalizationGAMETITLE::setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        // The asset root must be set before loadClips(), and the library is shared only once its
        // clips are loaded.
        library_.setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        library_.loadClips();
        engine::Library::setShared(&library_);
        stage_ = std::make_shared<engine::Stage>();
        holder_ = std::make_shared<engine::Sprite>();
        stage_->addChild(holder_);
    }
    void TearDown() override {
        engine::WebClient::instance().cancelAll();
        TallyBrook::resetForTests();
        // The shared library and the clock are members of the fixture, so the global pointers to
        // them are cleared before they are destroyed.
        engine::Library::setShared(nullptr);
        engine::Scheduler::instance().resetForTests();
        engine::setAppClock(nullptr);
    }
    void showSet(TallyBrookBanner& banner, int games) {
        // The set is stored first and then announced from the stored copy, so the banner and
        // TallyBrook speak of the same one. The numbers passed to show() are those geometryFor()
        // gives for a 780 by 300 slot.
        TallyBrook::bannerWaitingSet = setOf(games);
        banner.waitingSetArrived(*TallyBrook::bannerWaitingSet);
        banner.show("horizontal", 0, 0, 780, 300, holder_, 20, 20, 742, 264, 242);
        // Moving the clock by 100 ms and running the timers completes any work that show() has put
        // off.
        clock_.advance(100);
        engine::Scheduler::instance().runDue();
    }
    engine::ManualClock clock_;
    engine::Library library_;
    std::shared_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Sprite> holder_;
};

// The index wraps at both ends: with five games, a step forward from 4 gives 0, and a step back
// from 0 gives 4.
TEST_F(BannerTest, CarouselCyclesThroughEveryGameOfTheSet) {
    TallyBrookBanner banner;
    showSet(banner, 5);
    ASSERT_TRUE(banner.carousel());
    std::vector<int> seen{banner.carouselIndex()};
    for (int i = 0; i < 5; ++i) {
        banner.step(1);
        seen.push_back(banner.carouselIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    banner.step(-1);
    EXPECT_EQ(banner.carouselIndex(), 4);
}

TEST_F(BannerTest, ArrowPressGivesThePauseThenTheRestOfTheTurn) {
    TallyBrookBanner banner;
    showSet(banner, 3);
    // 90 frames use up 3 s of a 5 s turn, so 2 s are left when the arrow is pressed.
    for (int i = 0; i < 90; ++i) banner.onFrame();  // 3 s
    banner.step(1);
    ASSERT_EQ(banner.carouselIndex(), 1);
    int frames = 0;
    // The cap ends the loop if the carousel never turns, and the check below then fails instead of
    // the test hanging.
    while (banner.carouselIndex() == 1 && frames < 1000) {
        banner.onFrame();
        ++frames;
    }
    // 5 s of pause, then the 2 s left of the turn, at 30 frames per second.
    EXPECT_NEAR(frames, 210, 2);
}

TEST_F(BannerTest, CarouselWaitsWhileTheAppIsInTheBackground) {
    TallyBrookBanner banner;
    showSet(banner, 3);
    TallyBrook::appDeactivatedNow = true;
    // 400 frames are over 13 s, enough for two full turns if the carousel were running.
    for (int i = 0; i < 400; ++i) banner.onFrame();
    EXPECT_EQ(banner.carouselIndex(), 0);
}

// Without a set, show() must leave no empty clip behind in the holder, even after the timers have
// run.
TEST_F(BannerTest, ShowWithoutAWaitingSetDrawsNothing) {
    TallyBrookBanner banner;
    banner.show("horizontal", 0, 0, 780, 300, holder_, 20, 20, 742, 264, 242);
    clock_.advance(100);
    engine::Scheduler::instance().runDue();
    EXPECT_FALSE(banner.bannerClip());
    EXPECT_EQ(holder_->numChildren(), 0);
}

// The set of 3 is replaced before anything is shown, so the banner must build its icons from the
// set of 4 only.
TEST_F(BannerTest, AReplacedWaitingSetIsNeverShown) {
    TallyBrookBanner banner;
    TallyBrook::bannerWaitingSet = setOf(3);
    banner.waitingSetArrived(*TallyBrook::bannerWaitingSet);
    showSet(banner, 4);
    ASSERT_EQ(banner.shownIcons().size(), 4u);
}

}  // namespace

namespace {

// For each shape the larger slot is exactly twice the smaller one, and so is every value: 371 by
// 132 with a thumbnail of 121 becomes 742 by 264 with 242. Upright slots swap the content's width
// and height but have their own margins, 9 and 14 instead of 10 and 10.
TEST(SlotGeometry, ScalesTheContentBoxesToTheSlotsSize) {
    struct Case {
        double w, h;
        const char* type;
        double cx, cy, cw, ch, thumb;
    };
    for (Case c :
         {Case{390, 150, "horizontal", 10, 10, 371, 132, 121}, Case{780, 300, "horizontal", 20, 20, 742, 264, 242},
          Case{300, 780, "vertical", 18, 28, 264, 742, 242}, Case{150, 390, "vertical", 9, 14, 132, 371, 121}}) {
        const auto g = TallybrookSlot::geometryFor(c.w, c.h);
        EXPECT_EQ(g.type, c.type);
        EXPECT_EQ(g.containerX, c.cx);
        EXPECT_EQ(g.containerY, c.cy);
        EXPECT_EQ(g.containerWidth, c.cw);
        EXPECT_EQ(g.containerHeight, c.ch);
        EXPECT_EQ(g.thumbnail, c.thumb) << c.w << "x" << c.h;
    }
}

}  // namespace

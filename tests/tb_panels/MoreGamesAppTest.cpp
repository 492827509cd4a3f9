/*
 * Checks the more games panel and the date comparison that decides whether an icon is newer. A
 * test builds a panel, which reads its cached list from a fresh data folder, hands it a list as
 * the server would, and then looks at the entries, the icon queue, the scroll range or the files
 * written. Frames are driven by calling onFrame() directly, so waits are counted in calls. Clicks
 * come back through the callback given to the constructor and are kept in clicks_.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/display/DisplayEvents.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileRoots.h"
#include "engine/io/Json.h"
#include "engine/io/LocalStore.h"
#include "engine/library/Library.h"
#include "engine/net/WebClient.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/GameInfo.h"
#include "src/tallybrook/construct/MoreGamesApp.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

namespace {

struct NewerCase {
    const char* fresh;
    const char* old;
    bool newer;
};

class IconDate : public ::testing::TestWithParam<NewerCase> {};

// The first differing digit decides: 21-04-30 is older than 21-05-01 although its day is larger.
// Differing separators do not count. A new text that ends early without a larger digit is not
// newer, but one that goes on after the old text has ended is.
TEST_P(IconDate, ComparesDigitsOverTheNewTextsLength) {
    EXPECT_EQ(GameInfo::isNewer(GetParam().fresh, GetParam().old), GetParam().newer);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, IconDate,
    ::testing::Values(NewerCase{"21-05-01", "21-04-30", true}, NewerCase{"21-05", "21-05-01", false},
                      NewerCase{"21-05-01", "21:05:01", false}, NewerCase{"21-05-01", "21-05-01", false},
                      NewerCase{"21-04-30", "21-05-01", false}, NewerCase{"21-05-01", "21-05", true}));

// Builds one game record as the server sends it. The panel names the entry by campaign and game,
// so game(10, 100) becomes "10_100". The icon address points to a port where this test starts no
// server.
engine::Value game(int campaign, int id, const char* date = "21-01-01", int featured = 0) {
    engine::ValueMap m{{"campaign_id", std::to_string(campaign)},
                       {"id_game", id},
                       {"title", "Game " + std::to_string(id)},
                       {"icon_url", "http://127.0.0.1:1/none.png"},
                       {"icon_last_update", date},
                       {"market_url", "market://details?id=x"},
                       {"featured", featured},
                       {"priority", 1}};
    return engine::Value(std::move(m));
}

// A negative total means the true number of games. Passing another one makes the reply disagree
// with itself: listOf(5, 2) carries five games but announces two.
engine::Value listOf(int n, int total = -1) {
    engine::ValueList games;
    for (int i = 0; i < n; ++i) games.push_back(game(10 + i, 100 + i));
    return engine::Value(engine::ValueMap{{"total", total < 0 ? n : total}, {"games", engine::Value(games)}});
}

// Gives each test its own data folder, because the panel keeps its list and game records on disk
// and would otherwise find those of another test.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("vay-tbp-panel-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        // The file roots are reset after the data folder has changed, so that they are worked out
        // from the new folder.
        engine::FileRoots::resetRootPaths();
        engine::LocalStore::dropAllForTests();
        TallyBrook::resetForTests();
        LocalizationGAMETITLE::setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        library_.setAssetRoot(std::filesystem::path(VAY_SOURCE_DIR) / "assets");
        library_.loadClips();
        engine::Library::setShared(&library_);
        TallyBrookConsent::Decisions d;
        // Storage is allowed for every panel test, as several of them depend on the cache files.
        d.storageSupported = [] { return true; };
        TallyBrookConsent::install(d);
        stage_ = std::make_shared<engine::Stage>();
        holder_ = std::make_shared<engine::Sprite>();
        stage_->addChild(holder_);
    }
    void TearDown() override {
        engine::WebClient::instance().cancelAll();
        TallyBrook::resetForTests();
        engine::Library::setShared(nullptr);
        // The stores are dropped and the root is reset before the folder is deleted, so nothing
        // still refers to it.
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        std::filesystem::remove_all(dir_);
    }
    // The key becomes part of the list file's name, list_key01.jsn. The callback may get a null
    // game, which is recorded as an empty text.
    std::unique_ptr<MoreGamesApp> make() {
        return std::make_unique<MoreGamesApp>(
            "key01", [this](const engine::Value* g) { clicks_.push_back(g ? g->find("title")->toText() : ""); });
    }
    std::filesystem::path dir_;
    engine::Library library_;
    std::shared_ptr<engine::Stage> stage_;
    std::shared_ptr<engine::Sprite> holder_;
    std::vector<std::string> clicks_;
};

// Each entry past the seventh adds 128 to the scroll range: 53 for 7, 181 for 8 and 53 + 13 × 128
// = 1717 for 20. Six entries fit and give 0, not a negative value. The down arrow needs more than
// a range above zero, as it is still hidden at 181.
TEST_F(PanelTest, ScrollLimitsFollowTheListLength) {
    struct Case {
        int entries, maxScroll;
        bool downArrow;
    };
    for (Case c : {Case{6, 0, false}, Case{7, 53, false}, Case{8, 181, false}, Case{20, 1717, true}}) {
        auto panel = make();
        panel->newGamesListFromServer(listOf(c.entries));
        panel->show(holder_);
        EXPECT_EQ(panel->maxScroll(), c.maxScroll) << c.entries;
        auto down = panel->view()->getChildByName("btnDown");
        ASSERT_TRUE(down);
        EXPECT_EQ(down->visible(), c.downArrow) << c.entries;
        panel->hide();
    }
}

// Follows the last of three icons through its first tries, at frames 60, 90 and 150. The waits
// grow by 30 frames each time, so icons that cannot be loaded are asked for less and less often.
TEST_F(PanelTest, ThirdQueuedIconWaitsSixtyFramesThenBacksOff) {
    auto panel = make();
    panel->newGamesListFromServer(listOf(3));
    ASSERT_EQ(panel->queueLength(), 3u);
    // Timers 30, 45, 60; attempt n then waits n × 30 frames.
    for (int i = 0; i < 59; ++i) panel->onFrame();
    EXPECT_EQ(panel->getGameInfo(2)->icon_load_try, 0);
    panel->onFrame();
    EXPECT_EQ(panel->getGameInfo(2)->icon_load_try, 1);
    for (int i = 0; i < 30; ++i) panel->onFrame();
    EXPECT_EQ(panel->getGameInfo(2)->icon_load_try, 2);
    for (int i = 0; i < 60; ++i) panel->onFrame();
    EXPECT_EQ(panel->getGameInfo(2)->icon_load_try, 3);
}

// The second list leaves out 11_101. The panel on screen keeps that entry, while the file is
// rewritten with the server's two keys, so the next start no longer finds it.
TEST_F(PanelTest, ListFileHoldsTheServersKeysAndADroppedEntryStaysForTheRun) {
    auto panel = make();
    panel->newGamesListFromServer(listOf(3));
    engine::ValueList two{game(10, 100), game(12, 102)};
    panel->newGamesListFromServer(engine::Value(engine::ValueMap{{"total", 2}, {"games", engine::Value(two)}}));
    EXPECT_EQ(panel->viewList().size(), 3u);
    const auto text = engine::FileRoots::readUTF(panel->cache().root(), "quorvane/moreApps/list_key01.jsn");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "10_100,12_102");
}

// The announced total wins over the number of games sent, and the first ones in the list are
// taken.
TEST_F(PanelTest, TotalLimitsTheGamesTaken) {
    auto panel = make();
    panel->newGamesListFromServer(listOf(5, 2));
    EXPECT_EQ(panel->viewList(), (std::vector<std::string>{"10_100", "11_101"}));
}

TEST_F(PanelTest, EntriesWithoutAnInfoFileAreNotRestored) {
    {
        auto panel = make();
        panel->newGamesListFromServer(listOf(2));
    }
    auto again = make();
    EXPECT_TRUE(again->viewList().empty());
    EXPECT_FALSE(TallyBrook::moreGamesEnable);
}

// The three keys stand for a good record, a malformed key that climbs out of the folder, and a
// record that is not JSON. Only the first may come back, and the bad ones must not spoil it. The
// files are written before make(), because the constructor reads them.
TEST_F(PanelTest, CachedRecordsComeBackAndSwitchThePanelOn) {
    engine::Value record = game(10, 100);
    // A record whose icon was not loaded has to be queued again, which is the single queue entry
    // checked at the end.
    record.asMap()["icon_loaded"] = false;
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::Documents, "quorvane/moreApps/list_key01.jsn",
                                            "10_100,../x,11_101"));
    // The key is split at the underscore to find the record: 10_100 is read from folder 10/100.
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::Documents, "quorvane/moreApps/10/100/info.jsn",
                                            engine::toJson(record)));
    ASSERT_TRUE(
        engine::FileRoots::writeUTF(engine::FileRoot::Documents, "quorvane/moreApps/11/101/info.jsn", "not json"));
    auto panel = make();
    EXPECT_EQ(panel->viewList(), (std::vector<std::string>{"10_100"}));
    EXPECT_TRUE(TallyBrook::moreGamesEnable);
    EXPECT_EQ(panel->queueLength(), 1u);
}

// hide() on a panel that is not shown returns false and announces nothing, so two calls give just
// one event.
TEST_F(PanelTest, HideAnswersWhetherShownAndAnnouncesIt) {
    int dismissed = 0;
    TallyBrook::DISPACHER().addEventListener(TallyBrook::MOREAPPS_DISMISSED, [&](engine::Event&) { ++dismissed; });
    auto panel = make();
    EXPECT_FALSE(panel->hide());
    panel->show(holder_);
    EXPECT_TRUE(panel->view()->stage());
    EXPECT_TRUE(panel->hide());
    EXPECT_FALSE(panel->view()->stage());
    EXPECT_EQ(dismissed, 1);
}

}  // namespace

namespace {

TEST_F(PanelTest, TapClicksButADragDoesNot) {
    auto panel = make();
    panel->newGamesListFromServer(listOf(12));
    panel->show(holder_);
    // Press and release at the same point on the first entry make a click. The frame in between
    // lets the panel take in the press.
    stage_->pointerDown(640, 150);
    panel->onFrame();
    stage_->pointerUp(640, 150);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Game 100"}));

    stage_->pointerDown(640, 150);
    panel->onFrame();
    // Moving up by 20 pixels scrolls the list forward and turns the press into a drag, so the
    // release must not add a click. Twelve entries leave plenty of room to scroll.
    stage_->pointerMove(640, 130);
    panel->onFrame();
    stage_->pointerUp(640, 130);
    EXPECT_EQ(clicks_.size(), 1u);
    EXPECT_GT(panel->scroll(), 0);
}

// The panel and banner code find their parts by name, so a clip part that is renamed or missing
// would only show up at run time. Each row gives a clip and the path of child names leading to one
// part.
TEST_F(PanelTest, ClipsCarryTheNamesTheCodeLooksUp) {
    struct Need {
        const char* clip;
        std::vector<const char*> path;
    };
    const std::vector<Need> needs{{"McMoreGamesAppSkin", {"mcHead", "txt"}},
                                  {"McMoreGamesAppSkin", {"mcHead", "btnClose"}},
                                  {"McMoreGamesAppSkin", {"btnUp"}},
                                  {"McMoreGamesAppSkin", {"btnDown"}},
                                  {"McMoreGamesAppBtn", {"txtTitle"}},
                                  {"McMoreGamesAppBtn", {"featured", "txt"}},
                                  {"McMoreGamesAppBtn", {"btnInstall", "txt"}},
                                  {"McMoreGamesAppBtn", {"ico", "skeleton"}},
                                  {"McMoreGamesAppBtn", {"loadingCircle"}},
                                  {"McTallybrookBanner", {"btnRight"}},
                                  {"McTallybrookBanner", {"btnLeft"}},
                                  {"McTallybrookBanner", {"txt"}},
                                  {"McTallybrookBanner", {"txtMG"}},
                                  {"McTallybrookBanner", {"icoCont"}},
                                  {"Tallybrook", {"tallybrook_btn"}}};
    for (const Need& need : needs) {
        std::shared_ptr<engine::DisplayObject> at = library_.create(need.clip);
        for (const char* name : need.path) {
            // A missing clip or child makes the cast give null, and null is carried to the end of
            // the path. The check below therefore fails with a message instead of crashing.
            auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(at);
            at = container ? container->getChildByName(name) : nullptr;
        }
        EXPECT_TRUE(at) << need.clip << " / " << need.path.back();
    }
    auto circle = library_.createAs<engine::MovieClip>("McTallyBrookLoadingCircle");
    ASSERT_TRUE(circle);
    EXPECT_GE(circle->totalFrames(), 19);
}

}  // namespace

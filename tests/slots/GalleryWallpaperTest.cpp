// The picture-export service: its platform facts and backend, the notice clips it parks on
// the stage at the first start, and the slot list it writes to "saveFile.svf".

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/library/Library.h"
#include "src/storage/GalleryWallpaper.h"
#include "src/storage/StorageManagerAir.h"
#include "src/storage/StorageManagerCookies.h"
#include "tests/slots/StorageFixture.h"

using engine::Value;
using engine::ValueList;

namespace {

// Builds a small stage of its own instead of the whole game: the service needs only the storage
// folder, the clip library, a host that steps frames and a root on the stage.
class Gallery : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        library = std::make_unique<engine::Library>(VAY_SOURCE_DIR "/assets");
        library->loadClips();
        // The shared library is a plain pointer, and `library` keeps the ownership. It has to be
        // set before a service starts, because the notices are made from it.
        engine::Library::setShared(library.get());
        stage = std::make_shared<engine::Stage>();
        host = std::make_unique<engine::HeadlessHost>(stage);
        root = std::make_shared<engine::Sprite>();
        stage->addChild(root);
    }
    void TearDown() override {
        // Taken down in reverse: the service goes first, while the stage and the library still
        // exist. The shared pointer is cleared before the fixture destroys the library, so it
        // never points at a dead object.
        GalleryWallpaper::resetForTests();
        stage->removeChildren();
        host.reset();
        engine::Library::setShared(nullptr);
        StorageFixture::TearDown();
    }
    // The service of a run on this platform, started the way the start screen starts it.
    GalleryWallpaper& started(const std::string& platform = "AND", bool nativeApp = true) {
        // The platform has to be set before `instance()` makes the service, since the backend is
        // chosen from it. Finish with one returned reference before calling this again, as the
        // next call resets the service.
        GalleryWallpaper::resetForTests(Platform(platform, nativeApp));
        auto& service = GalleryWallpaper::instance();
        // The title also names the local store that the store backend writes to.
        service.e_gameTitle("Corvallet3");
        service.start(nullptr, root);
        return service;
    }
    std::shared_ptr<engine::MovieClip> saved() const {
        return GalleryWallpaper::instance().notice(GalleryWallpaper::SAVED);
    }

    std::unique_ptr<engine::Library> library;
    std::shared_ptr<engine::Stage> stage;
    std::unique_ptr<engine::HeadlessHost> host;
    std::shared_ptr<engine::Sprite> root;
};

}  // namespace

TEST_F(Gallery, PlatformFactsFollowTheCode) {
    struct Case {
        const char* version;
        bool mobile;
    };
    // The code is the first three characters, so "AND 33,1" gives "AND", and "LNX" works without a
    // version behind it. Only "AND" and "IOS" count as mobile.
    for (Case c : {Case{"AND 33,1", true}, Case{"IOS 33,1", true}, Case{"WIN 33,1", false}, Case{"MAC 33,1", false},
                   Case{"LNX", false}}) {
        // A fresh capture for each case, so a line logged for an earlier platform can't satisfy
        // the check.
        engine::LogCapture logs;
        Platform platform(c.version, true);
        EXPECT_EQ(platform.platformOS(), std::string(c.version).substr(0, 3));
        EXPECT_EQ(platform.mobile(), c.mobile) << c.version;
        EXPECT_TRUE(logs.contains(std::string("[Platform]   NATIVE, ") + (c.mobile ? "MOBILE" : "DESKTOP") + ", " +
                                  platform.platformOS()))
            << c.version;
    }
    engine::LogCapture logs;
    EXPECT_FALSE(Platform("AND", false).nativeApp());
    // The two facts are independent: the flag turns NATIVE into WEB, while MOBILE still follows
    // from the code.
    EXPECT_TRUE(logs.contains("[Platform]   WEB, MOBILE, AND"));
}

TEST_F(Gallery, TheServiceIsMadeOnceWithItsBanner) {
    // The reset makes the next `instance()` a first one, and the capture has to be in place before
    // it to see the banner.
    GalleryWallpaper::resetForTests();
    engine::LogCapture logs;
    auto* first = &GalleryWallpaper::instance();
    EXPECT_EQ(first, &GalleryWallpaper::instance());
    EXPECT_EQ(logs.lines().front(), "[GalleryWallpaper v1.04]:");
    EXPECT_EQ(std::count(logs.lines().begin(), logs.lines().end(), "[GalleryWallpaper v1.04]:"), 1);
}

TEST_F(Gallery, NativeAppServicesPickTheFileBackend) {
    GalleryWallpaper::resetForTests(Platform("AND", true));
    EXPECT_TRUE(dynamic_cast<StorageManagerAir*>(&GalleryWallpaper::instance().storage()));
    GalleryWallpaper::resetForTests(Platform("AND", false));
    EXPECT_TRUE(dynamic_cast<StorageManagerCookies*>(&GalleryWallpaper::instance().storage()));
}

TEST_F(Gallery, TheFirstStartParksFourNoticesOnTopOfTheStage) {
    auto& service = started();
    // The root and four notices. The root was added first, so it stays at index 0 and the notices
    // lie above it.
    ASSERT_EQ(stage->numChildren(), 5);
    EXPECT_EQ(stage->getChildAt(0), root);
    // Must run in the same order as `NOTICE_CLASSES`, because entry `i` is checked against class
    // `i` and stage child `i + 1`.
    const GalleryWallpaper::Notice order[] = {GalleryWallpaper::WALLPAPER, GalleryWallpaper::ALBUM,
                                              GalleryWallpaper::SAVED, GalleryWallpaper::ERROR};
    for (int i = 0; i < 4; ++i) {
        auto notice = service.notice(order[i]);
        ASSERT_TRUE(notice);
        EXPECT_EQ(stage->getChildAt(i + 1), notice);
        EXPECT_EQ(notice->className(), GalleryWallpaper::NOTICE_CLASSES[i]);
        // Needed for the next check to mean something: a clip of one frame would stand on its last
        // frame in any case.
        EXPECT_GT(notice->totalFrames(), 1) << "an animation of its own";
        EXPECT_EQ(notice->currentFrame(), notice->totalFrames());
        EXPECT_EQ(notice->x(), 640);
        EXPECT_EQ(notice->y(), 384);
        // The notices lie over the game all the time, so they must not take the taps meant for
        // what is below.
        EXPECT_FALSE(notice->mouseEnabled());
    }
    ASSERT_TRUE(service.loading());
    EXPECT_EQ(service.loading()->className(), "McLoading");
    EXPECT_EQ(service.loading()->x(), 640);
    // The loading clip is made and centred in advance but isn't put on the stage by the start.
    EXPECT_FALSE(service.loading()->parent());
}

TEST_F(Gallery, ALaterStartMakesNoSecondSetOfNotices) {
    auto& service = started();
    auto first = saved();
    // Moved away on purpose, so that the centring by the second start can be seen.
    service.loading()->setX(1);
    service.start(nullptr, root);
    EXPECT_EQ(stage->numChildren(), 5);
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(service.loading()->x(), 640) << "the loading clip is centred again";
}

TEST_F(Gallery, PictureSizeIsTheScreenOnMobileAndTheStageOnDesktop) {
    stage->setFullScreenSize(2560, 1536);
    auto& mobile = started("AND");
    EXPECT_EQ(mobile.pictureWidth(), 2560);
    EXPECT_EQ(mobile.pictureHeight(), 1536);
    // 2560 screen pixels over a stage width of 1280 give 2. On "WIN" the screen size is ignored,
    // so the picture is as large as the stage and the factor is 1.
    EXPECT_DOUBLE_EQ(mobile.factorX(), 2.0);
    auto& desktop = started("WIN");
    EXPECT_EQ(desktop.pictureWidth(), 1280);
    EXPECT_DOUBLE_EQ(desktop.factorY(), 1.0);
}

TEST_F(Gallery, TheRunningPictureNumberIsReadOnDesktopsOnly) {
    // Written before the services start, because each start decides whether to read it. The mobile
    // ones report 0 although the file holds 5.
    StorageManagerAir().saveInt(5, "screenNum.svf");
    EXPECT_EQ(started("AND").screenNum(), 0);
    EXPECT_EQ(started("IOS").screenNum(), 0);
    EXPECT_EQ(started("WIN").screenNum(), 5);
    // With the file gone, a desktop start falls back to 0.
    std::filesystem::remove(storagePath("screenNum.svf"));
    EXPECT_EQ(started("MAC").screenNum(), 0);
}

TEST_F(Gallery, SavingTheListWritesTheFileAndReplaysTheSavedNotice) {
    auto& service = started();
    // Steps the host first to show that a parked notice stays on its last frame until a save
    // replays it.
    host->steps(3);
    EXPECT_EQ(saved()->currentFrame(), saved()->totalFrames());
    service.e_saveArr(ValueList{Value(), Value(ValueList{Value("Stuff7"), Value("Stuff12")})});
    // The empty first entry leaves nothing before its comma. The inner list is joined with commas
    // too, so the file no longer shows where one entry ends and the next begins.
    EXPECT_EQ(rawFile("saveFile.svf"), prefixed(",Stuff7,Stuff12"));
    EXPECT_EQ(saved()->currentFrame(), 1);
    EXPECT_TRUE(saved()->isPlaying());
    host->steps(5);
    // Frame 1 and five steps make 6.
    EXPECT_EQ(saved()->currentFrame(), 6);
    // A second overwrite while the notice still plays: the file is replaced whole and the
    // notice starts again.
    service.e_saveArr(ValueList{Value(1)});
    EXPECT_EQ(rawFile("saveFile.svf"), prefixed("1"));
    EXPECT_EQ(saved()->currentFrame(), 1);
    // More steps than the clip has frames, so a notice that looped would be caught away from its
    // last frame.
    host->steps(saved()->totalFrames() + 5);
    EXPECT_EQ(saved()->currentFrame(), saved()->totalFrames()) << "parked again on its last frame";
    for (auto which : {GalleryWallpaper::WALLPAPER, GalleryWallpaper::ALBUM, GalleryWallpaper::ERROR})
        EXPECT_EQ(service.notice(which)->currentFrame(), service.notice(which)->totalFrames());
}

TEST_F(Gallery, FiveEntriesWithTheSecondAndFourthFilledGiveFourCommas) {
    auto& service = started();
    service.e_saveArr(ValueList{Value(), Value(ValueList{Value("a")}), Value(), Value(ValueList{Value("b")}), Value()});
    // Five entries are joined by four commas. The empty ones add no text but keep their place, the
    // last one included, so the position of "a" and "b" can still be told.
    EXPECT_EQ(rawFile("saveFile.svf"), prefixed(",a,,b,"));
}

TEST_F(Gallery, AFailedSaveStillPlaysTheNotice) {
    auto& service = started();
    // A folder with the file's name makes the write fail. The notice still plays, since it follows
    // the call and not the result of the write.
    std::filesystem::create_directories(storagePath("saveFile.svf"));
    host->steps(2);
    service.e_saveArr(ValueList{Value(1)});
    EXPECT_EQ(saved()->currentFrame(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(storagePath("saveFile.svf")));
}

TEST_F(Gallery, TheStoreBackendKeepsTheListInTheGamesStore) {
    auto& service = started("AND", false);
    service.e_saveArr(ValueList{Value(), Value(ValueList{Value("Stuff7")})});
    // Forgets the stores held in memory, so the next lookup reads from disk and shows that the
    // save was flushed. Here the list keeps its nesting, and the key is the file name without its
    // dot.
    engine::LocalStore::dropAllForTests();
    EXPECT_EQ(engine::LocalStore::getLocal("Corvallet3")->data().at("saveFilesvf"),
              Value(ValueList{Value(), Value(ValueList{Value("Stuff7")})}));
    EXPECT_FALSE(std::filesystem::exists(storagePath("saveFile.svf")));
}

TEST_F(Gallery, SavingBeforeAnyStartStillWrites) {
    GalleryWallpaper::resetForTests(Platform("AND", true));
    // No notice exists yet at this point, so writing the list must not depend on one.
    GalleryWallpaper::instance().e_saveArr(ValueList{Value(3)});
    EXPECT_EQ(rawFile("saveFile.svf"), prefixed("3"));
}

TEST_F(Gallery, AStartOffTheStageWaitsForAStageBeforeMakingNotices) {
    GalleryWallpaper::resetForTests(Platform("AND", true));
    auto& service = GalleryWallpaper::instance();
    service.start(nullptr, std::make_shared<engine::Sprite>());
    EXPECT_FALSE(service.notice(GalleryWallpaper::SAVED));
    // The earlier start had a sprite without a stage and made nothing, but it didn't use up the
    // first start: this one still makes the full set.
    service.start(nullptr, root);
    EXPECT_TRUE(service.notice(GalleryWallpaper::SAVED));
    EXPECT_EQ(stage->numChildren(), 5);
}

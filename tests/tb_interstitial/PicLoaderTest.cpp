// The interstitial's picture cache: names, memory, files and the download schedule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/io/FileRoots.h"
#include "engine/media/PngCodec.h"
#include "src/tallybrook/PicLoader.h"
#include "tests/tb_interstitial/InterstitialFixture.h"

namespace {

using engine::FileRoot;
using engine::FileRoots;

// Runs the picture cache against the local publisher simulator that the fixture provides, with
// small helpers for target bitmaps, file paths and waiting.
class PicLoaderTest : public InterstitialFixture {
protected:
    std::shared_ptr<engine::Bitmap> bitmap() { return std::make_shared<engine::Bitmap>(); }
    // Only for names the loader accepts: value() throws when a refused name has no file name.
    static std::string filePath(const std::string& name) {
        return std::string(PicLoader::FOLDER) + "/" + PicLoader::fileNameOf(name).value();
    }
    // Frames until the download list is empty (or the limit), letting replies come in.
    void untilDownloadsDone(PicLoader& pics, int limit = 40) {
        // Reaching the limit is not reported, so callers check the result themselves. The default
        // of 40 frames covers a first try; a test that needs the second try, 60 frames later,
        // passes 80.
        for (int i = 0; i < limit && !pics.downloads().empty(); ++i) {
            frame();
            settle();
        }
    }
};

// The name is 64 lowercase hex digits whatever the address holds, so slashes, dots or query text
// in an address can't shape a path on disk.
TEST_F(PicLoaderTest, FileNamesAreDigestsOfTheAddressNeverTheAddress) {
    const std::string address = upload("creative_104_133.jpg");
    const auto file = PicLoader::fileNameOf(address);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 64u);
    EXPECT_EQ(file->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PicLoader::fileNameOf(address), file) << "the same address, the same file";
    EXPECT_NE(PicLoader::fileNameOf(upload("creative_104_150.jpg")), file);
    // A known digest, so the name stays the same from build to build.
    EXPECT_EQ(PicLoader::fileNameOf("https://cdn.example/a.jpg"),
              "90e24fd0886759f1aa5c244dfa43a46a0068cdbd5a42b1489bf032158a3f5cf0");
}

TEST_F(PicLoaderTest, NamesFromRepliesMustBeServicePicturesOrHttpsAddresses) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The simulator's own upload folder is accepted although other plain http hosts are refused
    // further down.
    const std::string uploads = sim().baseUrl() + "images/uploads/";
    // Below the service's folder only a single plain file name passes: no further slash,
    // backslash, query or empty name. Elsewhere https with a host is needed, and user names,
    // blanks and line breaks are refused. The long row is 21 characters over MAX_ADDRESS, the
    // length of its prefix.
    const Case cases[] = {
        {uploads + "close_133.png", true},
        {uploads + "../secret", false},
        {uploads + "a/b.png", false},
        {uploads + "x.png?y=1", false},
        {uploads + "a\\b.png", false},
        {uploads, false},
        {"https://elsewhere.example/images/uploads/x.png", true},
        {"https://cdn.example:8443/c/creative.jpg?v=2", true},
        {"https://cdn.example/../../etc/passwd", true},  // a request, never a path
        {"https://", false},
        {"https:///x.png", false},
        {"https://user@host.example/x.png", false},
        {"https://host.example/a b.png", false},
        {"https://host.example/a\nb.png", false},
        {"http://elsewhere.example/x.png", false},
        {"https://host.example/" + std::string(PicLoader::MAX_ADDRESS, 'a'), false},
        {"file:///etc/passwd", false},
        {"close_133.png", false},
    };
    // Both functions must give the same verdict. If they differed, a name could be refused for the
    // network and still reach a file, or be fetched with no name to store it under.
    for (const Case& c : cases) {
        EXPECT_EQ(PicLoader::mayFetch(c.name), c.accepted) << c.name;
        EXPECT_EQ(PicLoader::fileNameOf(c.name).has_value(), c.accepted) << c.name;
    }
}

TEST_F(PicLoaderTest, RefusedNameTouchesNeitherNetworkNorWaitingLists) {
    // The argument picks the folder root for the files: false means application storage, true the
    // documents folder, as the transparency test shows.
    PicLoader pics(false);
    auto b = bitmap();
    pics.replaceBmd(b, -1, -1, "file:///etc/passwd");
    pics.replaceBmd(b, -1, -1, "");
    // Downloads start on a tick and not in the request itself, so a few frames must pass before a
    // count of zero means anything.
    frames(3);
    EXPECT_TRUE(pics.downloads().empty());
    EXPECT_EQ(sim().count("images"), 0u);
    EXPECT_FALSE(b->bitmapData());
}

TEST_F(PicLoaderTest, BuiltInPicturesAnswerAtOnceWithoutDiskOrNetwork) {
    PicLoader pics(false);
    for (const char* name : {PicLoader::FRAME_DEFAULT_150, PicLoader::FRAME_DEFAULT_177, PicLoader::CLOSE_DEFAULT_150,
                             PicLoader::CLOSE_DEFAULT_177, PicLoader::ADS_DEFAULT}) {
        auto b = bitmap();
        // Width and height are handled separately: 200 stretches the width while -1 leaves the
        // height as the picture has it.
        pics.replaceBmd(b, 200, -1, name);
        ASSERT_TRUE(b->bitmapData()) << name;
        EXPECT_EQ(b->bitmapData(), pics.inMemory(name)) << "shared, not copied: " << name;
        EXPECT_DOUBLE_EQ(b->width(), 200) << name;
        EXPECT_DOUBLE_EQ(b->height(), b->bitmapData()->height()) << "-1 keeps that side: " << name;
    }
    frames(2);
    EXPECT_TRUE(pics.downloads().empty());
    EXPECT_EQ(sim().count("images"), 0u);
    // Even the folder is absent, which shows that built-in pictures are never written out.
    EXPECT_FALSE(FileRoots::exists(FileRoot::AppStorage, PicLoader::FOLDER));
}

// Downloads are kept one per name and waiting bitmaps in a list under that name. Both bitmaps
// share the same pixels when the picture comes, so each size is a matter of the bitmap's own
// scale.
TEST_F(PicLoaderTest, TwoWaitingBitmapsEachGetThePictureAtTheirOwnSize) {
    PicLoader pics(false);
    auto a = bitmap(), b = bitmap();
    const std::string name = upload("creative_104_133.jpg");
    pics.replaceBmd(a, 300, 200, name);
    pics.replaceBmd(b, 100, -1, name);
    EXPECT_EQ(pics.waitingCount(name), 2u);
    ASSERT_EQ(pics.downloads().size(), 1u) << "one download per name";
    untilDownloadsDone(pics);
    ASSERT_TRUE(a->bitmapData());
    EXPECT_EQ(a->bitmapData(), b->bitmapData());
    EXPECT_DOUBLE_EQ(a->width(), 300);
    EXPECT_DOUBLE_EQ(a->height(), 200);
    EXPECT_DOUBLE_EQ(b->width(), 100);
    EXPECT_DOUBLE_EQ(b->height(), b->bitmapData()->height()) << "-1 keeps the picture's side";
    EXPECT_EQ(sim().count("images"), 1u);
    EXPECT_EQ(pics.waitingCount(name), 0u);
}

// The bitmap stands in two waiting lists at once, since asking for a second name does not withdraw
// the first.
TEST_F(PicLoaderTest, BitmapAskedForTwoNamesEndsWithTheLastArrivalAndTheLatestSize) {
    PicLoader pics(false);
    auto b = bitmap();
    const std::string first = upload("creative_104_100.jpg"), second = upload("creative_104_150.jpg");
    pics.replaceBmd(b, 50, 40, first);
    pics.replaceBmd(b, 80, 60, second);
    EXPECT_EQ(pics.waitingCount(first), 1u);
    EXPECT_EQ(pics.waitingCount(second), 1u);
    untilDownloadsDone(pics);
    ASSERT_TRUE(b->bitmapData());
    // Whichever came last is shown; the size applied once is that of the later request.
    const bool secondShown = b->bitmapData() == pics.inMemory(second);
    EXPECT_TRUE(secondShown || b->bitmapData() == pics.inMemory(first));
    // The scale is set at the first arrival and kept at the second. If the first picture to arrive
    // is 400 wide, scaleX becomes 80 / 400 = 0.2; a later one 300 wide is then shown 60 wide, not
    // 80. That is why the expected values divide by the first arrival's size.
    const auto& firstArrived = secondShown ? pics.inMemory(first) : pics.inMemory(second);
    EXPECT_DOUBLE_EQ(b->scaleX(), 80.0 / firstArrived->width());
    EXPECT_DOUBLE_EQ(b->scaleY(), 60.0 / firstArrived->height());
}

TEST_F(PicLoaderTest, DownloadsAreWrittenAsFilesWhateverTheConsentAndReadInTheNextRun) {
    // Storage consent is refused here to show that it does not govern picture files.
    allowStorage(false);
    const std::string name = upload("creative_104_133.jpg");
    {
        PicLoader pics(false);
        auto b = bitmap();
        pics.replaceBmd(b, -1, -1, name);
        untilDownloadsDone(pics);
        ASSERT_TRUE(b->bitmapData());
    }
    const auto bytes = FileRoots::readBytes(FileRoot::AppStorage, filePath(name));
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 3u);
    // FF D8 are the two bytes that open a JPEG file.
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8) << "an opaque picture is kept as JPEG";

    // Requests made by the first loader are forgotten, so the zero at the end speaks for the
    // second loader alone.
    sim().clearRequests();
    // A separate loader stands for the next start of the game. The bitmap is filled before any
    // frame has run, so the picture can only have come from the file.
    PicLoader nextRun(false);
    auto b = bitmap();
    nextRun.replaceBmd(b, 120, 90, name);
    ASSERT_TRUE(b->bitmapData()) << "the file answers without waiting";
    EXPECT_DOUBLE_EQ(b->width(), 120);
    frames(3);
    EXPECT_EQ(sim().count("images"), 0u);
}

TEST_F(PicLoaderTest, TransparentPicturesKeepTheirTransparencyInTheFile) {
    const std::string name = upload("close_133.png");
    PicLoader pics(true);
    auto b = bitmap();
    pics.replaceBmd(b, -1, -1, name);
    untilDownloadsDone(pics);
    ASSERT_TRUE(b->bitmapData());
    const auto bytes = FileRoots::readBytes(FileRoot::Documents, filePath(name));
    ASSERT_TRUE(bytes) << "written under the documents folder when the owner says it may";
    auto again = PicLoader::decodePicture(bytes->data(), bytes->size());
    ASSERT_TRUE(again);
    // Shifting right by 24 leaves the alpha byte of the 32-bit pixel. Comparing the top left
    // corner before and after storage shows whether it came through the file unchanged.
    EXPECT_EQ(again->getPixel32(0, 0) >> 24, b->bitmapData()->getPixel32(0, 0) >> 24);
}

TEST_F(PicLoaderTest, FileThatIsNotAPictureIsReplacedByADownload) {
    const std::string name = upload("creative_107_100.jpg");
    const std::string junk = "not a picture";
    // The junk sits under the very name the loader will look for, so the request finds a file but
    // can't decode it.
    ASSERT_TRUE(FileRoots::writeText(FileRoot::AppStorage, filePath(name), junk));
    PicLoader pics(false);
    auto b = bitmap();
    pics.replaceBmd(b, -1, -1, name);
    // A file that fails to decode is treated like a missing one: nothing is shown yet and a
    // download is queued.
    EXPECT_FALSE(b->bitmapData());
    EXPECT_EQ(pics.downloads().size(), 1u);
    untilDownloadsDone(pics);
    EXPECT_TRUE(b->bitmapData());
    EXPECT_NE(FileRoots::readText(FileRoot::AppStorage, filePath(name)), junk);
}

TEST_F(PicLoaderTest, FailedDownloadsRetryOnTheFrameScheduleThenGiveUp) {
    sim().setFailure("images", pubsim::Failure{pubsim::FailMode::Status500});
    PicLoader pics(false);
    auto b = bitmap();
    const std::string name = upload("creative_104_133.jpg");
    pics.replaceBmd(b, -1, -1, name);
    ASSERT_EQ(pics.downloads().size(), 1u);
    // Asking only queues the download; the first try is counted on the next tick.
    EXPECT_EQ(pics.downloads()[0].tries, 0);
    // Tries start on the first tick, then 60, 120, 180 and 240 frames after the one before;
    // 300 frames after the fifth the entry is dropped.
    struct Step {
        int frame;  // ticks since the request
        int tries;  // -1: the entry is gone
    };
    // The gap grows by 60 ticks after each try: 1, 1 + 60 = 61, 61 + 120 = 181, 181 + 180 = 361,
    // 361 + 240 = 601, and the drop at 601 + 300 = 901. Most changes are checked on the tick
    // before as well, so a try that comes one tick early fails the test too.
    const Step steps[] = {{1, 1},   {60, 1},  {61, 2},  {180, 2}, {181, 3},
                          {361, 4}, {600, 4}, {601, 5}, {900, 5}, {901, -1}};
    int ticked = 0;
    for (const Step& s : steps) {
        while (ticked < s.frame) {
            // Ticked by hand instead of through frame(), so the table's frame numbers are exactly
            // the number of tick calls.
            pics.tick();
            ++ticked;
            engine::WebClient::instance().pump();
        }
        // Lets the failed reply come in before the entry is looked at.
        settle();
        if (s.tries < 0) {
            EXPECT_TRUE(pics.downloads().empty()) << "frame " << s.frame;
        } else {
            ASSERT_EQ(pics.downloads().size(), 1u) << "frame " << s.frame;
            EXPECT_EQ(pics.downloads()[0].tries, s.tries) << "frame " << s.frame;
        }
    }
    EXPECT_EQ(sim().count("images"), 5u);
    EXPECT_FALSE(b->bitmapData());
    // Giving up drops the download but not the waiting list, so a later download of the same name
    // can still fill this bitmap.
    EXPECT_EQ(pics.waitingCount(name), 1u) << "the bitmap still waits for a later request";

    // A later request starts over with five new tries, and this time the picture comes.
    sim().clearFailures();
    pics.replaceBmd(b, -1, -1, name);
    ASSERT_EQ(pics.downloads().size(), 1u);
    untilDownloadsDone(pics);
    EXPECT_TRUE(b->bitmapData());
}

TEST_F(PicLoaderTest, SecondRequestWhileFetchingStartsNoSecondDownload) {
    // The server keeps the reply back, so the first download is still under way when the second
    // bitmap asks.
    sim().setFailure("images", pubsim::Failure{pubsim::FailMode::Hold});
    PicLoader pics(false);
    auto a = bitmap(), b = bitmap();
    const std::string name = upload("icon_104.png");
    pics.replaceBmd(a, -1, -1, name);
    frame();
    pics.replaceBmd(b, -1, -1, name);
    frame();
    EXPECT_EQ(pics.downloads().size(), 1u);
    // The request travels on its own time, so the test waits for it to arrive before counting;
    // counting at once could read zero.
    EXPECT_TRUE(sim().waitForRequests("images", 1, 2000));
    EXPECT_EQ(sim().count("images"), 1u);
}

TEST_F(PicLoaderTest, NotAPictureFromTheServerIsIgnoredAndRetried) {
    sim().setFailure("images", pubsim::Failure{pubsim::FailMode::NotJson, 0, 0, 1});
    PicLoader pics(false);
    auto b = bitmap();
    pics.replaceBmd(b, -1, -1, upload("icon_107.png"));
    frame();
    settle();
    ASSERT_EQ(pics.downloads().size(), 1u);
    EXPECT_FALSE(pics.downloads()[0].loaded);
    // With the loader number back at 0 the entry is free to start another fetch when its next try
    // is due.
    EXPECT_EQ(pics.downloads()[0].loader, 0u) << "the loader is forgotten";
    untilDownloadsDone(pics, 80);
    EXPECT_TRUE(b->bitmapData());
    // One request for the bad reply and one for the good one, since the simulator's fault is spent
    // after the first.
    EXPECT_EQ(sim().count("images"), 2u);
}

// A creative of a few hundred bytes that announces a giant picture is refused from its
// header: nothing is shown, nothing is written, and the next try brings the real one.
TEST_F(PicLoaderTest, PictureBombFromTheServerIsRefusedUnreadAndRetried) {
    // A JPEG and a PNG name are both tried, as the two formats state their size in different
    // headers.
    for (const char* name : {"creative_104_133.jpg", "frame_133.png"}) {
        sim().clearRequests();
        sim().setFailure("images", pubsim::Failure{pubsim::FailMode::Bomb, 0, 0, 1});
        // Cleared on each pass, so the message found below belongs to this picture and not to the
        // one before.
        logs().clear();
        PicLoader pics(false);
        auto b = bitmap();
        pics.replaceBmd(b, -1, -1, upload(name));
        frame();
        settle();
        ASSERT_EQ(pics.downloads().size(), 1u) << name;
        EXPECT_FALSE(pics.downloads()[0].loaded) << name;
        EXPECT_FALSE(b->bitmapData()) << name;
        EXPECT_TRUE(logs().contains("over the budget")) << name;
        // A refused picture must leave no file, or the next start would find it on disk before
        // trying the network.
        EXPECT_FALSE(FileRoots::readBytes(FileRoot::AppStorage, filePath(upload(name)))) << name;
        untilDownloadsDone(pics, 80);
        ASSERT_TRUE(b->bitmapData()) << name;
        // A picture under 2000 wide shows that the real one arrived on the second try, not the
        // giant.
        EXPECT_LT(b->bitmapData()->width(), 2000) << name;
        EXPECT_EQ(sim().count("images"), 2u) << name;
    }
}

}  // namespace

namespace {

// The built-in pictures for a person to look at, written only when VAY_TBI_SHOTS names a folder.
TEST(BuiltInPictures, WrittenForLooking) {
    const char* dir = std::getenv("VAY_TBI_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set VAY_TBI_SHOTS to a folder to write the pictures";
    PicLoader pics(false);
    for (const char* name : {PicLoader::FRAME_DEFAULT_150, PicLoader::FRAME_DEFAULT_177, PicLoader::CLOSE_DEFAULT_150,
                             PicLoader::CLOSE_DEFAULT_177, PicLoader::ADS_DEFAULT}) {
        // Built-in names are answered from memory without any request having been made for them.
        const auto picture = pics.inMemory(name);
        ASSERT_TRUE(picture);
        // The stride goes along with the width because a row in memory may be longer than its
        // visible pixels.
        const auto png =
            engine::PngCodec::encode(picture->data(), picture->width(), picture->height(), picture->stride());
        EXPECT_TRUE(FileRoots::writeWhole(FileRoot::AppStorage, std::string(name) + ".png", png));
        // The picture is written to application storage first and then copied out. The target
        // folder has to exist, since copy_file makes none and throws; pictures from an earlier run
        // are overwritten.
        std::filesystem::copy_file(*FileRoots::resolve(FileRoot::AppStorage, std::string(name) + ".png"),
                                   std::filesystem::path(dir) / (std::string(name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace

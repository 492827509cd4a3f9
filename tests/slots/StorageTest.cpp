// The storage interface on both backends, the file backend's bytes and its handling of files
// that are short, cut off, huge or not numbers, and the store backend's keys.

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/BitmapData.h"
#include "engine/io/LocalStore.h"
#include "src/storage/StorageManagerAir.h"
#include "src/storage/StorageManagerCookies.h"
#include "src/storage/StorageText.h"
#include "tests/slots/StorageFixture.h"

using engine::Value;
using engine::ValueList;

namespace {

enum class Backend { Air, Cookies };

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Air ? "Files" : "Store";
}

// Runs the same test on files and on the local store; where the two differ, files() picks the
// expected result.
class BothBackends : public StorageFixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        storage = fresh();
    }
    // A backend as the service makes it, with the title the start screen gives.
    std::unique_ptr<IStorageManager> fresh() const {
        std::unique_ptr<IStorageManager> s;
        if (GetParam() == Backend::Air)
            s = std::make_unique<StorageManagerAir>();
        else
            s = std::make_unique<StorageManagerCookies>();
        // Needed before use: without a title the store backend has nowhere to keep values and
        // answers with defaults.
        s->gameTitle("Corvallet3");
        return s;
    }
    // As after a restart: stores are read from disk again.
    void restart() {
        // Dropping the open stores forces the next read to come from disk, so a value that was
        // never flushed is lost here. The new backend object rules out anything kept in the old
        // one.
        engine::LocalStore::dropAllForTests();
        storage = fresh();
    }
    bool files() const { return GetParam() == Backend::Air; }

    std::unique_ptr<IStorageManager> storage;
};

ValueList ints(std::initializer_list<int> values) {
    ValueList out;
    for (int v : values) out.emplace_back(v);
    return out;
}

std::shared_ptr<engine::BitmapData> picture() {
    // Opaque green with one half-transparent red pixel, so a picture that loses its alpha on the
    // way is noticed.
    auto p = std::make_shared<engine::BitmapData>(3, 2, true, 0xFF00FF00);
    p->setPixel32(1, 1, 0x80FF0000);
    return p;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Storage, BothBackends, ::testing::Values(Backend::Air, Backend::Cookies), backendName);

// ---------------------------------------------------------------- whole numbers

TEST_P(BothBackends, WholeNumbersComeBackAfterARestart) {
    // The loop reuses one name, so a later number also replaces the one before. The default 99 is
    // not among them and cannot pass for a loaded value.
    for (int n : {0, 12, -7, INT_MAX, INT_MIN}) {
        storage->saveInt(n, "screenNum.svf");
        restart();
        EXPECT_EQ(storage->loadInt(99, "screenNum.svf"), n);
    }
}

TEST_P(BothBackends, AMissingNumberAnswersTheDefault) { EXPECT_EQ(storage->loadInt(42, "never.svf"), 42); }

TEST_P(BothBackends, SavingANumberAgainReplacesIt) {
    // The longer number goes first: if the file were overwritten without being cut, digits would
    // remain after the 7 and the raw comparison would fail.
    storage->saveInt(123456, "n.svf");
    storage->saveInt(7, "n.svf");
    EXPECT_EQ(storage->loadInt(0, "n.svf"), 7);
    if (files()) {
        EXPECT_EQ(rawFile("n.svf"), prefixed("7"));
    }
}

// ---------------------------------------------------------------- lists

TEST_P(BothBackends, ListsComeBackAsWholeNumbers) {
    // 2.9 is cut to 2 and the text 3 becomes a number. The list loaded into starts with an old
    // entry, to show that loading replaces its content instead of adding to it.
    storage->saveArr(ValueList{Value(1), Value(2.9), Value("3"), Value(-4)}, "list.svf");
    restart();
    ValueList out{Value("old")};
    storage->loadArr(out, "list.svf");
    EXPECT_EQ(out, ints({1, 2, 3, -4}));
}

TEST_P(BothBackends, LoadingAMissingListLeavesTheListAsItWas) {
    ValueList out = ints({5, 6});
    storage->loadArr(out, "never.svf");
    EXPECT_EQ(out, ints({5, 6}));
}

TEST_P(BothBackends, AnEmptyListComesBackAsOneZeroFromAFileAndAsNothingFromTheStore) {
    storage->saveArr({}, "empty.svf");
    ValueList out = ints({5, 6});
    storage->loadArr(out, "empty.svf");
    // The file holds an empty text, which is one empty piece; the store keeps an empty list,
    // which it does not load.
    EXPECT_EQ(out, files() ? ints({0}) : ints({5, 6}));
}

TEST_P(BothBackends, FileExistAnswersForMissingFilesByBackend) {
    // The store backend answers true even for a name that was never saved, so the answer does not
    // tell a caller whether loading will find a value.
    EXPECT_EQ(storage->fileExist("never.svf"), !files());
    storage->saveInt(1, "one.svf");
    EXPECT_TRUE(storage->fileExist("one.svf"));
}

// ---------------------------------------------------------------- pictures

TEST_P(BothBackends, APictureComesBackLaterThroughItsHandler) {
    auto saved = storage->saveBmd(*picture(), "pic.png");
    EXPECT_EQ(saved.has_value(), files());
    std::shared_ptr<engine::BitmapData> loaded;
    // False means that there is something to decode, true that there is nothing to load. The
    // handler runs from the scheduler, so it is called no earlier than runDue.
    EXPECT_FALSE(storage->loadBmd("pic.png", [&](auto p) { loaded = p; }));
    EXPECT_FALSE(loaded) << "decoding completes later";
    engine::Scheduler::instance().runDue();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(loaded->getPixel32(1, 1) >> 24, 0x80u);
}

TEST_P(BothBackends, NoPictureMeansNothingToLoad) {
    bool called = false;
    EXPECT_TRUE(storage->loadBmd("nothing.png", [&](auto) { called = true; }));
    engine::Scheduler::instance().runDue();
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- the file backend

class FileBackend : public StorageFixture {
protected:
    StorageManagerAir air;
};

TEST_F(FileBackend, AListIsItsTextBehindATwoByteBigEndianCount) {
    air.saveArr(ints({1, 2, 3}), "saveFile.svf");
    const std::string raw = rawFile("saveFile.svf");
    ASSERT_EQ(raw.size(), 7u);
    EXPECT_EQ(raw[0], '\x00');
    EXPECT_EQ(raw[1], '\x05');
    EXPECT_EQ(raw.substr(2), "1,2,3");
}

TEST_F(FileBackend, TheCountIsBigEndianAboveOneByte) {
    // 150 digits and 149 commas make up the length, which is 0x012B.
    ValueList many(150, Value(7));  // "7,7,…": 299 bytes
    air.saveArr(many, "long.svf");
    const std::string raw = rawFile("long.svf");
    ASSERT_EQ(raw.size(), 2u + 299u);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x2B);
}

TEST_F(FileBackend, ListElementsHaveTheirTextForms) {
    struct Case {
        ValueList list;
        std::string text;
    };
    // Null, a map, bytes and an empty list leave an empty piece, and an inner list brings its own
    // commas. The fourth case thus turns four elements into five pieces, and the nesting cannot be
    // read back. The count is in bytes, not characters: the last text has 7 characters and 11
    // bytes in UTF-8.
    const Case cases[] = {
        {ValueList{}, ""},
        {ValueList{Value()}, ""},
        {ValueList{Value(), Value(), Value()}, ",,"},
        {ValueList{Value(1), Value(), Value(ValueList{Value(2), Value(3)}), Value("x")}, "1,,2,3,x"},
        {ValueList{Value(1.5), Value(-0.25), Value(true)}, "1.5,-0.25,true"},
        {ValueList{Value(ValueList{}), Value(4)}, ",4"},
        {ValueList{Value::map(), Value(engine::Bytes{1, 2})}, ","},
        {ValueList{Value("Grüße"), Value("雪")}, "Grüße,雪"},
    };
    for (const Case& c : cases) {
        air.saveArr(c.list, "t.svf");
        EXPECT_EQ(rawFile("t.svf"), prefixed(c.text)) << c.text;
    }
}

TEST_F(FileBackend, StoredTextsBecomeWholeNumbersPieceByPiece) {
    struct Case {
        std::string text;
        ValueList numbers;
    };
    // A piece must be a number as a whole, with spaces around it allowed, so 12abc gives 0 and not
    // 12. Infinity and values too large for a double give 0. Larger whole numbers wrap into 32
    // bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case cases[] = {
        {"", ints({0})},
        {"1,,3", ints({1, 0, 3})},
        {",", ints({0, 0})},
        {"a,2", ints({0, 2})},
        {" 4 ,5.9,-2.7", ints({4, 5, -2})},
        {"0x10,1e3,+8", ints({16, 1000, 8})},
        {"Infinity,NaN,1e400,.5,5.", ints({0, 0, 0, 0, 5})},
        {"4294967297,2147483648", ints({1, INT_MIN})},
        {"12abc,--1,1e,0x", ints({0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        writeRaw("in.svf", prefixed(c.text));
        ValueList out{Value("old")};
        air.loadArr(out, "in.svf");
        EXPECT_EQ(out, c.numbers) << '"' << c.text << '"';
    }
}

TEST_F(FileBackend, NumbersReadBackFromTheirText) {
    struct Case {
        std::string raw;
        int expected;
    };
    // The default is for a text that is missing, cut off or empty; a text that is there but holds
    // no number gives 0.
    const Case cases[] = {
        {prefixed("12"), 12},
        {prefixed(""), -1},    // empty text: the default
        {prefixed("abc"), 0},  // no number: 0
        {prefixed("12.9"), 12},
        {prefixed("-12.9"), -12},
        {"", -1},                                       // empty file
        {std::string("\x00", 1), -1},                   // cut inside the count
        {std::string("\x00\x0A", 2) + "123", -1},       // count larger than the file
        {prefixed("7") + std::string(100000, 'z'), 7},  // only the first text counts
    };
    for (const Case& c : cases) {
        writeRaw("n.svf", c.raw);
        EXPECT_EQ(air.loadInt(-1, "n.svf"), c.expected) << c.raw.size() << " bytes";
    }
}

TEST_F(FileBackend, ACutOffListFileLeavesTheListAsItWas) {
    writeRaw("cut.svf", std::string("\x00\x09", 2) + "1,2");
    ValueList out = ints({9});
    air.loadArr(out, "cut.svf");
    EXPECT_EQ(out, ints({9}));
}

TEST_F(FileBackend, EmptyAndMissingFilesDoNotExist) {
    EXPECT_FALSE(air.fileExist("missing.svf"));
    writeRaw("empty.svf", "");
    EXPECT_FALSE(air.fileExist("empty.svf"));
    writeRaw("one.svf", "x");
    EXPECT_TRUE(air.fileExist("one.svf"));
    std::filesystem::create_directories(storagePath("folder.svf"));
    EXPECT_FALSE(air.fileExist("folder.svf"));
}

TEST_F(FileBackend, ATextOverTheCountIsNotStoredAndTheOldFileStays) {
    air.saveArr(ints({1, 2, 3}), "saveFile.svf");
    const std::string before = rawFile("saveFile.svf");
    // 40,000 ones and 39,999 commas pass the 65,535 bytes that a two-byte count can state. Such a
    // save leaves the old content in place and makes no file under a new name. 32,768 ones with
    // 32,767 commas are exactly at the limit.
    ValueList huge(40000, Value(1));  // 79,999 bytes of text
    air.saveArr(huge, "saveFile.svf");
    EXPECT_EQ(rawFile("saveFile.svf"), before);
    air.saveArr(huge, "other.svf");
    EXPECT_FALSE(std::filesystem::exists(storagePath("other.svf")));
    ValueList justFits(32768, Value(1));  // 65,535 bytes
    air.saveArr(justFits, "fits.svf");
    EXPECT_EQ(rawFile("fits.svf").size(), 2u + 65535u);
}

TEST_F(FileBackend, NamesMayHoldASubFolder) {
    air.saveInt(5, "shots/num.svf");
    EXPECT_TRUE(std::filesystem::exists(storagePath("shots/num.svf")));
    EXPECT_EQ(air.loadInt(0, "shots/num.svf"), 5);
}

TEST_F(FileBackend, NamesThatLeaveTheStorageFolderReachNothing) {
    // One name climbs out at once, one is absolute and one goes down before it climbs:
    // a/../../escape.svf ends up beside the storage folder, so looking at the first part of a name
    // is not enough.
    for (const char* name : {"../escape.svf", "/tmp/escape.svf", "a/../../escape.svf"}) {
        air.saveInt(5, name);
        air.saveArr(ints({1}), name);
        EXPECT_FALSE(air.saveBmd(*picture(), name).has_value()) << name;
        EXPECT_EQ(air.loadInt(-1, name), -1) << name;
        EXPECT_FALSE(air.fileExist(name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.svf"));
    EXPECT_FALSE(std::filesystem::exists(engine::FileRoots::rootPath(engine::FileRoot::AppStorage).parent_path() /
                                         "escape.svf"));
}

TEST_F(FileBackend, AFailedSaveIsSilent) {
    std::filesystem::create_directories(storagePath("blocked.svf"));
    air.saveArr(ints({1}), "blocked.svf");
    air.saveInt(1, "blocked.svf");
    EXPECT_FALSE(air.saveBmd(*picture(), "blocked.svf").has_value());
    EXPECT_EQ(air.loadInt(-1, "blocked.svf"), -1);
}

TEST_F(FileBackend, APictureIsThePngBytesAlone) {
    auto path = air.saveBmd(*picture(), "pic.png");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, storagePath("pic.png"));
    // The eight bytes of the PNG signature stand at the very start, so there is no count in front
    // as with texts.
    EXPECT_EQ(rawFile("pic.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(FileBackend, BytesThatAreNoPictureNeverReachTheHandler) {
    writeRaw("bad.png", "not a picture at all");
    bool called = false;
    // False, because there are bytes to decode, even though the decoding comes to nothing; an
    // empty file is treated like a missing one and gives true.
    EXPECT_FALSE(air.loadBmd("bad.png", [&](auto) { called = true; }));
    engine::Scheduler::instance().runDue();
    EXPECT_FALSE(called);
    writeRaw("empty.png", "");
    EXPECT_TRUE(air.loadBmd("empty.png", [&](auto) { called = true; }));
}

TEST_F(FileBackend, PictureListsAreNotKept) {
    air.saveBmdArr(0, "list", {picture()});
    bool called = false;
    air.loadBmdArr(0, "list", [&](auto) { called = true; });
    engine::Scheduler::instance().runDue();
    EXPECT_FALSE(called);
    const auto root = engine::FileRoots::rootPath(engine::FileRoot::AppStorage);
    // The storage folder may not have been made yet, and is_empty would throw on a missing path,
    // so existence is asked first.
    EXPECT_TRUE(!std::filesystem::exists(root) || std::filesystem::is_empty(root));
}

// ---------------------------------------------------------------- the store backend

class StoreBackend : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        store.gameTitle("Corvallet3");
    }
    // Asks for the store anew on each call, so after dropAllForTests it sees what was read back
    // from disk.
    static engine::ValueMap& data() { return engine::LocalStore::getLocal("Corvallet3")->data(); }
    StorageManagerCookies store;
};

TEST_F(StoreBackend, NamesBecomeKeysWithoutTheirFirstDotAndFirstSlash) {
    // Different names can share a key: dir/x.svf and dirx.svf both become dirxsvf, and a later
    // save would replace the earlier one.
    const std::pair<const char*, const char*> cases[] = {
        {"saveFile.svf", "saveFilesvf"},
        {"a.b.c", "ab.c"},
        {"dir/x.svf", "dirxsvf"},
        {"a/b/c", "ab/c"},
        {"plain", "plain"},
        {".hidden", "hidden"},
        {"a.b/c/d", "abc/d"},  // the dot goes first, then the first slash of what is left
    };
    for (auto [name, key] : cases) EXPECT_EQ(StorageManagerCookies::keyOf(name), key) << name;
    EXPECT_EQ(StorageManagerCookies::pictureKeyOf("shot.png", 2), "shotpng2Bhs");
}

TEST_F(StoreBackend, ValuesLiveUnderTheirKeysAndAreFlushed) {
    store.saveArr(ints({1, 2}), "saveFile.svf");
    store.saveInt(4, "screenNum.svf");
    engine::LocalStore::dropAllForTests();
    EXPECT_EQ(data().at("saveFilesvf"), Value(ints({1, 2})));
    EXPECT_EQ(data().at("screenNumsvf"), Value(4));
}

TEST_F(StoreBackend, StoredElementsOfAnyKindBecomeWholeNumbers) {
    // True counts as 1, null and plain text as 0, and the inner list of one is read as 8. A value
    // that is not a list leaves the caller's list as it was.
    data()["mixed"] =
        Value(ValueList{Value("5"), Value(2.7), Value(true), Value(), Value("x"), Value(ValueList{Value(8)})});
    ValueList out;
    store.loadArr(out, "mixed");
    EXPECT_EQ(out, ints({5, 2, 1, 0, 0, 8}));
    data()["notAList"] = Value(3);
    ValueList kept = ints({1});
    store.loadArr(kept, "notAList");
    EXPECT_EQ(kept, ints({1}));
    data()["text"] = Value("17.9");
    EXPECT_EQ(store.loadInt(0, "text"), 17);
}

TEST_F(StoreBackend, WithoutATitleThereIsNoStore) {
    // Saving is dropped and reading gives the default or nothing to load, but fileExist still says
    // true.
    StorageManagerCookies untitled;
    untitled.saveInt(5, "n.svf");
    EXPECT_EQ(untitled.loadInt(-1, "n.svf"), -1);
    EXPECT_TRUE(untitled.loadBmd("p.png", [](auto) {}));
    EXPECT_TRUE(untitled.fileExist("n.svf"));
}

TEST_F(StoreBackend, TheTitleChoosesTheStore) {
    store.saveInt(1, "n");
    // Changing the title switches to another store without clearing the first, so the number is
    // there again once the title is set back.
    store.gameTitle("Other");
    EXPECT_EQ(store.loadInt(-1, "n"), -1);
    store.gameTitle("Corvallet3");
    EXPECT_EQ(store.loadInt(-1, "n"), 1);
}

TEST_F(StoreBackend, PictureListsGoUnderKeyIndexBhs) {
    // The index picks the picture in the list and is also part of its key, so one call stores a
    // single picture. An index beyond the list stores nothing.
    store.saveBmdArr(1, "shot.png", {picture(), picture()});
    EXPECT_TRUE(data().count("shotpng1Bhs"));
    EXPECT_FALSE(data().count("shotpng0Bhs"));
    store.saveBmdArr(5, "shot.png", {picture()});  // no such element
    EXPECT_FALSE(data().count("shotpng5Bhs"));
    std::shared_ptr<engine::BitmapData> loaded;
    store.loadBmdArr(1, "shot.png", [&](auto p) { loaded = p; });
    engine::Scheduler::instance().runDue();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getPixel32(0, 0), 0xFF00FF00u);
}

TEST_F(StoreBackend, AStoredValueThatIsNoPictureNeverReachesTheHandler) {
    data()["picpng"] = Value("text");
    bool called = false;
    EXPECT_FALSE(store.loadBmd("pic.png", [&](auto) { called = true; }));
    engine::Scheduler::instance().runDue();
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- text to whole numbers

TEST(StorageText, NumbersTruncateTowardZeroAndWrapIntoThirtyTwoBits) {
    // Values wrap modulo 2^32 after the cut: 2147483648 becomes INT_MIN, and one below INT_MIN
    // becomes INT_MAX. 1e300 gives 0 because a double of that size is a multiple of 2^32.
    const std::pair<double, int> cases[] = {
        {2.9, 2}, {-2.9, -2}, {4294967296.0 + 5, 5}, {2147483648.0, INT_MIN}, {-2147483649.0, INT_MAX}, {1e300, 0},
    };
    for (auto [number, whole] : cases) EXPECT_EQ(StorageText::toWhole(number), whole) << number;
}

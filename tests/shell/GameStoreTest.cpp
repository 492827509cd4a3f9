// The game store "corvallet" after the root's first frame: defaults where a key is missing,
// everything else as it was, and nothing written to disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/LocalStore.h"
#include "src/shell/main.h"
#include "tests/support/GameHarness.h"

namespace {

using engine::Value;
using engine::ValueList;

// Binary mode keeps the bytes as they are on disk, so two readings compare byte for byte. A file
// that can't be opened gives an empty string, not an error.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives 23 keys: three fixed names, then "ad1" to "ad10" and "add1" to "add10". A flag added to
// the root's defaults must be added here too, or the size check in the first test fails.
std::vector<std::string> flagKeys() {
    std::vector<std::string> keys{"totlock", "machine1", "machine2"};
    for (int i = 1; i <= 10; ++i) {
        keys.push_back("ad" + std::to_string(i));
        keys.push_back("add" + std::to_string(i));
    }
    return keys;
}

const char* const kListKeys[] = {"machine1ColorArray", "machine1PatternArray", "machine2ColorArray",
                                 "machine2PatternArray"};

}  // namespace

TEST(GameStore, FirstRunGetsEveryDefaultWithoutAFlush) {
    GameHarness game;
    game.frames(1);
    auto store = game.root()->_storage;
    ASSERT_TRUE(store);
    EXPECT_EQ(store->name(), "corvallet");
    for (const auto& key : flagKeys()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store->data().count(key));
        EXPECT_EQ(store->data().at(key), Value(0));
    }
    for (const char* key : kListKeys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store->data().count(key));
        EXPECT_EQ(store->data().at(key), Value(ValueList{}));
    }
    // 23 flags and 4 lists make 27 entries. The lookups above find missing keys, while this count
    // finds a key nobody listed.
    EXPECT_EQ(store->data().size(), flagKeys().size() + 4);
    EXPECT_FALSE(std::filesystem::exists(store->filePath()));
    EXPECT_EQ(game.root()->machine1, Value(0));
}

TEST(GameStore, ExistingValuesAndColourListsStay) {
    GameHarness::Options options;
    // Holds the root back, so the store can be filled before the root's first frame looks at it.
    options.addRoot = false;
    GameHarness game(options);
    {
        // The block ends the life of `store` and `d` before the stores are dropped, so nothing
        // below reads through them.
        auto store = engine::LocalStore::getLocal("corvallet");
        auto& d = store->data();
        d["ad1"] = 1;
        d["add3"] = 1;
        // Neither 0 nor 1, so the check below also shows that a stored number is kept as it is and
        // not turned into a plain flag.
        d["totlock"] = 7;
        d["machine1"] = 1;
        d["machine1ColorArray"] = Value::list({3, 16});
        d["machine1PatternArray"] = Value::list({20, 4});
        d["machine2ColorArray"] = nullptr;  // a null list would break the colour machine's appends
        d["someOtherKey"] = "kept";
        ASSERT_TRUE(store->flush());
    }
    engine::LocalStore::dropAllForTests();  // a new start reads the file again
    const auto file = engine::LocalStore::getLocal("corvallet")->filePath();
    const std::string before = fileBytes(file);

    game.addRoot();
    game.frames(1);
    const auto& d = game.root()->_storage->data();
    EXPECT_EQ(d.at("ad1"), Value(1));
    EXPECT_EQ(d.at("add3"), Value(1));
    EXPECT_EQ(d.at("totlock"), Value(7));
    EXPECT_EQ(d.at("machine1"), Value(1));
    EXPECT_EQ(d.at("machine1ColorArray"), Value::list({3, 16}));
    EXPECT_EQ(d.at("machine1PatternArray"), Value::list({20, 4}));
    // A key that is present but null counts as missing and gets the empty list.
    EXPECT_EQ(d.at("machine2ColorArray"), Value(ValueList{}));
    EXPECT_EQ(d.at("someOtherKey"), Value("kept"));
    EXPECT_EQ(d.at("ad2"), Value(0));
    EXPECT_EQ(d.at("add10"), Value(0));
    EXPECT_EQ(d.at("machine2PatternArray"), Value(ValueList{}));
    // The root's live flag starts at 0 whatever the store holds.
    EXPECT_EQ(game.root()->machine1, Value(0));
    // The root has by now added defaults such as "ad2" in memory, so a flush would show as changed
    // bytes.
    EXPECT_EQ(fileBytes(file), before) << "frame 1 must not flush";
}

// A folder (or anything else unreadable) where a store file belongs: the start screen comes
// up as usual on an empty store kept in memory, and the folder is left as it was.
TEST(GameStore, UnreadableStorePathStillReachesTheStartScreen) {
    GameHarness::Options options;
    options.addRoot = false;
    GameHarness game(options);
    const auto path = engine::LocalStore::folder() / engine::LocalStore::fileNameFor("corvallet");
    std::filesystem::create_directories(path);
    std::ofstream(path / "inside.txt") << "mine";

    game.addRoot();
    ASSERT_TRUE(game.toStartScreen());
    EXPECT_TRUE(game.logs().contains("[LocalStore] corvallet: cannot read store file"));
    EXPECT_TRUE(game.root()->_storage->inMemoryOnly());
    EXPECT_EQ(game.root()->_storage->data().at("ad1"), Value(0));
    EXPECT_FALSE(engine::LocalStore::flushAll());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(fileBytes(path / "inside.txt"), "mine");
}

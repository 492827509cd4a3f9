/*
 * Checks named stores that keep a map in memory and write it to a file only when flushed. getLocal
 * hands out one shared object per name, so a restart is imitated by dropping those objects and
 * asking for the name again, which reads the file. The tests change data(), flush one store or all
 * of them, reopen and compare. Others damage the file, block the folder or break off a write, and
 * look at the log as well as the data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/LocalStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
using LocalStoreTest = TempDataFolder;

// A new start of the app: the in-memory objects are gone, only the files remain.
std::shared_ptr<LocalStore> reopen(const std::string& name) {
    // The drop must come first, otherwise getLocal would hand back the object still in memory and
    // the file would not be read. Changes that were not flushed are lost here.
    LocalStore::dropAllForTests();
    return LocalStore::getLocal(name);
}

// Puts bytes on disk without going through a store. Binary mode keeps them as given, and the
// temporary stream closes the file at the end of the statement.
void writeRaw(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}
}  // namespace

TEST_F(LocalStoreTest, SameNameGivesTheSameObject) {
    auto a = LocalStore::getLocal("corvallet");
    auto b = LocalStore::getLocal("corvallet");
    // Compares the pointers, so this is about identity and not about equal content.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, LocalStore::getLocal("localization"));
}

TEST_F(LocalStoreTest, FlushedDataSurvivesARestart) {
    auto s = LocalStore::getLocal("corvallet");
    s->data()["totlock"] = 0;
    s->data()["machine1ColorArray"] = Value::list({3, 7});
    s->data()["undefinedYet"] = Value();
    s->data()["price"] = 0.99;
    s->data()["pic"] = Bytes{0x89, 'P', 'N', 'G'};
    // Indexing the missing "level" creates it as a nested map on the way.
    s->data()["level"]["int_agree"] = 1;
    s->data()["level"]["str_country"] = "DE";
    ASSERT_TRUE(s->flush());
    // A copy, so the comparison below does not depend on the old object.
    const ValueMap before = s->data();

    auto again = reopen("corvallet");
    // s still holds the old object, so its address cannot have been reused and the comparison
    // really shows a new one.
    EXPECT_NE(again, s);
    EXPECT_EQ(again->data(), before);
    // A stored null must come back as a present key. The ASSERT also guards the at() on the next
    // line, which would throw if the key were absent.
    ASSERT_TRUE(again->data().count("undefinedYet"));
    EXPECT_TRUE(again->data().at("undefinedYet").isNull());
    EXPECT_FALSE(again->data().count("absent"));
    // The kinds must survive too: 0.99 stays a double and 0 stays an int.
    EXPECT_TRUE(again->data().at("price").isDouble());
    EXPECT_TRUE(again->data().at("totlock").isInt());
}

TEST_F(LocalStoreTest, UnflushedChangesAreWrittenByFlushAll) {
    // The returned pointers are dropped at once. flushAll can still write both stores because
    // LocalStore keeps them itself.
    LocalStore::getLocal("talEU")->data()["defaultSettingsData"] = "desc";
    LocalStore::getLocal("quorvane/installedList")->data()["list"] = "a,b";
    EXPECT_TRUE(LocalStore::flushAll());
    EXPECT_EQ(reopen("talEU")->data().at("defaultSettingsData"), Value("desc"));
    EXPECT_EQ(reopen("quorvane/installedList")->data().at("list"), Value("a,b"));
}

TEST_F(LocalStoreTest, WithoutAFlushNothingIsKept) {
    LocalStore::getLocal("corvallet")->data()["ad1"] = 1;
    EXPECT_TRUE(reopen("corvallet")->data().empty());
}

TEST_F(LocalStoreTest, BeforeFlushHookPutsLiveStateInTime) {
    int liveCounter = 0;
    auto s = LocalStore::getLocal("talEU");
    // The hook runs during the flush and reads liveCounter through a reference, so the file gets 5
    // and not the 0 it held when the hook was set.
    s->setBeforeFlush([&](LocalStore& store) { store.data()["level"] = liveCounter; });
    liveCounter = 5;
    EXPECT_TRUE(LocalStore::flushAll());
    EXPECT_EQ(reopen("talEU")->data().at("level"), Value(5));
}

TEST_F(LocalStoreTest, ClearEmptiesAndRemovesTheFile) {
    auto s = LocalStore::getLocal("TallyBrook_data");
    s->data()["UDID"] = "abc";
    ASSERT_TRUE(s->flush());
    ASSERT_TRUE(fs::exists(s->filePath()));
    // clear acts on memory and disk together, with no flush needed in between.
    s->clear();
    EXPECT_TRUE(s->data().empty());
    EXPECT_FALSE(fs::exists(s->filePath()));
    EXPECT_TRUE(reopen("TallyBrook_data")->data().empty());
}

TEST_F(LocalStoreTest, CrashBeforeRenameKeepsTheOldContent) {
    auto s = LocalStore::getLocal("corvallet");
    s->data()["ad1"] = 1;
    ASSERT_TRUE(s->flush());

    s->data()["ad1"] = 2;
    // The new content is written to the temporary file but never renamed over the real one, so the
    // file with ad1 = 1 stays whole.
    AtomicFile::simulateCrashBeforeRename(true);
    LogCapture log;
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(log.contains("[LocalStore] corvallet: flush failed"));
    // Switched off again before the later flush, which has to succeed.
    AtomicFile::simulateCrashBeforeRename(false);
    ASSERT_TRUE(fs::exists(AtomicFile::tempPathFor(s->filePath())));  // the stray temp file

    auto after = reopen("corvallet");
    // Reads 1, the last value whose flush was completed, not the 2 that was only in memory.
    EXPECT_EQ(after->data().at("ad1"), Value(1));

    // The next flush goes through despite the stray file.
    after->data()["ad1"] = 3;
    ASSERT_TRUE(after->flush());
    EXPECT_EQ(reopen("corvallet")->data().at("ad1"), Value(3));
}

TEST_F(LocalStoreTest, CorruptOrForeignFilesReadAsEmptyAndLog) {
    // The explicit length 9 keeps a trailing zero byte that a bare literal would lose. "not a map"
    // holds a value of another kind where a store needs a map, and "cut short" announces five map
    // entries and then ends.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"text", "{\"ad1\":1}"},
        {"header only", "VLS\x01"},
        {"future version", std::string("VLS\x02VB\x01\x07\x00", 9)},
        {"not a map", std::string("VLS\x01VB\x01\x03\x02", 9)},
        {"cut short", std::string("VLS\x01VB\x01\x07\x05", 9)},
    };
    for (const auto& [what, content] : cases) {
        // The previous round left its store in memory. Without this drop the file written next
        // would not be read.
        LocalStore::dropAllForTests();
        writeRaw(LocalStore::folder() / LocalStore::fileNameFor("corvallet"), content);
        // A new capture for each case, so a message from an earlier round cannot satisfy the
        // check.
        LogCapture log;
        auto s = LocalStore::getLocal("corvallet");
        EXPECT_TRUE(s->data().empty()) << what;
        EXPECT_TRUE(log.contains("[LocalStore] corvallet: unreadable store file")) << what;
        // A later flush replaces the bad file with good content.
        s->data()["ok"] = true;
        EXPECT_TRUE(s->flush()) << what;
        EXPECT_EQ(reopen("corvallet")->data().at("ok"), Value(true)) << what;
    }
}

// A missing file is the normal first start and logs a different message from an unreadable one.
TEST_F(LocalStoreTest, MissingFileReadsAsEmptyAndLogs) {
    LogCapture log;
    EXPECT_TRUE(LocalStore::getLocal("fresh")->data().empty());
    EXPECT_TRUE(log.contains("[LocalStore] fresh: no saved data"));
}

TEST_F(LocalStoreTest, NamesMapToDistinctSafeFilesInTheFolder) {
    // Names picked to collide if characters were merely replaced or left unescaped. "a/b" and
    // "a_b" clash if a slash becomes an underscore, and "a/b" and "a%2Fb" clash if a slash is
    // percent-encoded while the percent sign itself is not.
    const std::vector<std::string> names = {"a/b",
                                            "a_b",
                                            "a.b",
                                            "..",
                                            ".",
                                            "",
                                            "a%2Fb",
                                            "%",
                                            "a b",
                                            "A/B",
                                            "a\\b",
                                            "/",
                                            "a/b/",
                                            "quorvane/installedList",
                                            "air.com.quorvane.vayrelle_1.0.0",
                                            "元件6_55",
                                            std::string("a\0b", 3)};
    std::set<std::string> files;
    for (const auto& name : names) {
        const std::string file = LocalStore::fileNameFor(name);
        // insert reports false in second when the file name was already in the set.
        EXPECT_TRUE(files.insert(file).second) << "collision for " << name << " -> " << file;
        EXPECT_EQ(file.find('/'), std::string::npos) << file;
        EXPECT_EQ(file.find('\0'), std::string::npos) << file;
        // No leading dot, which rules out "." and ".." as file names. front() needs at least one
        // character, so the empty store name must also map to a non-empty file name.
        EXPECT_NE(file.front(), '.') << file;
        const fs::path path = LocalStore::folder() / file;
        EXPECT_EQ(path.parent_path(), LocalStore::folder()) << file;
    }
    // And every one of them really is a separate store on disk.
    for (size_t i = 0; i < names.size(); ++i) LocalStore::getLocal(names[i])->data()["i"] = static_cast<int>(i);
    ASSERT_TRUE(LocalStore::flushAll());
    // Forces the next loop to read from disk, so two names sharing a file would show up as a wrong
    // index.
    LocalStore::dropAllForTests();
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(LocalStore::getLocal(names[i])->data().at("i"), Value(static_cast<int>(i))) << names[i];
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(LocalStore::folder())) count += entry.is_regular_file();
    // Exactly one regular file per name: none shared, and no temporary file left over.
    EXPECT_EQ(count, names.size());
}

TEST_F(LocalStoreTest, FlushIntoAnUnwritableFolderReportsFailure) {
    // A plain file where the data folder should be: nothing can be created under it
    // (works for root too, unlike permission bits).
    writeRaw(dir / "blocked", "x");
    // The store folder now lies below a plain file. TearDown still cleans up, since it removes dir
    // and not the current root.
    DataFolder::setRoot(dir / "blocked");
    auto s = LocalStore::getLocal("corvallet");
    s->data()["ad1"] = 1;
    LogCapture log;
    EXPECT_FALSE(s->flush());
    // Flushing everything must report the failure of a single store as well.
    EXPECT_FALSE(LocalStore::flushAll());
    EXPECT_TRUE(log.contains("[LocalStore] corvallet: flush failed"));
    // The data stays in memory for the run.
    EXPECT_EQ(s->data().at("ad1"), Value(1));
}

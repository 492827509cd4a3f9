/*
 * Checks that named stores keep their data across restarts and that a failed write or a bad file
 * never costs more than it must. A test fills data(), flushes, then calls reopen, which drops the
 * in-memory stores so that the next getLocal reads the disk again. Files are also written by hand
 * to stand for damage, foreign content or leftovers, and LogCapture shows what was reported. The
 * stores, the data folder and the simulated crash are process-wide, so a test that switches the
 * crash on must switch it off before its next real write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <thread>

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
    // Without the drop, getLocal would hand back the object already in memory and the file would
    // go untested. A shared_ptr the test still holds stays valid but is no longer the store of
    // that name.
    LocalStore::dropAllForTests();
    return LocalStore::getLocal(name);
}

// Replaces what was there and creates missing parent folders. The stream is a temporary, so the
// content is written and the file closed when the statement ends.
void writeRaw(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A file that is missing or cannot be opened reads as an empty string, so compare with the
// expected content instead of testing for success.
std::string readRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks at one folder level only. The folder has to exist, as the iterator throws otherwise, and
// the order of the result is not fixed.
std::vector<fs::path> tempsIn(const fs::path& folder) {
    std::vector<fs::path> temps;
    for (const auto& entry : fs::directory_iterator(folder))
        if (AtomicFile::isTempName(entry.path().filename().string())) temps.push_back(entry.path());
    return temps;
}

// The span only points into text, so the string must outlive it. A literal passed inside a call
// works, because its temporary string lives until that whole call has returned.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace

TEST_F(LocalStoreTest, SameNameGivesTheSameObject) {
    auto a = LocalStore::getLocal("corvallet");
    auto b = LocalStore::getLocal("corvallet");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, LocalStore::getLocal("localization"));
}

TEST_F(LocalStoreTest, FlushedDataSurvivesARestart) {
    auto s = LocalStore::getLocal("corvallet");
    s->data()["totlock"] = 0;
    s->data()["machine1ColorArray"] = Value::list({3, 7});
    // A key with a null value is not the same as an absent key: it must come back present and
    // null, which the checks after the restart tell apart.
    s->data()["undefinedYet"] = Value();
    s->data()["price"] = 0.99;
    s->data()["pic"] = Bytes{0x89, 'P', 'N', 'G'};
    // Indexing into a new entry turns it into a nested map, so this also tests maps within maps.
    s->data()["level"]["int_agree"] = 1;
    s->data()["level"]["str_country"] = "DE";
    ASSERT_TRUE(s->flush());
    // A copy, so the comparison rests on the values as they were at the flush.
    const ValueMap before = s->data();

    auto again = reopen("corvallet");
    // s still holds the old object, so its address cannot be reused and a different pointer proves
    // that a new one was made.
    EXPECT_NE(again, s);
    EXPECT_EQ(again->data(), before);
    ASSERT_TRUE(again->data().count("undefinedYet"));
    EXPECT_TRUE(again->data().at("undefinedYet").isNull());
    EXPECT_FALSE(again->data().count("absent"));
    // The number kinds must survive too: 0.99 stays a double and 0 stays an integer.
    EXPECT_TRUE(again->data().at("price").isDouble());
    EXPECT_TRUE(again->data().at("totlock").isInt());
}

TEST_F(LocalStoreTest, UnflushedChangesAreWrittenByFlushAll) {
    LocalStore::getLocal("talEU")->data()["defaultSettingsData"] = "desc";
    LocalStore::getLocal("quorvane/installedList")->data()["list"] = "a,b";
    EXPECT_TRUE(LocalStore::flushAll());
    EXPECT_EQ(reopen("talEU")->data().at("defaultSettingsData"), Value("desc"));
    EXPECT_EQ(reopen("quorvane/installedList")->data().at("list"), Value("a,b"));
}

TEST_F(LocalStoreTest, WithoutAFlushNothingIsKept) {
    LocalStore::getLocal("corvallet")->data()["ad1"] = 1;
    // reopen drops the store without flushing it, so the value set above is lost.
    EXPECT_TRUE(reopen("corvallet")->data().empty());
}

TEST_F(LocalStoreTest, BeforeFlushHookPutsLiveStateInTime) {
    int liveCounter = 0;
    auto s = LocalStore::getLocal("talEU");
    // The hook reads liveCounter by reference when the flush runs, so the file gets 5 and not the
    // 0 from the time the hook was set.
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
    // clear removes the file at once, with no flush after it; otherwise the old values would
    // return at the next start.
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
    // The write now stops after its temporary file and before the rename, so the store file still
    // holds 1 while memory holds 2.
    AtomicFile::simulateCrashBeforeRename(true);
    LogCapture log;
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(log.contains("[LocalStore] corvallet: flush failed"));
    AtomicFile::simulateCrashBeforeRename(false);
    ASSERT_EQ(tempsIn(LocalStore::folder()).size(), 1u);  // the stray temp file

    auto after = reopen("corvallet");
    // The unflushed 2 went with the dropped object; the old file was never opened for writing, so
    // it still gives 1.
    EXPECT_EQ(after->data().at("ad1"), Value(1));

    // The next flush goes through despite the stray file.
    after->data()["ad1"] = 3;
    ASSERT_TRUE(after->flush());
    EXPECT_EQ(reopen("corvallet")->data().at("ad1"), Value(3));
}

TEST_F(LocalStoreTest, CorruptOrForeignFilesReadAsEmptyAndLog) {
    // The length 9 is given because one of these contents ends in a zero byte, at which a string
    // built from the bare literal would stop.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"text", "{\"ad1\":1}"},
        {"header only", "VLS\x01"},
        {"future version", std::string("VLS\x02VB\x01\x07\x00", 9)},
        {"not a map", std::string("VLS\x01VB\x01\x03\x02", 9)},
        {"cut short", std::string("VLS\x01VB\x01\x07\x05", 9)},
    };
    for (const auto& [what, content] : cases) {
        // Drops the store of the previous case; getLocal would otherwise return it and never look
        // at the new content.
        LocalStore::dropAllForTests();
        writeRaw(LocalStore::folder() / LocalStore::fileNameFor("corvallet"), content);
        // Has to be in place before getLocal, as the message is logged while the file is loaded.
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

TEST_F(LocalStoreTest, MissingFileReadsAsEmptyAndLogs) {
    LogCapture log;
    EXPECT_TRUE(LocalStore::getLocal("fresh")->data().empty());
    EXPECT_TRUE(log.contains("[LocalStore] fresh: no saved data"));
}

TEST_F(LocalStoreTest, NamesMapToDistinctSafeFilesInTheFolder) {
    // Names picked to collide or to leave the folder: "a/b" beside "a%2Fb" catches an escape that
    // leaves "%" itself alone, and "", "." and ".." would be no usable file names as they stand.
    // The last one needs its length of 3, or it would end at the zero byte.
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
        // insert reports false for a file name already in the set, which means two store names
        // share one file.
        EXPECT_TRUE(files.insert(file).second) << "collision for " << name << " -> " << file;
        EXPECT_EQ(file.find('/'), std::string::npos) << file;
        EXPECT_EQ(file.find('\0'), std::string::npos) << file;
        EXPECT_NE(file.front(), '.') << file;
        // The joined path must still have the store folder as its direct parent, so no name may
        // bring in a subfolder or climb out.
        const fs::path path = LocalStore::folder() / file;
        EXPECT_EQ(path.parent_path(), LocalStore::folder()) << file;
    }
    // And every one of them really is a separate store on disk.
    for (size_t i = 0; i < names.size(); ++i) LocalStore::getLocal(names[i])->data()["i"] = static_cast<int>(i);
    ASSERT_TRUE(LocalStore::flushAll());
    LocalStore::dropAllForTests();
    // Each store holds its own index. If two names shared a file, the later index would have
    // overwritten the earlier one and show up here.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(LocalStore::getLocal(names[i])->data().at("i"), Value(static_cast<int>(i))) << names[i];
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(LocalStore::folder())) count += entry.is_regular_file();
    // Exactly one file per name: neither a shared file nor a leftover temporary one.
    EXPECT_EQ(count, names.size());
}

TEST_F(LocalStoreTest, FlushIntoAnUnwritableFolderReportsFailure) {
    // A plain file where the data folder should be: nothing can be created under it
    // (works for root too, unlike permission bits).
    writeRaw(dir / "blocked", "x");
    DataFolder::setRoot(dir / "blocked");
    auto s = LocalStore::getLocal("corvallet");
    s->data()["ad1"] = 1;
    // Placed after getLocal, so it holds the messages of the flushes and not those of the load.
    LogCapture log;
    EXPECT_FALSE(s->flush());
    EXPECT_FALSE(LocalStore::flushAll());
    EXPECT_TRUE(log.contains("[LocalStore] corvallet: flush failed"));
    // The data stays in memory for the run.
    EXPECT_EQ(s->data().at("ad1"), Value(1));
}

// Something at a store's path that cannot be read as a file: the start goes on with an empty
// store in memory, the path is never written, moved or removed, and flushes say they failed.
TEST_F(LocalStoreTest, UnreadablePathRunsInMemoryAndIsLeftAlone) {
    // One kind of obstacle: make puts it at the store's path, and stillThere tells afterwards
    // whether it is untouched.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> stillThere;
    };
    // symlink_status does not follow links, so a link that points to a folder is not taken for a
    // folder.
    const auto isFolder = [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); };
    // The pipe is the harshest case: opening one for reading blocks until a writer comes, so a
    // load that simply opened the path would hang. For the dead link, is_symlink looks at the link
    // itself while exists follows it, so both together mean it is there and still leads nowhere.
    const Case cases[] = {
        {"a folder with a file in it",
         [](const fs::path& p) {
             fs::create_directories(p);
             writeRaw(p / "keep.txt", "mine");
         },
         [&](const fs::path& p) { return isFolder(p) && readRaw(p / "keep.txt") == "mine"; }},
        {"an empty folder", [](const fs::path& p) { fs::create_directories(p); }, isFolder},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone.store", p); },
         [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)) && !fs::exists(p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
    };
    for (const Case& c : cases) {
        LocalStore::dropAllForTests();
        const fs::path path = LocalStore::folder() / LocalStore::fileNameFor("corvallet");
        fs::remove_all(path);
        // Making a link or a pipe does not create the folder above it, so that has to exist first.
        fs::create_directories(LocalStore::folder());
        c.make(path);
        LogCapture log;
        auto s = LocalStore::getLocal("corvallet");
        // This state differs from a damaged file, which is replaced by the next flush: here the
        // path stays off limits for the rest of the run.
        EXPECT_TRUE(s->inMemoryOnly()) << c.what;
        EXPECT_TRUE(s->data().empty()) << c.what;
        EXPECT_TRUE(log.contains("[LocalStore] corvallet: cannot read store file")) << c.what;
        EXPECT_TRUE(log.contains("running on an empty store in memory")) << c.what;

        s->data()["ad1"] = 1;
        log.clear();
        EXPECT_FALSE(s->flush()) << c.what;
        EXPECT_TRUE(log.contains("[LocalStore] corvallet: flush failed")) << c.what;
        // Empties the record of the direct flush, which did log a failure; the check below would
        // otherwise find that message.
        log.clear();
        // The result still says that not everything was saved, though nothing more is logged about
        // it.
        EXPECT_FALSE(LocalStore::flushAll()) << c.what;
        EXPECT_FALSE(log.contains("corvallet")) << c.what << ": reported once, not at every flush";
        // On an ordinary store clear deletes the file, so this shows that it holds back here.
        s->clear();
        EXPECT_TRUE(c.stillThere(path)) << c.what;
        // Asks about the entry itself, so even a dead link moved to the ".corrupt" name would be
        // noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(path) += ".corrupt"))) << c.what;
        EXPECT_TRUE(tempsIn(LocalStore::folder()).empty()) << c.what;
        // The other stores are not affected.
        LocalStore::getLocal("localization")->data()["loc"] = "en";
        EXPECT_TRUE(LocalStore::getLocal("localization")->flush()) << c.what;
        fs::remove_all(path);
    }
}

TEST_F(LocalStoreTest, OversizedFileIsKeptAsideUnread) {
    auto s = LocalStore::getLocal("corvallet");
    // Leaves 64 bytes for the key and the format around the value, so the file stays just within
    // the limit and must load again in full.
    s->data()["pic"] = Bytes(LocalStore::kMaxFileBytes - 64, 7);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(reopen("corvallet")->data().at("pic").asBytes().size(), LocalStore::kMaxFileBytes - 64);
    // Nor is a store written that the next start would refuse: the last file stays.
    {
        auto bigger = LocalStore::getLocal("corvallet");
        // 128 more bytes of payload exceed the 64 that were left, so the flush has to refuse. Had
        // it gone through, the next start would reject the file and lose both values.
        bigger->data()["more"] = Bytes(128, 1);
        LogCapture log;
        EXPECT_FALSE(bigger->flush());
        EXPECT_TRUE(log.contains("flush failed"));
        EXPECT_FALSE(reopen("corvallet")->data().count("more"));
    }

    const fs::path path = s->filePath();
    std::string big = readRaw(path);
    // One byte over the limit, with the valid content still at the front, so the size alone is the
    // reason to refuse it.
    big.resize(LocalStore::kMaxFileBytes + 1, '\0');
    writeRaw(path, big);
    LogCapture log;
    auto again = reopen("corvallet");
    EXPECT_TRUE(again->data().empty());
    // Unlike an unreadable path, the oversized file was moved aside, which frees the path for the
    // flush below.
    EXPECT_FALSE(again->inMemoryOnly());
    EXPECT_TRUE(log.contains("unreadable store file")) << "as for a damaged file";
    EXPECT_TRUE(log.contains("larger than"));
    // The file kept aside has its full size, so nothing was cut off or rewritten.
    EXPECT_EQ(fs::file_size(fs::path(path) += ".corrupt"), LocalStore::kMaxFileBytes + 1);
    again->data()["ok"] = true;
    EXPECT_TRUE(again->flush());
}

// Each write has a temporary file of its own: a write that stopped short of its rename
// (another instance, or a crash) keeps its file, and a second writer does not touch it.
TEST_F(LocalStoreTest, EveryWriteHasItsOwnTemporaryFile) {
    const fs::path target = dir / "files" / "picture.jpg";
    AtomicFile::simulateCrashBeforeRename(true);
    EXPECT_FALSE(AtomicFile::write(target, bytesOf("first")));
    AtomicFile::simulateCrashBeforeRename(false);
    const auto stray = tempsIn(target.parent_path());
    ASSERT_EQ(stray.size(), 1u);
    // The temporary name starts with the target's name and a dot, and lies in the same folder.
    EXPECT_EQ(stray[0].filename().string().rfind("picture.jpg.", 0), 0u) << stray[0];

    ASSERT_TRUE(AtomicFile::write(target, bytesOf("second")));
    EXPECT_EQ(readRaw(target), "second");
    // The same list as before the second write: the stray file is still there and the second
    // writer's own one is gone after its rename.
    EXPECT_EQ(tempsIn(target.parent_path()), stray);
    EXPECT_EQ(readRaw(stray[0]), "first");
}

TEST_F(LocalStoreTest, TwoWritersAtOnceEachWriteWholeFiles) {
    const fs::path target = dir / "shared.store";
    // Different letters and lengths, so a cut or mixed file equals neither string.
    const std::string a(4096, 'a'), b(8192, 'b');
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 200; ++i)
            if (!AtomicFile::write(target, bytesOf(content))) ++failures;
    };
    std::thread one(writer, a), two(writer, b);
    one.join();
    two.join();
    // Every one of the 400 writes must succeed; writers sharing a temporary file could rename it
    // away from each other.
    EXPECT_EQ(failures.load(), 0);
    const std::string last = readRaw(target);
    // Either thread may finish last, so both contents are valid, but only as a whole.
    EXPECT_TRUE(last == a || last == b) << last.size();
    EXPECT_TRUE(tempsIn(dir).empty());
}

TEST_F(LocalStoreTest, StaleTemporaryFilesAreRemovedAtStart) {
    const fs::path folder = LocalStore::folder();
    writeRaw(folder / LocalStore::fileNameFor("corvallet"), "");
    // The second name has no part between ".store" and ".vaytmp" and must be recognised as
    // temporary all the same.
    const fs::path old1 = folder / "corvallet.store.a1B2c3.vaytmp", old2 = folder / "corvallet.store.vaytmp";
    const fs::path fresh = folder / "talEU.store.Z9y8x7.vaytmp", other = folder / "notes.txt";
    for (const auto& p : {old1, old2, fresh, other}) writeRaw(p, "x");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // Two hours makes these three old, while fresh keeps the time of its writing. notes.txt is
    // aged as well, to show that age alone does not get a file removed.
    for (const auto& p : {old1, old2, other}) fs::last_write_time(p, longAgo);

    // Opening a store of any name cleans the whole folder, including leftovers of other stores.
    LocalStore::getLocal("localization");
    EXPECT_FALSE(fs::exists(old1));
    EXPECT_FALSE(fs::exists(old2));
    EXPECT_TRUE(fs::exists(fresh)) << "may still be written by another instance";
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(folder / LocalStore::fileNameFor("corvallet")));
}

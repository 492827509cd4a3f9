/*
 * Checks how the registry of installed games merges its stored lists, adds its own key and writes
 * the result back under different rights and device makers. The fixture points the data folder at
 * a fresh temporary directory and grants both rights. A test then seeds comma-separated lists and
 * builds a registry, whose constructor does the loading and saving, so seeds, rights and device
 * facts have to be set before it. Results are read from the registry, from the files under the
 * roots and from the local store.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/DeviceInfo.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LocalStore.h"
#include "src/storage/AppGroup.h"
#include "src/tallybrook/StorageInstalledGames.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

namespace {

const std::string kFile = "quorvane/installedList/installedGames.str";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs at the same time out of each other's files.
        dir_ =
            std::filesystem::temp_directory_path() / ("vay-tbp-reg-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        engine::DataFolder::setRoot(dir_);
        engine::FileRoots::resetRootPaths();
        engine::LocalStore::dropAllForTests();
        engine::DeviceInfo::setFacts(engine::DeviceFacts{});
        AppGroup::resetForTests();
        rights(true, true);
    }
    void TearDown() override {
        TallyBrookConsent::resetForTests();
        StorageInstalledGames::setExternalFilesDir({});
        engine::LocalStore::dropAllForTests();
        engine::DataFolder::setRoot({});
        std::filesystem::remove_all(dir_);
    }
    // The write right follows the create decision and the read right the select decision. A
    // registry that already exists does not notice a new call until loadStorageRights() runs.
    static void rights(bool write, bool read) {
        TallyBrookConsent::Decisions d;
        d.createPersonalisedAdsSupported = [write] { return write; };
        d.selectPersonalisedAdsSupported = [read] { return read; };
        TallyBrookConsent::install(d);
    }
    // The marker tells a file that cannot be read from one that holds an empty list; storeList()
    // uses the same marker for a missing entry.
    static std::string stored(engine::FileRoot root) {
        return engine::FileRoots::readUTF(root, kFile).value_or("<none>");
    }
    static std::string storeList() {
        auto store = engine::LocalStore::getLocal(StorageInstalledGames::folder());
        auto it = store->data().find("list");
        return it == store->data().end() ? "<none>" : it->second.toText();
    }
    std::filesystem::path dir_;
};

struct LoadCase {
    const char* storedText;
    const char* expected;
};

class RegistryLoad : public RegistryTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RegistryLoad, TakesEntriesFromTheEndSkippingShortAndDuplicates) {
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, kFile, GetParam().storedText));
    StorageInstalledGames registry("own");
    EXPECT_EQ(registry.istalledGames(), GetParam().expected);
}

// In the first text the walk from the end takes xyz and fgh, skips the empty entry and the
// two-letter de, takes abc and then adds own. In the third the last aaa is taken first, so the
// leading one is the duplicate. In the last own is already listed and is not added twice.
INSTANTIATE_TEST_SUITE_P(Texts, RegistryLoad,
                         ::testing::Values(LoadCase{"abc,de,,fgh,xyz", "xyz,fgh,abc,own"},
                                           LoadCase{"key1,key2", "key2,key1,own"},
                                           LoadCase{"aaa,bbb,aaa", "aaa,bbb,own"}, LoadCase{"", "own"},
                                           LoadCase{"own,zzz", "zzz,own"}));

// Loading from the end turns key1,key2 into key2,key1 before key3 is added, so a save reverses the
// stored order of the older keys.
TEST_F(RegistryTest, SavesTheNewOrderEverywhereWithExternalWrite) {
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, kFile, "key1,key2"));
    StorageInstalledGames registry("key3");
    EXPECT_TRUE(registry.externalWrite());
    EXPECT_EQ(stored(engine::FileRoot::AppStorage), "key2,key1,key3");
    EXPECT_EQ(stored(engine::FileRoot::Documents), "key2,key1,key3");
    EXPECT_EQ(stored(engine::FileRoot::Home), "key2,key1,key3");
    EXPECT_EQ(storeList(), "key2,key1,key3");
}

// The sources are merged in the order app storage, home, store. Home is read from its end: aaa is
// known by then and bbb is new, which gives aaa,bbb,ccc,own.
TEST_F(RegistryTest, LaterSourcesAddOnlyNewKeys) {
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, kFile, "aaa"));
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::Home, kFile, "bbb,aaa"));
    engine::LocalStore::getLocal(StorageInstalledGames::folder())->data()["list"] = engine::Value("ccc");
    StorageInstalledGames registry("own");
    EXPECT_EQ(registry.istalledGames(), "aaa,bbb,ccc,own");
}

// The old list cannot be loaded without the read right, so the save holds just the registry's own
// key and aaa,bbb is lost.
TEST_F(RegistryTest, WithoutReadTheFirstSaveReplacesEveryCopy) {
    rights(true, false);
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, kFile, "aaa,bbb"));
    StorageInstalledGames registry("own");
    EXPECT_EQ(stored(engine::FileRoot::AppStorage), "own");
    EXPECT_EQ(storeList(), "own");
}

// Even the registry's own key stays out of the list here, and the support.tss probe file is not
// created.
TEST_F(RegistryTest, WithoutWriteNothingIsWrittenProbedOrAdded) {
    rights(false, true);
    StorageInstalledGames registry("own");
    EXPECT_EQ(registry.istalledGames(), "");
    EXPECT_FALSE(registry.externalWrite());
    EXPECT_FALSE(engine::FileRoots::exists(engine::FileRoot::Documents, "quorvane/installedList/support.tss"));
    EXPECT_EQ(stored(engine::FileRoot::AppStorage), "<none>");
}

TEST_F(RegistryTest, MacOrIosMakersUseOnlyAppStorageAndTheStore) {
    engine::DeviceFacts facts;
    facts.manufacturer = "Apple Mac";
    engine::DeviceInfo::setFacts(facts);
    // The seeded list shows both directions: doc is not merged into the result and the file is not
    // overwritten.
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::Documents, kFile, "doc"));
    StorageInstalledGames registry("own");
    EXPECT_FALSE(registry.externalWrite());
    EXPECT_EQ(registry.istalledGames(), "own");
    EXPECT_EQ(stored(engine::FileRoot::Documents), "doc");
    EXPECT_EQ(stored(engine::FileRoot::AppStorage), "own");
}

// Reloading the rights changes the two flags and nothing else: the list stays empty and the stored
// aaa stays as it was.
TEST_F(RegistryTest, LaterRightsDoNotReloadOrSave) {
    rights(false, false);
    ASSERT_TRUE(engine::FileRoots::writeUTF(engine::FileRoot::AppStorage, kFile, "aaa"));
    StorageInstalledGames registry("own");
    rights(true, true);
    registry.loadStorageRights();
    EXPECT_TRUE(registry.enabledWrite());
    EXPECT_TRUE(registry.enabledRead());
    EXPECT_EQ(registry.istalledGames(), "");
    EXPECT_EQ(stored(engine::FileRoot::AppStorage), "aaa");
}

// Ids and keys are paired by position. The folder of a.b.two exists beside the game's own, so k2
// is added; a.b.three has no folder, so k3 is not, and the path-like fourth id adds nothing
// either.
TEST_F(RegistryTest, ScanAddsSiblingsWhoseFoldersExist) {
    const auto data = dir_ / "x" / "data";
    std::filesystem::create_directories(data / "a.b.one" / "files");
    std::filesystem::create_directories(data / "a.b.two");
    StorageInstalledGames::setExternalFilesDir(
        [data] { return std::optional<std::string>((data / "a.b.one" / "files").string()); });
    StorageInstalledGames registry("k1");
    registry.retrieveInstalledGamesFromExternalFilesDir("k1", "a.b.one,a.b.two,a.b.three,../etc", "k1,k2,k3,k4");
    EXPECT_EQ(registry.istalledGames(), "k1,k2");
    EXPECT_EQ(storeList(), "k1,k2");
}

// The first call has no folder provider; the second gets a path that does not contain the id
// paired with k1. Both leave the list as it was.
TEST_F(RegistryTest, ScanStopsWithoutAFolderOrOwnPair) {
    StorageInstalledGames registry("k1");
    registry.retrieveInstalledGamesFromExternalFilesDir("k1", "a.b.one,a.b.two", "k1,k2");
    StorageInstalledGames::setExternalFilesDir([] { return std::optional<std::string>("/nowhere/files"); });
    registry.retrieveInstalledGamesFromExternalFilesDir("k1", "a.b.one,a.b.two", "k1,k2");
    EXPECT_EQ(registry.istalledGames(), "k1");
}

}  // namespace

/*
 * Exercises the application's focus events and its two ways of ending: exit(), which dispatches
 * EXITING, saves the local stores and calls the quit handler, and shouldQuitOnRequest(), which
 * lets a listener refuse. Application and the stores are process-wide, so the fixture resets them
 * around each test and points the data folder at a temporary directory. Tests drop the loaded
 * stores to prove what reached the disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/device/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vay-app-XXXXXX").string();
        // mkdtemp() replaces the XXXXXX in the buffer itself, so the path is read from pattern
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        DataFolder::setRoot(dir);
        LocalStore::dropAllForTests();
        Application::resetForTests();
        Application::instance().setQuitHandler([this] { ++quits; });
    }
    void TearDown() override {
        Application::resetForTests();
        LocalStore::dropAllForTests();
        DataFolder::setRoot({});
        fs::remove_all(dir);
    }
    fs::path dir;
    int quits = 0;
};
}  // namespace

TEST_F(ApplicationTest, FocusEventsOnlyOnChange) {
    auto& app = Application::instance();
    std::vector<std::string> seen;
    for (const auto& type : {Application::ACTIVATE, Application::DEACTIVATE})
        app.addEventListener(type, [&](Event& e) { seen.push_back(e.type()); });
    EXPECT_FALSE(app.isActive());
    app.activate();
    // A repeated activate() or deactivate() changes nothing and sends no event, so five calls give
    // three entries.
    app.activate();
    EXPECT_TRUE(app.isActive());
    app.deactivate();
    app.deactivate();
    EXPECT_FALSE(app.isActive());
    app.activate();
    EXPECT_EQ(seen, (std::vector<std::string>{"activate", "deactivate", "activate"}));
}

TEST_F(ApplicationTest, ExitDispatchesByPriorityThenFlushesThenQuits) {
    auto& app = Application::instance();
    std::vector<std::string> order;
    app.addEventListener(Application::EXITING, [&](Event&) { order.push_back("game"); });
    app.addEventListener(
        Application::EXITING,
        [&](Event&) {
            order.push_back("tallybrook");
            // A listener may still write into a store; exit persists it.
            LocalStore::getLocal("TallyBrook_data")->data()["UDID"] = "id";
        },
        100);
    app.setQuitHandler([&] {
        order.push_back("quit");
        ++quits;
    });
    app.exit();
    EXPECT_EQ(order, (std::vector<std::string>{"tallybrook", "game", "quit"}));
    EXPECT_TRUE(app.exitRequested());
    // Forgetting the loaded stores forces the next getLocal() to read from disk, so the id is
    // found only if exit() saved it after the listeners ran.
    LocalStore::dropAllForTests();
    EXPECT_EQ(LocalStore::getLocal("TallyBrook_data")->data().at("UDID"), Value("id"));
}

TEST_F(ApplicationTest, ExitFromAnExitingListenerDoesNotRecurse) {
    auto& app = Application::instance();
    int exiting = 0;
    // The nested exit() returns without dispatching again, and so does the second call from
    // outside; the quit handler still runs once.
    app.addEventListener(Application::EXITING, [&](Event&) {
        ++exiting;
        Application::instance().exit();
    });
    app.exit();
    app.exit();
    EXPECT_EQ(exiting, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationTest, HostQuitRequestCanBePrevented) {
    auto& app = Application::instance();
    LocalStore::getLocal("corvallet")->data()["ad1"] = 1;
    bool veto = true;
    app.addEventListener(Application::EXITING, [&](Event& e) {
        if (veto) e.preventDefault();
    });
    EXPECT_FALSE(app.shouldQuitOnRequest());
    // A refused request saves nothing, so the value written above is gone once the loaded stores
    // are dropped.
    LocalStore::dropAllForTests();
    EXPECT_TRUE(LocalStore::getLocal("corvallet")->data().empty());

    LocalStore::getLocal("corvallet")->data()["ad1"] = 1;
    veto = false;
    EXPECT_TRUE(app.shouldQuitOnRequest());
    LocalStore::dropAllForTests();
    EXPECT_EQ(LocalStore::getLocal("corvallet")->data().at("ad1"), Value(1));
    EXPECT_EQ(quits, 0);  // the host quits by itself on this path
}

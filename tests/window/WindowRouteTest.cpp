// The shipped game in the real window, on a private X server, played through the whole
// toenail chain (the polish shelf's page turn a frame at a time), the foot spa and the pause
// and exit panels. After every step the game compares what its window presents with a
// fresh render of the stage (--window-vs-frame); every step must be within the limit.
// And the start: the window shows the preloader before the game and its services load.
// Skipped where Xvfb is not installed.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

// The route's commands that let frames run: each is one compared step.
int stepsIn(const fs::path& script) {
    std::ifstream in(script);
    std::string line;
    int steps = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        if (verb != "screenshot" && verb != "dump" && verb != "quit") ++steps;
    }
    return steps;
}

// Runs the game with `args` and `env` added to this process's environment; its exit code,
// or -1 when it could not start or ran past `limit`.
int runGame(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& output,
            std::chrono::seconds limit) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    for (const std::string& e : env) envText.push_back(e);
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(VAY_GAME_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VAY_GAME_BINARY, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder for one test's run, with an empty data folder in it.
fs::path freshWork(const std::string& name) {
    const fs::path work = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    return work;
}

// The window on `display`, no sound device, its data in `work`, and the publisher's servers
// never reached from a test run.
std::vector<std::string> gameEnv(const std::string& display, const fs::path& work) {
    return {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "VAYRELLE_DATA_DIR=" + (work / "data").string(),
            "http_proxy=http://127.0.0.1:9", "https_proxy=http://127.0.0.1:9"};
}

}  // namespace

TEST(WindowRoute, TheWindowShowsWhatTheGameDrawsThroughTheToenailChainAndTheSpa) {
    engine::test::Xvfb x;
    if (!x.ready()) GTEST_SKIP() << "Xvfb not available";
    const fs::path work = freshWork("vay-window-route");
    const fs::path report = work / "compare" / "report.txt";

    const int code = runGame({"--script", VAY_WINDOW_ROUTE, "--window-vs-frame", (work / "compare").string()},
                             gameEnv(x.display(), work), work / "game.log", std::chrono::seconds(240));

    std::ifstream in(report);
    std::string line, failures;
    int steps = 0;
    while (std::getline(in, line)) {
        ++steps;
        if (line.rfind("ok ", 0) != 0 && failures.size() < 2000) failures += line + "\n";
    }
    EXPECT_EQ(code, 0) << "see " << (work / "game.log");
    EXPECT_EQ(steps, stepsIn(VAY_WINDOW_ROUTE)) << "the route did not play to its end; see " << (work / "game.log");
    EXPECT_TRUE(failures.empty()) << "steps where the window differs from the frame (images in " << report.parent_path()
                                  << "):\n"
                                  << failures;
    if (!HasFailure()) fs::remove_all(work);
}

TEST(WindowStart, ThePreloaderIsOnScreenBeforeTheGameAndItsServicesLoad) {
    engine::test::Xvfb x;
    if (!x.ready()) GTEST_SKIP() << "Xvfb not available";
    const fs::path work = freshWork("vay-window-start");
    std::ofstream(work / "quit.txt") << "wait 5f\nquit\n";
    std::vector<std::string> env = gameEnv(x.display(), work);
    env.push_back("VAYRELLE_MARK_FIRST_FRAME=1");
    const int code =
        runGame({"--script", (work / "quit.txt").string()}, env, work / "game.log", std::chrono::seconds(60));
    EXPECT_EQ(code, 0);
    std::ifstream in(work / "game.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto shown = log.find("first frame presented");
    ASSERT_NE(shown, std::string::npos) << log;
    // The game's start-up and the desktop services each log as they come up.
    for (const char* later : {"BootUp class", "[network]", "[Localization"}) {
        const auto at = log.find(later);
        if (at != std::string::npos) {
            EXPECT_LT(shown, at) << later << " came before the first frame:\n" << log;
        }
    }
    EXPECT_NE(log.find("BootUp class"), std::string::npos) << log;
    if (!HasFailure()) fs::remove_all(work);
}

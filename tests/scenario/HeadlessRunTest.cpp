// The game binary's headless runs, started as a process the way the team, CI and anyone
// reproducing a report start them: hermetic by default (no connection, whatever the proxy
// does), paced to the wall clock on request without changing a frame, saving and printing into
// real files, and ended by the exit panel's Yes.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "PublisherSim.h"
#include "engine/media/JpegCodec.h"

// These tests start the game binary as a child process and judge it by its exit code, its printed
// output and the files it leaves behind. A Game owns a temporary folder holding the data, home,
// script and log of its runs, and its run() blocks until the child ends. The scripts are built as
// text, written into that folder and passed with --script. Because the folder goes away with its
// Game, whatever a test compares later has to be read into memory first. Where network access
// matters, a loopback Proxy or the simulator counts what reached it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, not as an error, so callers check
// for emptiness to notice a missing file. Binary mode keeps the bytes exact for the comparisons.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vay-run-XXXXXX").string();
        // mkdtemp replaces the X's inside the string it is given, so path_ takes the pattern only
        // after a successful call and stays empty on failure.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // An empty path_ means no folder was made, so nothing is removed. The error_code overload
        // reports a failed removal without throwing out of the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct RunResult {
    // Stays -1 when the process could not be started or was ended by a signal, so a crash can
    // never pass for exit code 0.
    int code = -1;
    std::string output;  // stdout and stderr
    // Measured from just before the spawn until the child is reaped, so process start-up is
    // included. That makes it fit for lower bounds, not for exact times.
    double wallMs = 0;
};

// A fresh start of the binary: its own data folder and home, no display, an English locale,
// and no proxy settings but the ones given.
class Game {
public:
    // The folders and locale are assigned after the caller's map has been taken over, so they win
    // over entries of the same name. HOME and XDG_CONFIG_HOME both point into the temporary
    // folder, which keeps the developer's own settings out of the run.
    explicit Game(std::map<std::string, std::string> env = {}) : env_(std::move(env)) {
        env_["VAYRELLE_DATA_DIR"] = (dir_.path() / "data").string();
        env_["HOME"] = (dir_.path() / "home").string();
        env_["XDG_CONFIG_HOME"] = (dir_.path() / "home" / ".config").string();
        env_["LANG"] = "en_GB.UTF-8";
        fs::create_directories(dir_.path() / "home");
    }

    const fs::path& dir() const { return dir_.path(); }
    fs::path data() const { return dir_.path() / "data"; }
    fs::path home() const { return dir_.path() / "home"; }

    fs::path writeScript(const std::string& text) const {
        const fs::path file = dir_.path() / "script.txt";
        // The stream is a temporary that is flushed and closed at the semicolon, so the text is on
        // disk before the path is returned. There is one script file per Game; a second call
        // overwrites the first.
        std::ofstream(file) << text;
        return file;
    }

    RunResult run(std::vector<std::string> args) const {
        // Variables the child must not inherit from the machine running the tests. A Game can
        // still set one of these on purpose, because the entries of env_ are added after this
        // filter.
        static const char* const kDropped[] = {"DISPLAY",    "WAYLAND_DISPLAY", "LC_ALL",     "LC_MESSAGES",
                                               "http_proxy", "https_proxy",     "HTTP_PROXY", "HTTPS_PROXY",
                                               "all_proxy",  "ALL_PROXY",       "no_proxy",   "NO_PROXY"};
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            // Inherited names that env_ also sets are left out, so the child sees one value for
            // each. With LANG=de_DE outside, name is "LANG", the entry is skipped and only the
            // en_GB one is passed on.
            bool drop = env_.count(name) > 0;
            for (const char* d : kDropped) drop = drop || name == d;
            if (!drop) envText.push_back(entry);
        }
        for (const auto& [name, value] : env_) envText.push_back(name + "=" + value);
        // envp holds raw pointers into the strings of envText, so it is filled only once that
        // vector is complete; a later push_back could move the strings and leave the pointers
        // dangling.
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        // The binary's path becomes argv[0] and also the path to spawn. It has to go in before the
        // pointers below are taken, since inserting shifts the strings.
        args.insert(args.begin(), VAY_GAME_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        const fs::path log = dir_.path() / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Runs after descriptor 1 was opened on the log, so stderr shares its file offset and the
        // two streams follow each other instead of overwriting. In the other order stderr would go
        // to the test's own stdout.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        RunResult result;
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error code directly. The result then still has code -1 and no
        // output, so a check for 0 or 64 fails.
        if (err != 0) return result;
        int status = 0;
        // A signal can interrupt the wait while the child still runs, so EINTR means trying again;
        // the status counts only once the child is reaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(log);
        return result;
    }

private:
    TempDir dir_;
    std::map<std::string, std::string> env_;
};

// A proxy on the loopback interface that either refuses every connection (bound, never
// listening) or takes every connection and never answers. Counts what it took.
class Proxy {
public:
    enum class Kind { Refuses, NeverAnswers };

    explicit Proxy(Kind kind) {
        // Close-on-exec keeps the spawned game from inheriting the socket.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname then reports. If the socket
        // or the bind fails, port_ stays 0 and ready() is false.
        addr.sin_port = 0;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (kind == Kind::NeverAnswers && listen(fd_, 64) == 0) {
            // Started from the constructor's body, when the members declared after thread_ are
            // already initialised, so hold() can use stop_, accepted_ and taken_ at once.
            thread_ = std::thread([this] { hold(); });
        }
    }
    ~Proxy() {
        stop_ = true;
        // The join comes before the closes: the worker fills taken_ without a lock and polls fd_,
        // so both may be touched here only after it has ended.
        if (thread_.joinable()) thread_.join();
        for (int c : taken_) close(c);
        if (fd_ >= 0) close(fd_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool ready() const { return port_ != 0; }
    int connections() const { return accepted_; }

    std::map<std::string, std::string> env() const {
        std::map<std::string, std::string> env;
        // Every proxy variable given names the same address. no_proxy is not among them and run()
        // drops an inherited one, so no exemption steers requests around this proxy.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            env[name] = url();
        return env;
    }

private:
    void hold() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit lets the loop look at stop_ regularly, so the destructor waits only
            // briefly. A timeout and an error both lead back to that check.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            // Keeping the descriptor open is what makes the proxy silent: a closed connection
            // would tell the client to give up, while this one leaves it waiting.
            taken_.push_back(c);
            ++accepted_;
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> taken_;
};

// Past the preloader, the first start's consent request and the cross-promotion client's
// start, with looks at the screen along the way.
std::string lookAroundScript(const fs::path& out) {
    // The looks come after 3 s, 10 s and 13 s of script time, the last one 3 s after Play. Each
    // consists of a screenshot and a dump of the same moment, under the names looks() reads back.
    const std::string o = out.string();
    return "wait 3s\nscreenshot " + o + "/a.png\ndump " + o +
           "/a.json\n"
           "wait 7s\nscreenshot " +
           o + "/b.png\ndump " + o +
           "/b.json\n"
           "click play_btn\nwait 3s\nscreenshot " +
           o + "/c.png\ndump " + o + "/c.json\n";
}

std::vector<std::string> looks(const fs::path& out) {
    std::vector<std::string> files;
    for (const char* name : {"a.png", "a.json", "b.png", "b.json", "c.png", "c.json"}) {
        files.push_back(readFile(out / name));
    }
    return files;
}

}  // namespace

TEST(HeadlessRun, RefusingAndSilentProxiesGiveByteIdenticalDumpsAndScreenshots) {
    Proxy refuses(Proxy::Kind::Refuses), silent(Proxy::Kind::NeverAnswers);
    ASSERT_TRUE(refuses.ready() && silent.ready());

    std::vector<std::vector<std::string>> seen;
    for (const Proxy* proxy : {&refuses, &silent}) {
        // A new Game per proxy gives both runs the same first start; the proxy address is the
        // intended difference.
        Game game(proxy->env());
        const fs::path out = game.dir() / "looks";
        fs::create_directories(out);
        const RunResult run = game.run({"--headless", "--script", game.writeScript(lookAroundScript(out)).string()});
        ASSERT_EQ(run.code, 0) << run.output;
        // Read here because this Game's folder is deleted at the end of the iteration.
        seen.push_back(looks(out));
        for (const auto& file : seen.back()) ASSERT_FALSE(file.empty());
    }
    // Compared with EXPECT_TRUE because EXPECT_EQ would print whole pictures on a difference.
    EXPECT_TRUE(seen[0] == seen[1]) << "the two runs differ";
    EXPECT_EQ(silent.connections(), 0) << "a headless run opened a connection";
}

TEST(HeadlessRun, PacingToTheWallClockTakesTheScriptsTimeAndChangesNoFrame) {
    std::vector<std::vector<std::string>> seen;
    for (bool realtime : {false, true}) {
        Game game;
        const fs::path out = game.dir() / "looks";
        fs::create_directories(out);
        const std::string o = out.string();
        const auto script = game.writeScript("wait 1500ms\nscreenshot " + o + "/a.png\ndump " + o + "/a.json\n");
        std::vector<std::string> args{"--headless", "--script", script.string()};
        if (realtime) args.push_back("--realtime");
        const RunResult run = game.run(args);
        ASSERT_EQ(run.code, 0) << run.output;
        // Only the paced run has a lower bound on its duration. The script waits 1500 ms, and
        // start-up can only add to that.
        if (realtime) {
            EXPECT_GE(run.wallMs, 1500.0);
        }
        seen.push_back({readFile(out / "a.png"), readFile(out / "a.json")});
        ASSERT_FALSE(seen.back()[0].empty());
    }
    EXPECT_TRUE(seen[0] == seen[1]) << "pacing changed what the run shows";
}

namespace {

// From the start screen through nail care, polish and stickers to the result screen, where
// Save is pressed twice and Print once.
std::string saveAndPrintScript() {
    const std::string nail = "gameLayer.#0.handBox.#0.zjBox.zjCon.mczj";
    std::string s =
        "wait 8s\nclick play_btn\nwait 2s\nclick game1_mc\nwait 2s\nclick transMc.ba1\nwait 3s\n"
        "click gameLayer.#0.btzj4\nwait 600ms\nclick gameLayer.#0.tool\n";
    for (int i = 0; i < 10; ++i) {
        // The tool is moved onto each nail 16 times, 160 moves over the ten nails, with the
        // pointer taken to 640, 560 after each. The polish below gets a single move per nail.
        for (int k = 0; k < 16; ++k) s += "move " + nail + std::to_string(i) + "\n";
        s += "move 640 560\n";
    }
    s += "click gameLayer.#0.nextBt\nwait 600ms\nclick gameLayer.#0.colorBox.btid6\n";
    for (int i = 0; i < 10; ++i) s += "move " + nail + std::to_string(i) + "\n";
    s += "move 640 560\nclick gameLayer.#0.btnextGame\nwait 600ms\nclick gameLayer.#0.btNext\nwait 2s\n";
    // Save, a 200 ms wait, Save again and Print at once: the tests therefore expect two pictures
    // and one PDF from a run.
    s += "click gameLayer.#0.saveBt\nwait 200ms\nclick gameLayer.#0.saveBt\nclick gameLayer.#0.printBt\nwait 200ms\n";
    return s;
}

// The fatal checks leave only this helper, so a broken picture is reported and the calling test
// goes on to its other files.
void expectPicture(const fs::path& file) {
    const std::string bytes = readFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    const auto image = engine::JpegCodec::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 768);
}

}  // namespace

TEST(HeadlessRun, SaveAndPrintOnTheResultScreenWriteIntoTheOutputFolderNeverReplacingAFile) {
    Game game;
    const fs::path out = game.dir() / "out";
    fs::create_directories(out);
    // Takes the first name, so the two saves must move on to "(2)" and "(3)". The recognisable
    // text shows afterwards that this file was left alone.
    std::ofstream(out / "Vayrelle.jpg") << "a picture saved before";
    const RunResult run =
        game.run({"--headless", "--output", out.string(), "--script", game.writeScript(saveAndPrintScript()).string()});
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(readFile(out / "Vayrelle.jpg"), "a picture saved before");
    expectPicture(out / "Vayrelle (2).jpg");
    expectPicture(out / "Vayrelle (3).jpg");
    // substr(0, 5) of an empty string is just empty, so a missing PDF fails the comparison instead
    // of throwing.
    EXPECT_EQ(readFile(out / "Vayrelle.pdf").substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(game.home() / "Pictures")) << "nothing went into the user's folders";
}

TEST(HeadlessRun, WithoutAnOutputFolderTheUsersPicturesAndDocumentsAreUsed) {
    // The home folder starts empty, so Pictures and Documents have to come from the run itself,
    // and the first save gets the plain name.
    Game game;
    const RunResult run = game.run({"--headless", "--script", game.writeScript(saveAndPrintScript()).string()});
    ASSERT_EQ(run.code, 0) << run.output;
    expectPicture(game.home() / "Pictures" / "Vayrelle.jpg");
    expectPicture(game.home() / "Pictures" / "Vayrelle (2).jpg");
    EXPECT_EQ(readFile(game.home() / "Documents" / "Vayrelle.pdf").substr(0, 5), "%PDF-");
}

TEST(HeadlessRun, TheExitPanelsYesEndsTheRunWithZeroAfterTheStoresAreWritten) {
    Game game;
    const fs::path after = game.dir() / "after.png";
    // Lines after the exit never run: the missing object would end the run with an error.
    const auto script = game.writeScript(
        "wait 8s\nkey back\nwait 500ms\nclick stage.leaveui.leave_ui.leaveui_yes\n"
        "click no.such.object\nscreenshot " +
        after.string() + "\n");
    const RunResult run = game.run({"--headless", "--script", script.string()});
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_FALSE(fs::exists(after));
    // is_empty throws when the folder does not exist, which fails the test just as an empty folder
    // does.
    EXPECT_FALSE(fs::is_empty(game.data() / "stores"));
}

TEST(HeadlessRun, WithNetworkAndRealtimeTheConsentRequestAndAuthenticationReachTheSimulator) {
    pubsim::PublisherSim sim;
    ASSERT_TRUE(sim.start(0));
    Game game;
    // A first start: the age keypad (8, OK), then the children's screen (Play), after which the
    // cross-promotion client authenticates.
    const auto script =
        game.writeScript("wait 1500ms\nclick 473 501\nclick 640 672\nwait 800ms\nclick 640 610\nwait 800ms\nquit\n");
    const RunResult run =
        game.run({"--headless", "--network", "--realtime", "--servers", sim.baseUrl(), "--script", script.string()});
    ASSERT_EQ(run.code, 0) << run.output;
    // The script's waits add up to 1500 + 800 + 800 = 3100 ms.
    EXPECT_GE(run.wallMs, 3100.0) << "the script's waits took their time";
    EXPECT_GE(sim.count("consent"), 1u) << run.output;
    EXPECT_GE(sim.count("getAuth/index"), 1u) << run.output;
    sim.stop();
}

namespace {

struct BadArguments {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::vector<std::string> args;
};

class HeadlessRunArguments : public ::testing::TestWithParam<BadArguments> {};

}  // namespace

TEST_P(HeadlessRunArguments, AreRefusedBeforeAnythingStarts) {
    Game game;
    const RunResult run = game.run(GetParam().args);
    // 64 differs from the -1 that run() gives for a failed start or a crash, so neither can be
    // taken for a refusal.
    EXPECT_EQ(run.code, 64) << run.output;
}

// The headless rows pass /dev/null as a script that can be read and is empty, which leaves the
// other argument as the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessRunArguments,
    ::testing::Values(
        // The window always uses the network and the wall clock, and has its own save dialog.
        BadArguments{"NetworkInTheWindow", {"--network"}}, BadArguments{"RealtimeInTheWindow", {"--realtime"}},
        BadArguments{"OutputInTheWindow", {"--output", "/tmp"}},
        BadArguments{"PlainHttpServersOffLoopback",
                     {"--headless", "--script", "/dev/null", "--servers", "http://example.org/"}},
        BadArguments{"ServersWithAUserName",
                     {"--headless", "--script", "/dev/null", "--servers", "https://u@example.org/"}},
        BadArguments{"OutputWithoutAFolder", {"--headless", "--script", "/dev/null", "--output"}}),
    [](const ::testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.name); });

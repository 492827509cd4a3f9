// Start-up: from starting the game's process to its window presenting the first frame, on a
// private X server. The first run meets cold file caches; the figure is the median of the rest.
//
//   bench_startup [RUNS]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts `file` with stderr discarded and stdout sent to `outFd`, or discarded too when that is
// negative. Returns 0 when the spawn fails, which callers test as "no process". `args` includes
// the program's own name as its first element.
pid_t spawnQuiet(const char* file, std::vector<std::string> args, const std::vector<std::string>& env, int outFd) {
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn wants pointers to mutable strings, hence a copy, which must live until the call
    // returns.
    std::vector<std::string> envCopy = env;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, file, &fa, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Checks every 20 ms for the child's exit, so 3000 allows 150 checks, then kills it and waits so
// that no zombie remains. A wait of 0 kills at once.
void reap(pid_t pid, int waitMs) {
    for (int i = 0; i < waitMs / 20; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(20 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // At least two runs are needed, one cold and one warm; an argument that is not a number reads
    // as 0 and becomes 2.
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    // The process id picks a display from 500 to 799: id 1234 gives ":534" and the socket name
    // X534.
    const std::string display = ":" + std::to_string(500 + getpid() % 300);
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    if (fs::exists(socket)) {
        std::fprintf(stderr, "display %s is taken\n", display.c_str());
        return 1;
    }
    std::vector<std::string> baseEnv;
    for (char** e = environ; *e; ++e) baseEnv.emplace_back(*e);
    pid_t xvfb = spawnQuiet("/usr/bin/Xvfb", {"Xvfb", display, "-screen", "0", "1280x768x24", "-nolisten", "tcp"},
                            baseEnv, -1);
    // Waits up to 5 seconds (200 × 25 ms) for the server's socket to appear, since a game started
    // earlier could not connect.
    for (int i = 0; i < 200 && xvfb && !fs::exists(socket); ++i) usleep(25 * 1000);
    if (!xvfb || !fs::exists(socket)) {
        std::fprintf(stderr, "no private X server\n");
        if (xvfb) reap(xvfb, 0);
        return 1;
    }

    const fs::path work = fs::temp_directory_path() / ("vay-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path script = work / "quit.txt";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before a game reads it.
    std::ofstream(script) << "wait 5f\nquit\n";

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // A fresh directory per run keeps one run's saved data from affecting the next.
        const fs::path data = work / ("data" + std::to_string(run));
        fs::create_directories(data);
        std::vector<std::string> env = baseEnv;
        env.push_back("DISPLAY=" + display);
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("VAYRELLE_MARK_FIRST_FRAME=1");
        env.push_back("XDG_DATA_HOME=" + data.string());
        env.push_back("XDG_CONFIG_HOME=" + data.string());
        int fds[2];
        if (pipe(fds) != 0) break;
        const double t0 = nowMs();
        pid_t game = spawnQuiet(VAY_GAME_BINARY, {"vayrelle", "--script", script.string()}, env, fds[1]);
        // The parent's copy of the write end must be closed, or read would not report end of file
        // when the game exits early.
        close(fds[1]);
        std::string seen;
        double t1 = -1;
        while (game && t1 < 0) {
            pollfd p{fds[0], POLLIN, 0};
            // The 5 seconds limit each silence, not the whole run.
            if (poll(&p, 1, 5000) <= 0) break;
            char buf[256];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            // Output is gathered because the marker may be split between two reads.
            seen.append(buf, std::size_t(n));
            if (seen.find("first frame presented") != std::string::npos) t1 = nowMs();
        }
        close(fds[0]);
        if (game) reap(game, 3000);
        if (t1 < 0) {
            std::fprintf(stderr, "run %d: no first frame\n", run);
            continue;
        }
        times.push_back(t1 - t0);
    }
    kill(xvfb, SIGTERM);
    reap(xvfb, 2000);
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing and losing the result.
    fs::remove_all(work, ec);
    if (times.size() < 2) return 1;
    const double cold = times.front();
    std::vector<double> warm(times.begin() + 1, times.end());
    std::sort(warm.begin(), warm.end());
    // Prints the warm median, warm minimum, cold time and warm count. Six warm runs take index 3,
    // the upper of the middle two.
    std::printf("startup\t%.1f\t%.1f\t%.1f\t%zu\n", warm[warm.size() / 2], warm.front(), cold, warm.size());
    return 0;
}

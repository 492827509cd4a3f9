#pragma once
// A private X server for tests that open the real window. ready() is false where Xvfb is
// not installed or the display number is taken; such tests skip.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace engine::test {

class Xvfb {
public:
    Xvfb() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        // A display number unlikely to clash with a developer's session.
        display_ = ":" + std::to_string(90 + (getpid() % 400));
        std::string lock = "/tmp/.X" + display_.substr(1) + "-lock";
        if (std::filesystem::exists(lock)) return;
        const char* argv[] = {"Xvfb", display_.c_str(), "-screen", "0", "1280x768x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, "/usr/bin/Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&fa);
        std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        for (int i = 0; i < 100 && pid_ && !std::filesystem::exists(socket); ++i) usleep(50 * 1000);
        ready_ = pid_ && std::filesystem::exists(socket);
    }
    ~Xvfb() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
    std::string display_;
};

}  // namespace engine::test

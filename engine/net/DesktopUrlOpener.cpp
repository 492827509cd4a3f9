/*
 * Starts the configured program with the address as its single argument and returns at once. Each
 * started process id is kept until reapChildren() finds the process gone, which happens at the
 * next launch, on an explicit call or in the destructor. The window name isn't used.
 */
#include "engine/net/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { reapChildren(); }

void DesktopUrlOpener::reapChildren() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       // Zero means still running, so the id stays. The id itself
                                       // means the child was collected, and -1 that there is
                                       // nothing to wait for; both drop the entry.
                                       return waitpid(pid, &status, WNOHANG) != 0;
                                   }),
                    children_.end());
}

bool DesktopUrlOpener::launch(const std::string& url, std::string_view window) {
    reapChildren();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser's chatter stays out of the game's terminal and input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    // argv needs writable char pointers, hence the local copies.
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value; errno isn't the place to look.
    const int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        log("[UrlOpener] could not start " + program_ + ": " + std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopUrlOpener::refused(std::string_view url) { log("[UrlOpener] refused: " + std::string(url)); }

}  // namespace engine

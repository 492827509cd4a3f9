/*
 * Works out the data folder afresh on each call to root(), from a path held in a static variable
 * or else from the environment, so a change to either takes effect on the next call. The folder is
 * only named here, not created.
 */
#include "engine/io/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {
std::filesystem::path& overridePath() {
    static std::filesystem::path p;
    return p;
}

// Unset and empty variables both come back as an empty string, so callers need just one test.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::filesystem::path DataFolder::fromEnvironment() {
    if (auto own = env("VAYRELLE_DATA_DIR"); !own.empty()) return own;
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (auto xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return std::filesystem::path(xdg) / "vayrelle";
    std::string home = env("HOME");
    // Without HOME the user's password entry supplies the home folder; failing that too, the
    // system's temporary folder is used.
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) return std::filesystem::temp_directory_path() / "vayrelle";
    return std::filesystem::path(home) / ".local" / "share" / "vayrelle";
}

std::filesystem::path DataFolder::root() {
    if (!overridePath().empty()) return overridePath();
    return fromEnvironment();
}

void DataFolder::setRoot(std::filesystem::path path) { overridePath() = std::move(path); }

}  // namespace engine

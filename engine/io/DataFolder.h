#pragma once
// The app's own data folder: local stores and the default file roots live in it.
// Chosen, in order: a path set in code (tests), $VAYRELLE_DATA_DIR,
// $XDG_DATA_HOME/vayrelle, ~/.local/share/vayrelle.

#include <filesystem>

namespace engine {

class DataFolder {
public:
    static std::filesystem::path root();
    // An empty path goes back to the environment's choice.
    static void setRoot(std::filesystem::path path);
    // The folder the environment names, ignoring any path set in code.
    static std::filesystem::path fromEnvironment();
};

}  // namespace engine

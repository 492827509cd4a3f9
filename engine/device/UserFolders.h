#pragma once
// The user's own folders (pictures, documents) as the desktop names them, and
// writing a new file there without ever replacing one that is already there.
//
// Folders come from user-dirs.dirs in the config folder (XDG_PICTURES_DIR=
// "$HOME/Bilder"), else the usual English name under home. The home and config
// folders are taken from the environment unless given, so tests point them at
// a temporary folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct UserFolderPlaces {
    std::filesystem::path home;        // empty: $HOME, else the password entry
    std::filesystem::path configHome;  // empty: $XDG_CONFIG_HOME, else <home>/.config
    // Set: used as they are instead of the desktop's folders (a run's output folder).
    std::filesystem::path pictures;
    std::filesystem::path documents;
};

class UserFolders {
public:
    // key is the middle of the variable name: "PICTURES", "DOCUMENTS".
    // fallbackName is used under home when the config does not name the folder.
    static std::filesystem::path userDir(std::string_view key, std::string_view fallbackName,
                                         const UserFolderPlaces& places = {});
    static std::filesystem::path pictures(const UserFolderPlaces& places = {});
    static std::filesystem::path documents(const UserFolderPlaces& places = {});
    static std::filesystem::path home(const UserFolderPlaces& places = {});

    // The value of XDG_<key>_DIR in the text of a user-dirs.dirs file, with
    // "$HOME" expanded; nothing when absent, relative, or pointing at home itself
    // (the desktop's way of switching a folder off).
    static std::optional<std::filesystem::path> parseUserDirs(std::string_view text, std::string_view key,
                                                              const std::filesystem::path& home);

    // A name that is safe as one file name: control characters dropped, only the
    // last part after "/" or "\" kept, leading dots and spaces and trailing dots
    // and spaces removed, runs of dots collapsed, at most 200 bytes (the
    // extension kept). Nothing usable left (or no name before the extension)
    // gives fallback.
    static std::string safeFileName(std::string_view suggested, std::string_view fallback);

    // "name.jpg" numbered: 1 -> "name.jpg", 2 -> "name (2).jpg"; no extension -> "name (2)".
    static std::string numberedName(std::string_view name, int number);

    // Writes bytes whole into folder (created when missing) under name, or under
    // "name (2)", "name (3)" … when taken: an existing file is never replaced,
    // even by one that appears meanwhile. Answers the path written, or nothing
    // with error set.
    static std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, std::string_view name,
                                                             std::span<const std::uint8_t> bytes,
                                                             std::string* error = nullptr);
};

}  // namespace engine

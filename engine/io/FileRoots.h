#pragma once
// The three file roots the game writes under: the app's private storage, the
// documents folder and the home folder. By default all three sit inside the
// data folder (<data>/storage, <data>/documents, <data>/home) so desktop runs
// and tests never touch a user's real Documents; each can be set.
//
// Paths are relative to a root and may not leave it: absolute paths, ".."
// segments and NUL bytes are refused. Every operation reports failure by its
// result and never throws.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

enum class FileRoot { AppStorage, Documents, Home };

class FileRoots {
public:
    static std::filesystem::path rootPath(FileRoot root);
    // An empty path goes back to the default inside the data folder.
    static void setRootPath(FileRoot root, std::filesystem::path path);
    static void resetRootPaths();

    // The full path of `relative` under the root; nothing when it would leave it.
    // An empty relative path is the root itself.
    static std::optional<std::filesystem::path> resolve(FileRoot root, std::string_view relative);

    static bool exists(FileRoot root, std::string_view relative);
    static bool isDirectory(FileRoot root, std::string_view relative);
    // Size in bytes of a regular file.
    static std::optional<std::uint64_t> size(FileRoot root, std::string_view relative);
    static std::optional<Bytes> readBytes(FileRoot root, std::string_view relative);
    static std::optional<std::string> readText(FileRoot root, std::string_view relative);
    // Replaces the file whole (temporary file and rename), creating parent folders.
    static bool writeWhole(FileRoot root, std::string_view relative, std::span<const std::uint8_t> bytes);
    static bool writeText(FileRoot root, std::string_view relative, std::string_view text);
    static bool createDirectories(FileRoot root, std::string_view relative);
    // Removes a file or a whole folder; false when nothing was there or it failed.
    static bool remove(FileRoot root, std::string_view relative);
    // Names of a folder's entries, sorted; nothing when it is not a folder.
    static std::optional<std::vector<std::string>> list(FileRoot root, std::string_view relative);

    // The length-prefixed text form. writeUTF refuses a text over 65,535 bytes
    // without touching the file; readUTF fails on a short or cut-off file.
    static bool writeUTF(FileRoot root, std::string_view relative, std::string_view text);
    static std::optional<std::string> readUTF(FileRoot root, std::string_view relative);
};

}  // namespace engine

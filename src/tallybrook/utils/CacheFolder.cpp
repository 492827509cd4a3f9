/*
 * Chooses a storage root by trying a write, then builds file paths beneath the cache's folder.
 */
#include "src/tallybrook/utils/CacheFolder.h"

#include <array>
#include <cstdint>

#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/utils/SafeName.h"

std::string CacheFolder::folderFor(std::string_view subfolder) {
    return std::string(TallyBrook::STORAGE_DIRECTORY) + "/" + std::string(subfolder);
}

CacheFolder CacheFolder::probe(std::string_view subfolder, bool storageAllowed) {
    CacheFolder folder;
    folder.folder_ = folderFor(subfolder);
    folder.usable_ = storageAllowed;
    if (!storageAllowed) return folder;
    const std::array<std::uint8_t, 0> empty{};
    // Success moves the root from its default, AppStorage, to Documents; a failed write leaves the
    // default, and the cache stays usable.
    if (engine::FileRoots::writeWhole(engine::FileRoot::Documents, folder.folder_ + "/" + PROBE_FILE, empty))
        folder.root_ = engine::FileRoot::Documents;
    return folder;
}

std::string CacheFolder::pathOf(std::string_view name) const {
    // Refusing other names keeps a path inside folder_.
    if (!SafeName::isPlainName(name)) return {};
    return folder_ + "/" + std::string(name);
}

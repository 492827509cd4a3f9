/*
 * Keeps a duplicate-free list of game keys in memory and mirrors it as comma-joined text, either
 * in the app group or in files plus a local store. The constructor depends on its order: the
 * consent flags come first, the external probe needs the write flag, loading needs the read flag
 * and the probe's result, and adding the own key then saves the merged list. A later folder scan
 * adds keys through the same path. Once found enabled, the app group replaces the files and the
 * store for both reading and writing.
 */
#include "src/tallybrook/StorageInstalledGames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/io/FileRoots.h"
#include "engine/io/LocalStore.h"
#include "src/storage/AppGroup.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/utils/CacheFolder.h"
#include "src/tallybrook/utils/SafeName.h"
#include "src/tallybrook/utils/TallyBrookConsent.h"

namespace {

StorageInstalledGames::ExternalFilesDir& externalFilesDir() {
    static StorageInstalledGames::ExternalFilesDir provider;
    return provider;
}

std::string filePath() { return StorageInstalledGames::folder() + "/" + StorageInstalledGames::FILE_NAME; }

// Empty parts are kept, so positions stay usable for pairing ids with keys: "a,,b" gives three
// parts, and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

std::string StorageInstalledGames::folder() { return CacheFolder::folderFor("installedList"); }

void StorageInstalledGames::setExternalFilesDir(ExternalFilesDir provider) { externalFilesDir() = std::move(provider); }

void StorageInstalledGames::log(const std::string& text) { engine::log("[StorageInstalledGames] " + text); }

StorageInstalledGames::StorageInstalledGames(const std::string& ownKey) {
    loadStorageRights();
    decideExternalWrite();
    loadList();
    addKey(ownKey);
}

void StorageInstalledGames::loadStorageRights() {
    if (!appGroup_ && AppGroup::hasInstance() && AppGroup::instance().isEnabled()) {
        appGroup_ = true;
        log("[StorageInstalledGames] AppGroup ENABLED");
    }
    write_ = TallyBrookConsent::createPersonalisedAdsSupported();
    log(write_ ? "[StorageInstalledGames] Writing Enabled!" : "[StorageInstalledGames] Writing Disabled!");
    read_ = TallyBrookConsent::selectPersonalisedAdsSupported();
    log(read_ ? "[StorageInstalledGames] Reading Enabled" : "[StorageInstalledGames] Reading Disabled");
}

// An actual write shows whether Documents can be used, so an empty probe file is written there.
// The result also decides about Home, which gets no probe of its own. Without write consent no
// probe is tried.
void StorageInstalledGames::decideExternalWrite() {
    externalWrite_ = false;
    if (!write_) return;
    const std::string& maker = engine::DeviceInfo::manufacturer();
    if (maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos) {
        log("[StorageInstalledGames] External write off on " + SafeName::forLog(maker));
        return;
    }
    const std::array<std::uint8_t, 0> empty{};
    externalWrite_ =
        engine::FileRoots::writeWhole(engine::FileRoot::Documents, folder() + "/" + CacheFolder::PROBE_FILE, empty);
    log(std::string("[StorageInstalledGames] External write ") + (externalWrite_ ? "on" : "off") + " on " +
        SafeName::forLog(maker));
}

void StorageInstalledGames::loadList() {
    if (!read_) return;
    list_.clear();
    // An enabled app group is the sole source, even when it holds no text yet; the files and the
    // store are then not consulted.
    if (appGroup_) {
        if (auto text = AppGroup::instance().getKeyValue(APP_GROUP_KEY)) {
            log("[StorageInstalledGames] AppGroup read: " + SafeName::forLog(*text));
            takeFrom(*text);
        }
        return;
    }
    std::vector<engine::FileRoot> roots{engine::FileRoot::AppStorage};
    if (externalWrite_) {
        roots.push_back(engine::FileRoot::Documents);
        roots.push_back(engine::FileRoot::Home);
    }
    for (engine::FileRoot root : roots) {
        if (auto text = engine::FileRoots::readUTF(root, filePath())) {
            log("[StorageInstalledGames] File read: " + SafeName::forLog(*text));
            takeFrom(*text);
        }
    }
    auto store = engine::LocalStore::getLocal(folder());
    const auto& data = store->data();
    if (auto stored = data.find(STORE_FIELD); stored != data.end() && stored->second.isText())
        takeFrom(stored->second.asText());
}

// Merges one stored text from its last key to its first. Keys under three characters are dropped
// and a key already listed keeps its place: "abc,de,fgh,abc" on an empty list gives abc, fgh.
void StorageInstalledGames::takeFrom(const std::string& text) {
    if (text.empty()) return;
    const std::vector<std::string> parts = split(text);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it->size() < 3) continue;
        if (std::find(list_.begin(), list_.end(), *it) != list_.end()) continue;
        list_.push_back(*it);
    }
}

// Without write consent the key stays out of the memory list too. A known key ends here, so
// storage is written only when the list grows.
void StorageInstalledGames::addKey(const std::string& key) {
    if (!write_) return;
    if (std::find(list_.begin(), list_.end(), key) != list_.end()) return;
    list_.push_back(key);
    save();
}

std::string StorageInstalledGames::istalledGames() const {
    std::string out;
    for (const std::string& key : list_) {
        if (!out.empty()) out += ",";
        out += key;
    }
    return out;
}

void StorageInstalledGames::save() {
    if (!write_) return;
    const std::string text = istalledGames();
    if (appGroup_) {
        const bool stored = AppGroup::instance().setKeyValue(APP_GROUP_KEY, text);
        log(std::string("[StorageInstalledGames] AppGroup write: ") + (stored ? "true" : "false"));
        return;
    }
    std::vector<engine::FileRoot> roots{engine::FileRoot::AppStorage};
    if (externalWrite_) {
        roots.push_back(engine::FileRoot::Documents);
        roots.push_back(engine::FileRoot::Home);
    }
    // A root that fails is logged and the remaining ones are still written.
    for (engine::FileRoot root : roots) {
        if (!engine::FileRoots::writeUTF(root, filePath(), text))
            log("[StorageInstalledGames] File write failed: " + filePath());
    }
    auto store = engine::LocalStore::getLocal(folder());
    store->data()[STORE_FIELD] = engine::Value(text);
    store->flush();
}

// Finds sibling games by swapping package ids in this app's own folder path. With the folder
// "/data/com.a.one/files" and the own id "com.a.one" the prefix is "/data/"; the id "com.a.two"
// then counts as installed when "/data/com.a.two" exists.
void StorageInstalledGames::retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey,
                                                                       const std::string& appIds,
                                                                       const std::string& appKeys) {
    if (!write_ || !read_) return;
    const std::vector<std::string> ids = split(appIds);
    const std::vector<std::string> keys = split(appKeys);
    std::vector<std::pair<std::string, std::string>> pairs;  // game key -> package id
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Ids with no key at their position share the key "undefined"; surplus keys are ignored.
        const std::string key = i < keys.size() ? keys[i] : std::string("undefined");
        auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        // A repeated key takes the later id but keeps its first position.
        if (found != pairs.end()) {
            found->second = ids[i];
        } else {
            pairs.emplace_back(key, ids[i]);
        }
    }
    const std::optional<std::string> dir = externalFilesDir() ? externalFilesDir()() : std::nullopt;
    auto own = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == ownKey; });
    if (own == pairs.end()) return;
    // An empty id would be found at position 0 and give an empty prefix, so it ends the scan.
    if (!dir || own->second.empty()) return;
    const std::size_t at = dir->find(own->second);
    if (at == std::string::npos) return;
    const std::string prefix = dir->substr(0, at);
    for (const auto& [key, id] : pairs) {
        // Package ids come from the consent server: only plain names join the path.
        if (!SafeName::isPlainName(id)) continue;
        // The error code keeps the check from throwing; a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(prefix + id), ec)) addKey(key);
    }
}

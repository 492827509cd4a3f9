#pragma once
// The list of the maker's games installed on this device, as TallyBrook game keys. The
// maker's apps share it: each adds its own key, reads what the others stored and, where the
// system keeps apps' external files folders side by side, looks for theirs. Every read and
// write follows the player's advertising consent.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/tallybrook/construct/TallyBrookComponents.h"

class StorageInstalledGames : public IStorageInstalledGames {
public:
    static constexpr const char* FILE_NAME = "installedGames.str";
    static constexpr const char* APP_GROUP_KEY = "installedGames";
    static constexpr const char* STORE_FIELD = "list";

    // "quorvane/installedList": the folder of the list file under each root, and the store name.
    static std::string folder();

    // Where the application-services extension says this app's external files live; nothing
    // when it cannot say (this desktop build has no such folder).
    using ExternalFilesDir = std::function<std::optional<std::string>()>;
    static void setExternalFilesDir(ExternalFilesDir provider);

    explicit StorageInstalledGames(const std::string& ownKey);

    void loadStorageRights();
    void retrieveInstalledGamesFromExternalFilesDir(const std::string& ownKey, const std::string& appIds,
                                                    const std::string& appKeys) override;
    std::string istalledGames() const override;
    bool enabledWrite() const { return write_; }
    bool enabledRead() const { return read_; }
    bool appGroup() const { return appGroup_; }
    bool externalWrite() const { return externalWrite_; }
    const std::vector<std::string>& list() const { return list_; }

private:
    static void log(const std::string& text);
    void decideExternalWrite();
    void loadList();
    void takeFrom(const std::string& text);
    void addKey(const std::string& key);
    void save();

    std::vector<std::string> list_;
    bool appGroup_ = false;
    bool write_ = false;
    bool read_ = false;
    bool externalWrite_ = false;
};

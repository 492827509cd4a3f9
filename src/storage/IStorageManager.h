#pragma once
// Small persistence for whole numbers, lists of whole numbers and pictures, kept under names.
// Two backends: StorageManagerAir (one file per name in the app's private storage) and
// StorageManagerCookies (one named local store). Names always come from code; what is read
// back is outside input and is only ever converted to numbers or decoded as a picture.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class BitmapData;
}

class IStorageManager {
public:
    // Receives the picture once it is decoded (never called when the bytes are no picture).
    using PictureReady = std::function<void(std::shared_ptr<engine::BitmapData>)>;
    using PictureList = std::vector<std::shared_ptr<engine::BitmapData>>;

    virtual ~IStorageManager() = default;

    virtual void saveInt(int number, const std::string& name) = 0;
    virtual int loadInt(int fallback, const std::string& name) = 0;
    virtual void saveArr(const engine::ValueList& list, const std::string& name) = 0;
    // Replaces the list's content with the stored whole numbers; leaves it as it was when
    // nothing is stored.
    virtual void loadArr(engine::ValueList& list, const std::string& name) = 0;
    // The written file, or nothing (always nothing for a backend without files).
    virtual std::optional<std::filesystem::path> saveBmd(const engine::BitmapData& picture,
                                                         const std::string& name) = 0;
    // False when decoding has started (the handler follows later), true when there was
    // nothing to load.
    virtual bool loadBmd(const std::string& name, PictureReady onReady) = 0;
    virtual void saveBmdArr(int index, const std::string& name, const PictureList& pictures) = 0;
    virtual void loadBmdArr(int index, const std::string& name, PictureReady onReady) = 0;
    virtual bool fileExist(const std::string& name) = 0;
    // Write-only: the title that names the store of a store backend.
    virtual void gameTitle(const std::string& title) = 0;
};

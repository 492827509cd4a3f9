#pragma once
// The store backend: everything in one named local store, the one named by the title last
// given through gameTitle(). A name becomes a key by dropping its first "." and then the
// first "/" of what is left ("saveFile.svf" → "saveFilesvf"). Numbers are stored as numbers,
// lists as lists, pictures as PNG bytes; picture i of a list goes under key + i + "Bhs".
// Until a title is given there is no store: saves do nothing and loads find nothing.

#include <memory>

#include "src/storage/IStorageManager.h"

namespace engine {
class LocalStore;
}

class StorageManagerCookies : public IStorageManager {
public:
    static std::string keyOf(const std::string& name);
    static std::string pictureKeyOf(const std::string& name, int index);

    void saveInt(int number, const std::string& name) override;
    int loadInt(int fallback, const std::string& name) override;
    void saveArr(const engine::ValueList& list, const std::string& name) override;
    void loadArr(engine::ValueList& list, const std::string& name) override;
    std::optional<std::filesystem::path> saveBmd(const engine::BitmapData& picture, const std::string& name) override;
    bool loadBmd(const std::string& name, PictureReady onReady) override;
    void saveBmdArr(int index, const std::string& name, const PictureList& pictures) override;
    void loadBmdArr(int index, const std::string& name, PictureReady onReady) override;
    // The store answers yes for every name.
    bool fileExist(const std::string&) override { return true; }
    void gameTitle(const std::string& title) override;

private:
    void put(const std::string& key, engine::Value value);
    const engine::Value* get(const std::string& key) const;
    bool decodeLater(const std::string& key, PictureReady onReady) const;

    std::shared_ptr<engine::LocalStore> store_;
};

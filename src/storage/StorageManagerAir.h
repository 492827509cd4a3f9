#pragma once
// The file backend: each name is a file in the app's private storage folder (a "/" in the
// name is a sub-folder). Numbers and lists are one length-prefixed UTF-8 text (a 2-byte
// big-endian byte count, then the text); pictures are the bytes of a PNG. Every write
// replaces the whole file, and every error is absorbed: saves fail silently, loads answer
// their default.

#include "src/storage/IStorageManager.h"

class StorageManagerAir : public IStorageManager {
public:
    // Larger picture files are not read (nothing of ours comes near it).
    static constexpr std::size_t MAX_PICTURE_BYTES = 64u * 1024u * 1024u;

    void saveInt(int number, const std::string& name) override;
    int loadInt(int fallback, const std::string& name) override;
    void saveArr(const engine::ValueList& list, const std::string& name) override;
    void loadArr(engine::ValueList& list, const std::string& name) override;
    std::optional<std::filesystem::path> saveBmd(const engine::BitmapData& picture, const std::string& name) override;
    bool loadBmd(const std::string& name, PictureReady onReady) override;
    // Picture lists are kept by the store backend only.
    void saveBmdArr(int, const std::string&, const PictureList&) override {}
    void loadBmdArr(int, const std::string&, PictureReady) override {}
    bool fileExist(const std::string& name) override;
    void gameTitle(const std::string&) override {}

private:
    // The length-prefixed text at the front of the file; nothing when the file is missing,
    // cut short or unreadable. Only the bytes the count covers are read.
    static std::optional<std::string> readText(const std::string& name);
};

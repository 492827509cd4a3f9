/*
 * Keeps numbers, lists and PNG bytes as entries of one local store. Saves build a key and pass
 * through put, loads through get, so the check for a store sits in those two. gameTitle has to run
 * first, and calling it again switches later calls to the store of the new title.
 */
#include "src/storage/StorageManagerCookies.h"

#include "engine/display/BitmapData.h"
#include "engine/io/LocalStore.h"
#include "src/storage/PictureBytes.h"
#include "src/storage/StorageText.h"

// Names that differ just in the dropped characters share an entry: "a.b" and "ab" both give "ab",
// while "a.b.c" keeps its second dot as "ab.c".
std::string StorageManagerCookies::keyOf(const std::string& name) {
    std::string key = name;
    if (auto dot = key.find('.'); dot != std::string::npos) key.erase(dot, 1);
    if (auto slash = key.find('/'); slash != std::string::npos) key.erase(slash, 1);
    return key;
}

std::string StorageManagerCookies::pictureKeyOf(const std::string& name, int index) {
    return keyOf(name) + std::to_string(index) + "Bhs";
}

void StorageManagerCookies::gameTitle(const std::string& title) { store_ = engine::LocalStore::getLocal(title); }

void StorageManagerCookies::put(const std::string& key, engine::Value value) {
    if (!store_) return;
    store_->data()[key] = std::move(value);
    // Each change is flushed at once, so gameTitle can swap stores with no write waiting.
    store_->flush();
}

// The pointer borrows from the store's data, so use it before the next put or gameTitle; null
// means no store or no entry.
const engine::Value* StorageManagerCookies::get(const std::string& key) const {
    if (!store_) return nullptr;
    auto it = store_->data().find(key);
    return it == store_->data().end() ? nullptr : &it->second;
}

void StorageManagerCookies::saveInt(int number, const std::string& name) { put(keyOf(name), engine::Value(number)); }

int StorageManagerCookies::loadInt(int fallback, const std::string& name) {
    const engine::Value* stored = get(keyOf(name));
    // The fallback covers a missing entry; a stored value with no numeric form gives 0.
    return stored ? StorageText::toWhole(*stored) : fallback;
}

void StorageManagerCookies::saveArr(const engine::ValueList& list, const std::string& name) {
    put(keyOf(name), engine::Value(list));
}

void StorageManagerCookies::loadArr(engine::ValueList& list, const std::string& name) {
    const engine::Value* stored = get(keyOf(name));
    // A stored empty list is treated like a missing one and leaves the caller's list alone.
    if (!stored || !stored->isList() || stored->asList().empty()) return;
    engine::ValueList numbers;
    numbers.reserve(stored->asList().size());
    for (const engine::Value& element : stored->asList()) numbers.emplace_back(StorageText::toWhole(element));
    list = std::move(numbers);
}

std::optional<std::filesystem::path> StorageManagerCookies::saveBmd(const engine::BitmapData& picture,
                                                                    const std::string& name) {
    put(keyOf(name), engine::Value(PictureBytes::encode(picture)));
    return std::nullopt;
}

// Returns whether an entry exists, not whether it is a picture; loadBmd inverts this for its own
// answer.
bool StorageManagerCookies::decodeLater(const std::string& key, PictureReady onReady) const {
    const engine::Value* stored = get(key);
    if (!stored) return false;
    // Anything but bytes cannot be a picture; it is treated as a failed decode.
    if (stored->isBytes()) PictureBytes::decodeLater(stored->asBytes(), std::move(onReady));
    return true;
}

bool StorageManagerCookies::loadBmd(const std::string& name, PictureReady onReady) {
    return !decodeLater(keyOf(name), std::move(onReady));
}

void StorageManagerCookies::saveBmdArr(int index, const std::string& name, const PictureList& pictures) {
    // A bad index or a null picture writes nothing, so an earlier entry under that key remains.
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size() || !pictures[index]) return;
    put(pictureKeyOf(name, index), engine::Value(PictureBytes::encode(*pictures[index])));
}

void StorageManagerCookies::loadBmdArr(int index, const std::string& name, PictureReady onReady) {
    decodeLater(pictureKeyOf(name, index), std::move(onReady));
}

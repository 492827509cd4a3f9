/*
 * Reads and writes named values in one local store, which each call fetches anew by name.
 */
#include "src/tallybrook/utils/Data.h"

#include <string>

#include "engine/io/LocalStore.h"

void Data::save(std::string_view name, const engine::Value& value) {
    auto store = engine::LocalStore::getLocal(STORE_NAME);
    store->data()[std::string(name)] = value;
    // Flushed at once, so the value does not wait for a later write.
    store->flush();
}

std::optional<engine::Value> Data::load(std::string_view name) {
    auto store = engine::LocalStore::getLocal(STORE_NAME);
    const auto& data = store->data();
    auto it = data.find(name);
    // Separates a missing name from a stored null.
    if (it == data.end()) return std::nullopt;
    return it->second;
}

void Data::clear() {
    auto store = engine::LocalStore::getLocal(STORE_NAME);
    store->data().clear();
    store->flush();
}

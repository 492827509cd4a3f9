/*
 * Shows the stored custom colours as slots, reading two parallel lists from the game store: entry
 * k-1 of each belongs to slot `ma` k. The filling is static and takes any holder, so the panel's
 * colour page and the tray share it.
 */
#include "src/studio/ItemPanel.h"

#include <string>

#include "engine/io/LocalStore.h"
#include "src/shell/main.h"

namespace {

// The pointer refers into `data`, so it is usable only while that map lives and the entry stays
// unchanged.
const engine::ValueList* storedList(const engine::ValueMap& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->second.isList() ? &it->second.asList() : nullptr;
}

int entry(const engine::ValueList* list, std::size_t index, int fallback) {
    if (!list || index >= list->size()) return fallback;
    return static_cast<int>((*list)[index].toNumber(fallback));
}

}  // namespace

ItemPanel::ItemPanel() {
    for (int f = 1; f <= STICKER_PAGES; ++f) addFrameScript(f, [this] { stop(); });
    addFrameScript(COLOUR_PAGE, [this] {
        stop();
        fillSlots(*this);
    });
}

std::shared_ptr<engine::LocalStore> ItemPanel::gameStore() {
    if (main::instanse && main::instanse->_storage) return main::instanse->_storage;
    return engine::LocalStore::getLocal("corvallet");
}

void ItemPanel::fillSlots(const engine::DisplayObjectContainer& holder) {
    const auto store = gameStore();
    const auto& data = store->data();
    const auto* colours = storedList(data, "machine1ColorArray");
    const auto* patterns = storedList(data, "machine1PatternArray");
    const int stored = colours ? static_cast<int>(colours->size()) : 0;

    auto slot = [&holder](int k) { return holder.getChildAs<engine::MovieClip>("ma" + std::to_string(k)); };
    // Empties all ten first, so a slot filled on an earlier visit does not stay filled when the
    // list is now shorter.
    for (int k = 1; k <= SLOTS; ++k)
        if (auto s = slot(k)) s->gotoAndStop(EMPTY_SLOT);
    for (int k = 1; k <= SLOTS && k <= stored; ++k) {
        auto s = slot(k);
        if (!s) continue;
        s->gotoAndStop(FILLED_SLOT);
        auto chip = s->getChildAs<engine::MovieClip>("cc");
        if (!chip) continue;
        chip->gotoAndStop(entry(colours, std::size_t(k - 1), 1));
        // A colour stored without its pattern shows none.
        if (auto pattern = chip->getChildAs<engine::MovieClip>("pattern"))
            pattern->gotoAndStop(entry(patterns, std::size_t(k - 1), pattern->totalFrames()));
    }
    // With three colours stored this is `ma4`, with none `ma1`. With ten it asks for `ma11`, and
    // nothing happens if the holder has no such child.
    if (auto add = slot(stored + 1)) add->gotoAndStop(ADD_SLOT);
}

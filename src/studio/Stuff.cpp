/*
 * Stops the clip on both of its looks and translates between item numbers, item names and library
 * classes.
 */
#include "src/studio/Stuff.h"

Stuff::Stuff() {
    addFrameScript(LOCKED, [this] { stop(); });
    addFrameScript(OPEN, [this] { stop(); });
}

bool Stuff::exists(int itemId) {
    if (itemId < 1 || itemId > MAX_ID) return false;
    return itemId != 3 && itemId != 5 && (itemId < 81 || itemId > 83);
}

std::string Stuff::idOfItem(std::string_view itemName) {
    const std::string_view prefix = ITEM_PREFIX;
    // A name shorter than the prefix compares unequal and gives an empty id; "btid42" gives "42".
    if (itemName.substr(0, prefix.size()) != prefix) return {};
    return std::string(itemName.substr(prefix.size(), 2));
}

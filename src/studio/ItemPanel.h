#pragma once
// The item panel `panel` of the decoration screen: frames 1 to 4 are the sticker pages, frame
// 5 the page of custom-colour slots `ma1` … `ma10`, filled from the game store each time the
// page is shown. It stops wherever it is sent.

#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class DisplayObjectContainer;
class LocalStore;
}  // namespace engine

class ItemPanel : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol1dd_499";
    static constexpr int STICKER_PAGES = 4;
    static constexpr int COLOUR_PAGE = 5;
    static constexpr int SLOTS = 10;
    // Slot frames.
    static constexpr int ADD_SLOT = 1;
    static constexpr int EMPTY_SLOT = 2;
    static constexpr int FILLED_SLOT = 3;

    ItemPanel();

    // The game store "corvallet" (the root's, or the same store by name while there is no root).
    static std::shared_ptr<engine::LocalStore> gameStore();
    // Fills the slots `ma1` … `ma10` of `holder` from the stored custom colours: the first ten
    // filled, the one after them the add slot, the rest empty. Missing slots are skipped.
    static void fillSlots(const engine::DisplayObjectContainer& holder);
};

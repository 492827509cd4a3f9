#pragma once
// The four save slots of the run, in memory only. Slots are numbered 1 to 4; every table is
// indexed by the slot number (index 0 is not used). Whether a slot is in use is known by the
// slot page alone (it holds a thumbnail); the tables are read only for a slot in use.

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class DisplayObject;
}

class GameData2 {
public:
    static constexpr int SLOTS = 4;
    template <class T>
    using Table = std::array<T, SLOTS + 1>;

    // The stickers taken from the feet's sticker layer at the capture.
    using StickerList = std::vector<std::shared_ptr<engine::DisplayObject>>;

    // The slot's sticker list; none until the slot is first saved.
    static Table<std::optional<StickerList>> handSlot;
    // Ten polish entries per slot, one per nail in index order: the nail's `colorId`, absent
    // where the nail was never painted.
    static Table<std::vector<std::optional<int>>> nailColorId;
    // Ten custom-colour frames and ten pattern frames per slot, nail after nail.
    static Table<std::vector<int>> nailColorCurFrame;
    static Table<std::vector<int>> nailPatternCurFrame;
    // The skin-tone frame and the nail-shape frame.
    static Table<int> legCurFrame;
    static Table<int> currentLegNail;

    // Back to the start of a run: every table at its initial entry.
    static void resetForTests();
};

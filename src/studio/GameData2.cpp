/*
 * Defines the static tables that hold the save slots and returns them to their starting entries.
 */
#include "src/studio/GameData2.h"

GameData2::Table<std::optional<GameData2::StickerList>> GameData2::handSlot{};
GameData2::Table<std::vector<std::optional<int>>> GameData2::nailColorId{};
GameData2::Table<std::vector<int>> GameData2::nailColorCurFrame{};
GameData2::Table<std::vector<int>> GameData2::nailPatternCurFrame{};
// Frames count from 1, so these two tables are filled explicitly; default-initialised ints would
// be 0.
GameData2::Table<int> GameData2::legCurFrame{1, 1, 1, 1, 1};
GameData2::Table<int> GameData2::currentLegNail{1, 1, 1, 1, 1};

void GameData2::resetForTests() {
    handSlot = {};
    nailColorId = {};
    nailColorCurFrame = {};
    nailPatternCurFrame = {};
    legCurFrame.fill(1);
    currentLegNail.fill(1);
}

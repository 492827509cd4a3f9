#pragma once
// The rubbing rule of the nail-care screen, apart from the screen so it can be checked alone.
//
// A nail's counter runs from 0 to DONE. Pointer moves of the held tool are counted from its
// last entry on a nail; every STEP-th counted move made over the aimed nail adds one. The bar's
// fill slides from EMPTY_X (nothing shown) towards the star as the counter grows.

class CareRule {
public:
    static constexpr int DONE = 4;
    static constexpr int STEP = 4;
    static constexpr double EMPTY_X = 166.8;
    static constexpr double SPAN = 106;

    // Whether the move that brought `moveCount` to its value may add one.
    static constexpr bool countsStep(int moveCount) { return moveCount % STEP == 0; }
    // The fill's x for a counter: 139.3, 112.8, 86.3 and 59.8 for 1 to 4.
    static constexpr double fillX(int counter) { return EMPTY_X - counter / double(DONE) * SPAN - 1; }
};

#pragma once
// Steps the game frame by frame until a condition holds, for scenario tests that wait on what
// a child would see (a slide ending, a screen appearing).

#include "tests/support/GameHarness.h"

// True once `done()` holds, stepping at most `ms` of game time; answers `done()` at the end.
template <class F>
bool waitFor(GameHarness& game, F done, double ms = 6000) {
    for (double t = 0; t < ms; t += game.host().frameMs()) {
        if (done()) return true;
        game.frames(1);
    }
    return done();
}

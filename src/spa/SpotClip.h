#pragma once
// The common contract of the foot spa's spot clips: frame 1 is the idle state (stop, hint
// `target1` hidden, for the water also `target2`); an end frame stops, plays "starmc" and, for
// the spots of drop steps, calls the scene's operation for the step. Reaching the end frame by
// playing, by a goto of the scene or by rubbing all count.

#include <string>

#include "engine/display/MovieClip.h"

class Symbol21_120;

class SpotClip : public engine::MovieClip {
public:
    using Operation = void (Symbol21_120::*)();

    // Shows or hides the hint children `target1` and `target2` (those the clip has).
    void showHints(bool visible);
    void showHint(const char* name, bool visible);

protected:
    explicit SpotClip(bool hasTarget2 = false);
    // Stops at `frame`, plays "starmc" and calls `operation` (may be null) on the scene;
    // with `hideTarget` the hint is hidden there as well.
    void endAt(int frame, Operation operation = nullptr, bool hideTarget = false);
    // A one-shot sound when the playhead enters `frame`.
    void soundAt(int frame, std::string sound);
};

#pragma once
// A timer of the foot spa (step 2's `place15`, step 12's inner `leg`): started from frame 2 by
// the scene, it loops "timesound" from frame 4 to frame 80, plays "starmc" at 81 and a moment
// later ends the scene's step.

#include "engine/display/MovieClip.h"

class Symbol58_206 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol58_206";
    static constexpr int LOOP_FROM = 4, LOOP_TO = 80, END = 81;
    Symbol58_206() : Symbol58_206(1000) {}

    double endDelayMs() const { return delayMs_; }
    // Between the frames that start and stop its loop.
    bool looping() const { return currentFrame() >= LOOP_FROM && currentFrame() < LOOP_TO; }

protected:
    explicit Symbol58_206(double delayMs);

private:
    double delayMs_;
};

#pragma once
// The app's millisecond clock. The window host drives it from the wall clock;
// the headless host and tests step it by hand so every run sees the same times.

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the app started.
    virtual double nowMs() const = 0;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    double nowMs() const override { return now_; }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }

private:
    double now_ = 0;
};

// The clock every engine service reads; defaults to a steady wall clock.
Clock& appClock();
void setAppClock(Clock* clock);  // nullptr restores the wall clock

// getTimer(): whole milliseconds since start, as the game code expects.
inline std::int64_t getTimer() { return static_cast<std::int64_t>(appClock().nowMs()); }

}  // namespace engine

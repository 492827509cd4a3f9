/*
 * Supplies the clock behind appClock(): the one installed with setAppClock(), or else a steady
 * clock that counts from its first use.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

namespace {
class SteadyClock : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

SteadyClock& wallClock() {
    static SteadyClock c;
    return c;
}
Clock* current = nullptr;
}  // namespace

Clock& appClock() { return current ? *current : wallClock(); }
// Only the pointer is kept, so the clock must outlive its installation.
void setAppClock(Clock* clock) { current = clock; }

}  // namespace engine

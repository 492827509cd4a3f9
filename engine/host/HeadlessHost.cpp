/*
 * Drives the frame loop from a manual clock that moves one frame interval per step, so the frames
 * do not depend on how fast the machine is. Script calls only queue input, which takes effect in
 * the next step. Both steps and advance end early once quit_ is set, while step itself still runs
 * a frame.
 */
#include "engine/host/HeadlessHost.h"

#include <cmath>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/Stage.h"
#include "engine/host/StageSnapshot.h"
#include "engine/library/DisplayTreeDump.h"

namespace engine {

HeadlessHost::HeadlessHost(std::shared_ptr<Stage> stage)
    : loop_(stage ? std::move(stage) : std::make_shared<Stage>()) {
    setAppClock(&clock_);
}

HeadlessHost::~HeadlessHost() {
    // The handler captures this host, so it must not outlive it; it is cleared only if this host
    // set it.
    if (endsOnExit_) Application::instance().setQuitHandler(nullptr);
    setAppClock(nullptr);
}

void HeadlessHost::setRealtime(bool realtime) {
    realtime_ = realtime;
    const auto since = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(clock_.nowMs()));
    // Places the origin so that the stepped clock is on time now. Switched on at 2000 ms, the
    // origin lies 2 s back and the next frame is due one interval from now.
    wallOrigin_ = std::chrono::steady_clock::now() - since;
}

void HeadlessHost::endOnAppExit() {
    endsOnExit_ = true;
    Application::instance().setQuitHandler([this] { quit_ = true; });
}

void HeadlessHost::pace() {
    // A frame that took longer than this starts the count afresh rather than
    // racing through the frames it missed (as the window does after a stall).
    constexpr auto kMaxBehind = std::chrono::milliseconds(250);
    const auto due = wallOrigin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double, std::milli>(clock_.nowMs()));
    const auto now = std::chrono::steady_clock::now();
    if (now - due > kMaxBehind) {
        // Moves the origin by the whole delay: a frame 400 ms late then counts as due now. Smaller
        // delays leave it alone, so the next frames run without sleeping until they catch up.
        wallOrigin_ += now - due;
        return;
    }
    std::this_thread::sleep_until(due);
}

double HeadlessHost::frameMs() const {
    double fps = stage()->frameRate();
    return 1000.0 / (fps > 0 ? fps : 30.0);
}

void HeadlessHost::step() {
    // The clock moves before the tick, so timers due within this interval run in this frame.
    clock_.advance(frameMs());
    if (realtime_) pace();
    if (wrapper_)
        wrapper_([this] { loop_.tick(); });
    else
        loop_.tick();
}

void HeadlessHost::steps(int n) {
    for (int i = 0; i < n && !quit_; ++i) step();
}

// At 30 fps, advance(50) runs one frame and carries about 16.7 ms; a second advance(50) then runs
// two. The interval is read anew each time round, as a frame may change the rate.
void HeadlessHost::advance(double ms) {
    carryMs_ += ms;
    // A small tolerance so 1000 ms at 30 fps is 30 frames, not 29.
    while (carryMs_ + 1e-6 >= frameMs() && !quit_) {
        carryMs_ -= frameMs();
        step();
    }
    // The tolerance can leave the carry a hair below zero, which must not count against the next
    // call.
    if (carryMs_ < 0) carryMs_ = 0;
}

std::optional<std::pair<double, double>> HeadlessHost::locate(const std::string& path) {
    auto obj = resolveDisplayPath(*stage(), path);
    if (!obj) return std::nullopt;
    Rectangle b = obj->getBounds(nullptr);
    return std::make_pair(b.x + b.width / 2, b.y + b.height / 2);
}

void HeadlessHost::key(const std::string& name) {
    std::uint32_t code = keys::byName(name);
    if (code == 0) {
        Log::line("[host] unknown key name: " + name);
        return;
    }
    loop_.queueKey(code);
}

bool HeadlessHost::saveScreenshot(const std::string& file) { return writeStagePng(*stage(), file); }

std::string HeadlessHost::dumpJson() const { return dumpDisplayTree(*stage(), true); }

bool HeadlessHost::dump(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    out << dumpJson();
    return static_cast<bool>(out);
}

}  // namespace engine

#pragma once
// Runs the app without a window: a stepped clock, queued input, screenshots and
// tree dumps on request. Waits pass as fast as the frames compute, and every run
// gives the same frames. Scenario tests and `--headless --script` use it.
//
// Paced (setRealtime), each frame waits until the wall clock reaches the stepped
// clock's time, so servers and background work see real time pass; the frames and
// what happens in them stay the same, only when they happen changes.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/host/FrameLoop.h"
#include "engine/host/Script.h"

namespace engine {

class Stage;

class HeadlessHost : public ScriptTarget {
public:
    // Installs its clock as the app clock for its lifetime.
    explicit HeadlessHost(std::shared_ptr<Stage> stage = nullptr);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    const std::shared_ptr<Stage>& stage() const { return loop_.stage(); }
    FrameLoop& loop() { return loop_; }
    ManualClock& clock() { return clock_; }
    double frameMs() const;

    // One frame: the clock moves by one frame interval, then the tick runs.
    void step();
    void steps(int n);
    // Runs as many frames as fit in `ms` (fractions carry over to the next call).
    void advance(double ms);
    bool quitRequested() const { return quit_; }
    // Runs each frame's tick through `wrapper` (null: the tick alone), so a caller can time it
    // or draw after it as a window would.
    void setFrameWrapper(std::function<void(const std::function<void()>& tick)> wrapper) {
        wrapper_ = std::move(wrapper);
    }

    // Paces the stepped clock to the wall clock from now on (off: as fast as frames compute).
    void setRealtime(bool realtime);
    bool realtime() const { return realtime_; }
    // Application::exit() ends the run (the game binary; tests keep stepping after it).
    void endOnAppExit();

    // Writes a PNG of the stage at design size.
    bool saveScreenshot(const std::string& file);
    std::string dumpJson() const;

    // --- ScriptTarget ---
    void runFrames(int frames) override { steps(frames); }
    void runMs(double ms) override { advance(ms); }
    std::optional<std::pair<double, double>> locate(const std::string& path) override;
    void pointerDown(double x, double y) override { loop_.queuePointerDown(x, y); }
    void pointerMove(double x, double y) override { loop_.queuePointerMove(x, y); }
    void pointerUp(double x, double y) override { loop_.queuePointerUp(x, y); }
    void key(const std::string& name) override;
    void focus(bool gained) override { loop_.queueFocus(gained); }
    bool screenshot(const std::string& file) override { return saveScreenshot(file); }
    bool dump(const std::string& file) override;
    void quit() override { quit_ = true; }
    bool ended() const override { return quit_; }

private:
    void pace();

    ManualClock clock_;
    FrameLoop loop_;
    double carryMs_ = 0;
    bool quit_ = false;
    std::function<void(const std::function<void()>&)> wrapper_;
    bool realtime_ = false;
    bool endsOnExit_ = false;
    // The wall-clock moment the stepped clock's zero stands for, while paced.
    std::chrono::steady_clock::time_point wallOrigin_;
};

}  // namespace engine

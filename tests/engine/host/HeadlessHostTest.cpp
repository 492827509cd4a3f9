/*
 * Drives scenes through HeadlessHost without a window and checks frame counts, the order of work
 * inside one tick, script playback, focus events, the dump and the end of a run. Each test builds
 * its own host, hangs what it needs on the stage, then moves time with step, steps or advance, or
 * lets runScript call the host. Results come back through counters and vectors that listeners fill
 * by reference. The scheduler, the tweens and the application are shared by the whole process, so
 * the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Timeouts.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/device/Application.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"

using namespace engine;

namespace {

class HostTest : public ::testing::Test {
protected:
    // A timer or tween left by an earlier test would otherwise run in the next one, through
    // references to locals that are gone.
    void SetUp() override {
        Scheduler::instance().resetForTests();
        Tweens::instance().resetForTests();
        Application::resetForTests();
    }
    void TearDown() override {
        Scheduler::instance().resetForTests();
        Tweens::instance().resetForTests();
        // The drag is static state of Sprite, not of a host, so destroying the host does not end
        // it.
        Sprite::cancelDrag();
    }

    // Draws from the object's own origin and then moves the object, so under parents at the origin
    // box("play_btn", 200, 100, 80, 40) covers x 200 to 280 and y 100 to 140.
    static std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
        auto s = std::make_shared<Sprite>();
        s->setName(name);
        s->graphics().beginFill(0xFF0000);
        s->graphics().drawRect(0, 0, w, h);
        s->setX(x);
        s->setY(y);
        return s;
    }
};

}  // namespace

TEST_F(HostTest, AdvanceRunsWholeFramesAtTheStageRate) {
    struct Case {
        double fps, ms;
        std::uint64_t frames;
    };
    // Expected frames are fps * ms / 1000, so 60 fps over 250 ms gives 15. The 100 ms case is
    // three frames of 33.33 ms: losing the last one to rounding would give 2.
    for (const Case& c : {Case{30, 1000, 30}, Case{30, 100, 3}, Case{24, 1000, 24}, Case{60, 250, 15}}) {
        HeadlessHost host;
        host.stage()->setFrameRate(c.fps);
        host.advance(c.ms);
        EXPECT_EQ(host.loop().frames(), c.frames) << c.fps << " fps, " << c.ms << " ms";
    }
}

TEST_F(HostTest, TickRunsTimersInputEnterFrameTweensTimelinesInThatOrder) {
    HeadlessHost host;
    std::vector<std::string> order;
    auto target = box("target", 0, 0, 100, 100);
    host.stage()->addChild(target);
    host.step();  // let the first frame pass before listening

    target->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { order.push_back("input"); });
    target->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) {
        if (order.size() < 4) order.push_back("enterFrame");
    });
    // 1 ms is shorter than a frame, so the timer is due in the very next step.
    setTimeout([&] { order.push_back("timer"); }, 1);
    Tweens::to(target, 1.0, {{"x", 10}}, TweenOptions{.onUpdate = [&] {
                                              if (order.size() < 4) order.push_back("tween");
                                          }});
    auto clip = std::make_shared<MovieClip>();
    clip->addFrameScript(1, [&] { order.push_back("timeline"); });
    host.stage()->addChild(clip);

    // The press waits for the step: "timer" is expected ahead of "input" although pointerDown is
    // called first. The point 50,50 lies inside the 100 by 100 target.
    host.pointerDown(50, 50);
    host.step();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "input", "enterFrame", "tween", "timeline"}));
}

TEST_F(HostTest, ScriptClickReachesTheObjectAtItsPath) {
    HeadlessHost host;
    auto root = std::make_shared<MovieClip>();
    root->setName("root");
    auto button = box("play_btn", 200, 100, 80, 40);
    root->addChild(button);
    host.stage()->addChild(root);
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });

    // The path leaves out "root", as names are looked up from the root clip. The first click lands
    // at the button's centre, 240,120; the second, at 5,5, misses it, so one click is counted.
    auto script = parseScript("wait 2f\nclick play_btn\nclick 5 5\n");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(runScript(script.commands, host), "");
    EXPECT_EQ(clicks, 1);

    // Only the run can tell that a path leads nowhere, so the error comes from runScript and names
    // the path.
    auto missing = parseScript("click play_btn.nothing\n");
    EXPECT_NE(runScript(missing.commands, host).find("play_btn.nothing"), std::string::npos);
}

TEST_F(HostTest, FocusScriptLinesBecomeApplicationEvents) {
    HeadlessHost host;
    std::vector<std::string> seen;
    Application::instance().addEventListener(Application::DEACTIVATE, [&](Event&) { seen.push_back("deactivate"); });
    Application::instance().addEventListener(Application::ACTIVATE, [&](Event&) { seen.push_back("activate"); });
    // Gives the first "activate"; the other two entries come from the script lines.
    Application::instance().activate();
    auto script = parseScript("focus lost\nfocus gained\n");
    runScript(script.commands, host);
    EXPECT_EQ(seen, (std::vector<std::string>{"activate", "deactivate", "activate"}));
}

TEST_F(HostTest, DumpListsNamedObjectsWithStageBounds) {
    HeadlessHost host;
    auto root = std::make_shared<MovieClip>();
    root->setName("root");
    root->addChild(box("panel", 10, 20, 30, 40));
    host.stage()->addChild(root);
    std::string json = host.dumpJson();
    EXPECT_NE(json.find("\"path\": \"panel\""), std::string::npos) << json;
}

TEST_F(HostTest, TheAppsExitEndsTheRunAndTheRestOfItsScript) {
    HeadlessHost host;
    host.endOnAppExit();
    host.steps(2);
    Application::instance().exit();
    EXPECT_TRUE(host.quitRequested());
    // The quit request must hold back these five frames, leaving the count at the 2 from before.
    host.steps(5);
    EXPECT_EQ(host.loop().frames(), 2u);
    // What follows the exit is never run: not even a line that would fail.
    auto script = parseScript("click no.such.object\nscreenshot /nonexistent/folder/shot.png\n");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(runScript(script.commands, host), "");
}

TEST_F(HostTest, PacedRunsTakeTheirTimeAndStepTheSameFrames) {
    // Returns the wall time of a 300 ms run while seen collects the app clock at each frame. That
    // clock follows the frames and not the wall, so the two lists can be compared for exact
    // equality.
    auto run = [](bool realtime, std::vector<double>& seen) {
        HeadlessHost host;
        host.setRealtime(realtime);
        auto probe = std::make_shared<Sprite>();
        probe->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { seen.push_back(appClock().nowMs()); });
        host.stage()->addChild(probe);
        const auto start = std::chrono::steady_clock::now();
        host.advance(300);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> fast, paced;
    run(false, fast);
    const double pacedMs = run(true, paced);
    EXPECT_EQ(paced, fast);
    EXPECT_EQ(paced.size(), 9u);
    // The bound leaves 10 ms of slack and there is no upper one, so a slow machine does not fail
    // the test.
    EXPECT_GE(pacedMs, 290.0) << "nine frames at 30 per second take 300 ms of wall time";
}

/*
 * Checks both halves of script playback: parseScript, which turns text into a list of commands or
 * an error, and runScript, which plays that list on a ScriptTarget. The parse tests look at kinds,
 * numbers and error texts. The run tests parse a short script, play it on FakeTarget, which writes
 * input, frames and waits down as strings, and compare that record, so the order of moves, presses
 * and frames is fixed without a real scene. An empty string from runScript means success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/host/Script.h"

using namespace engine;
using K = ScriptCommand::Kind;

TEST(ScriptParse, AcceptsEveryCommandForm) {
    const std::string src =
        "# a comment line\n"
        "wait 500ms\n"
        "wait 2s   # trailing comment\n"
        "wait 30f\n"
        "click 640 384\n"
        "click gameLayer.nextBt\n"
        "press stage.play_btn\n"
        "release 10.5 20\n"
        "move #2.#0\n"
        "drag bt_mc to 100 200 steps 5\n"
        "drag 1 2 to 3 4\n"
        "key back\n"
        "focus lost\n"
        "screenshot out.png\n"
        "dump tree.json\n"
        "quit\n";
    auto r = parseScript(src);
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<K> kinds;
    for (auto& c : r.commands) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::WaitMs, K::WaitMs, K::WaitFrames, K::Click, K::Click, K::Press, K::Release,
                                     K::Move, K::Drag, K::Drag, K::Key, K::Focus, K::Screenshot, K::Dump, K::Quit}));
    // The comment line yields no command, so index 0 is "wait 500ms" and index 1 is "wait 2s",
    // held in milliseconds: 2 * 1000.
    EXPECT_DOUBLE_EQ(r.commands[1].amount, 2000);
    EXPECT_EQ(r.commands[4].at.path, "gameLayer.nextBt");
    // Paths are kept as written; finding the object is left to locate at run time.
    EXPECT_EQ(r.commands[7].at.path, "#2.#0");
    EXPECT_EQ(r.commands[8].steps, 5);
    // This drag names no step count, so the default of 10 applies.
    EXPECT_EQ(r.commands[9].steps, 10);
    EXPECT_DOUBLE_EQ(r.commands[9].to.y, 4);
}

TEST(ScriptParse, RejectsMalformedLinesWithTheirNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait\n", "line 1"},
        {"wait 5x\n", "line 1"},
        {"\nclick\n", "line 2"},
        {"click 10\n", "line 1"},
        {"drag a 1 2\n", "line 1"},
        {"drag a to b\n", "line 1"},
        {"drag a to 1 2 steps 0\n", "line 1"},
        {"focus maybe\n", "line 1"},
        {"jump 1 2\n", "line 1"},
        {"screenshot\n", "line 1"},
    };
    for (const auto& [src, where] : cases) {
        auto r = parseScript(src);
        EXPECT_FALSE(r.ok()) << src;
        EXPECT_NE(r.error.find(where), std::string::npos) << r.error;
    }
}

// Numbers of a script are outside input: one that is not finite, negative where a length is
// meant, fractional where a count is meant or beyond its bound refuses the whole script with
// the line that holds it, before anything runs.
TEST(ScriptParse, RefusesNumbersThatCouldHangOrOverflowTheRun) {
    // The test for finite numbers comes before the one for sign, as "-nan" has to say "not a
    // finite number". 1e400 is too large for a double and is reported the same way, while 5e55 is
    // finite and fails on its bound; converting it to an int first would be undefined.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait infs\n", "not a finite number"},
        {"wait 1f\nwait nanms\nwait 1f\n", "line 2"},
        {"wait -nanms\n", "not a finite number"},
        {"wait 1e400ms\n", "not a finite number"},
        {"wait 5e55f\n", "beyond"},
        {"wait 2.5f\n", "not a whole number"},
        {"wait -1s\n", "negative"},
        {"wait 601s\n", "beyond"},
        {"wait 36001f\n", "beyond"},
        {"drag 0 0 to 10 10 steps 1e12\n", "beyond"},
        {"drag 0 0 to 10 10 steps 2.5\n", "not a whole number"},
        {"drag 0 0 to 10 10 steps nan\n", "not a finite number"},
        {"drag 0 0 to 10 10 steps -3\n", "negative"},
        {"drag 0 0 to inf 10\n", "not a finite number"},
        {"drag 0 nan to 1 1\n", "not a finite number"},
        {"click 1e300 5\n", "beyond"},
        {"move nan nan\n", "not a finite number"},
        {"wait for play_btn infs\n", "not a finite number"},
        {"wait for play_btn nanms\n", "not a finite number"},
        {"wait for play_btn 601s\n", "beyond"},
    };
    for (const auto& [src, why] : cases) {
        auto r = parseScript(src);
        EXPECT_FALSE(r.ok()) << src;
        EXPECT_TRUE(r.commands.empty()) << src;
        EXPECT_NE(r.error.find(why), std::string::npos) << src << " -> " << r.error;
        EXPECT_NE(r.error.find("line "), std::string::npos) << r.error;
    }
    // The bounds themselves are fine.
    auto edge = parseScript("wait 600s\nwait 36000f\nwait 0ms\ndrag -100000 0 to 100000 0 steps 1000\nwait for play_btn 600s\n");
    // The limits are inclusive: 600 s and 36000 frames pass where 601s and 36001f were refused
    // above. A zero wait is valid, and coordinates may be negative, unlike lengths and counts.
    EXPECT_TRUE(edge.ok()) << edge.error;
}

namespace {
// Keeps the calls in order in ops and answers locate from objects. locate, screenshot and dump
// leave no entry, so a test that compares ops does not see them. Coordinates and milliseconds are
// cut to whole numbers, so a fraction would not show in the record.
struct FakeTarget : ScriptTarget {
    std::vector<std::string> ops;
    std::map<std::string, std::pair<double, double>> objects;
    void runFrames(int n) override { ops.push_back("frames " + std::to_string(n)); }
    void runMs(double ms) override { ops.push_back("ms " + std::to_string(static_cast<int>(ms))); }
    std::optional<std::pair<double, double>> locate(const std::string& path) override {
        auto it = objects.find(path);
        if (it == objects.end()) return std::nullopt;
        return it->second;
    }
    void pointerDown(double x, double y) override { ops.push_back("down " + xy(x, y)); }
    void pointerMove(double x, double y) override { ops.push_back("move " + xy(x, y)); }
    void pointerUp(double x, double y) override { ops.push_back("up " + xy(x, y)); }
    void key(const std::string& n) override { ops.push_back("key " + n); }
    void focus(bool g) override { ops.push_back(g ? "focus in" : "focus out"); }
    // One file name fails, which lets a test reach the error path without a disk.
    bool screenshot(const std::string& f) override { return f != "bad.png"; }
    bool dump(const std::string&) override { return true; }
    void quit() override { ops.push_back("quit"); }
    static std::string xy(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};
}  // namespace

TEST(ScriptRun, ClickOnPathPressesAndReleasesAtItsCentre) {
    FakeTarget t;
    t.objects["play_btn"] = {100, 50};
    auto r = parseScript("click play_btn\nquit\nwait 1s\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(runScript(r.commands, t), "");
    // A frame runs between press and release, so the scene sees the button held down before it is
    // let go. The wait after quit leaves no "ms 1000" entry, as quit ends the script.
    EXPECT_EQ(t.ops, (std::vector<std::string>{"move 100,50", "down 100,50", "frames 1", "up 100,50", "frames 1",
                                               "quit"}));
}

TEST(ScriptRun, MissingInstanceStopsWithClearError) {
    FakeTarget t;
    auto r = parseScript("wait 1f\nclick nothing.here\nwait 1f\n");
    ASSERT_TRUE(r.ok());
    std::string err = runScript(r.commands, t);
    EXPECT_NE(err.find("line 2"), std::string::npos);
    EXPECT_NE(err.find("nothing.here"), std::string::npos);
    // The single entry is "frames 1" from the first line; the wait after the failed click is not
    // run.
    EXPECT_EQ(t.ops.size(), 1u);
}

TEST(ScriptRun, DragMovesInSteps) {
    FakeTarget t;
    auto r = parseScript("drag 0 0 to 100 0 steps 4\n");
    ASSERT_TRUE(r.ok());
    runScript(r.commands, t);
    std::vector<std::string> moves;
    for (auto& op : t.ops)
        if (op.rfind("move", 0) == 0) moves.push_back(op);
    // Four steps make five moves: the start, then 100 * i / 4 for i from 1 to 4.
    EXPECT_EQ(moves, (std::vector<std::string>{"move 0,0", "move 25,0", "move 50,0", "move 75,0", "move 100,0"}));
    // The drag ends with a frame, so the scene gets to handle the last input before the next
    // command.
    EXPECT_EQ(t.ops.back(), "frames 1");
}

TEST(ScriptRun, FailedScreenshotIsAnError) {
    FakeTarget t;
    auto r = parseScript("screenshot bad.png\n");
    EXPECT_NE(runScript(r.commands, t).find("bad.png"), std::string::npos);
}

TEST(ScriptRun, AfterStepFollowsEveryCommandThatRanFrames) {
    FakeTarget t;
    t.objects["play_btn"] = {100, 50};
    auto r = parseScript("wait 2f\nscreenshot a.png\nclick play_btn\ndump a.json\nkey back\nfocus lost\nquit\n");
    ASSERT_TRUE(r.ok());
    std::vector<int> lines;
    EXPECT_EQ(runScript(r.commands, t, [&](const ScriptCommand& c) { lines.push_back(c.line); }), "");
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 6}));
}

TEST(ScriptRun, WaitForRunsUntilTheObjectIsThereOrFailsAfterItsTime) {
    // Hides objects for the first three lookups. The counter is shared by all paths, so it is used
    // up when the second command asks for "nothing", which stays missing because objects does not
    // hold it.
    struct Appearing : FakeTarget {
        int calls = 0;
        std::optional<std::pair<double, double>> locate(const std::string& path) override {
            return ++calls > 3 ? FakeTarget::locate(path) : std::nullopt;
        }
    };
    Appearing t;
    t.objects["play_btn"] = {100, 50};
    auto r = parseScript("wait for play_btn\nwait for nothing 200ms\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // Without a time of its own, the wait gives up after 30 s.
    EXPECT_DOUBLE_EQ(r.commands[0].amount, 30000);
    EXPECT_DOUBLE_EQ(r.commands[1].amount, 200);
    std::string err = runScript(r.commands, t);
    // Each failed lookup costs a 50 ms step. The button is missed three times and found on the
    // fourth lookup; 200 ms / 50 ms then allows four steps for "nothing", seven in all.
    EXPECT_EQ(std::count(t.ops.begin(), t.ops.end(), "ms 50"), 3 + 4) << "three steps for the button, four to give up";
    EXPECT_NE(err.find("line 2: 'nothing' did not appear within 200 ms"), std::string::npos) << err;
    // At most one word may follow the path, and it has to be a time.
    EXPECT_FALSE(parseScript("wait for a b c\n").ok());
    EXPECT_FALSE(parseScript("wait for a soon\n").ok());
}

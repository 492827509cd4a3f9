#pragma once
// The input script language of the game binary (--script FILE): one command a
// line, "#" starts a comment. Used to reach and look at any screen without a
// display, and by scenario tests.
//
//   wait 500ms | wait 2s | wait 30f
//   wait for PATH [TIME]   (until the object is there; an error after TIME, 30 s by default)
//   click|press|release|move  X Y | PATH
//   drag  X Y | PATH  to X Y  [steps N]
//   key   back|menu|search|NAME
//   focus lost|gained
//   screenshot FILE.png
//   dump FILE.json
//   quit
//
// PATH is dot-separated instance names from the root ("play_btn", "gameLayer.nextBt",
// optionally "stage." first; an unnamed child is "#INDEX").
//
// A script file is outside input: every number must be finite and within the bounds
// below (waits and coordinates not negative where a length is meant, frames and steps
// whole), or the script is refused with the line that broke them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Bounds on the numbers of a script.
struct ScriptLimits {
    static constexpr double kMaxWaitMs = 10 * 60 * 1000;         // ten minutes
    static constexpr double kMaxWaitFrames = 10 * 60 * 60;       // ten minutes at 60 frames a second
    static constexpr double kMaxDragSteps = 1000;
    static constexpr double kMaxCoordinate = 100000;             // either way from the stage's origin
};

struct ScriptPoint {
    std::string path;  // empty when given as coordinates
    double x = 0, y = 0;
};

struct ScriptCommand {
    enum class Kind { WaitMs, WaitFrames, WaitFor, Click, Press, Release, Move, Drag, Key, Focus, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    double amount = 0;  // wait amount (ms for WaitFor's limit)
    ScriptPoint at;     // pointer target; drag start
    ScriptPoint to;     // drag end (coordinates only)
    int steps = 10;     // drag steps
    std::string text;   // key name, focus state, file name
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when parsing failed
    bool ok() const { return error.empty(); }
};

ScriptParseResult parseScript(const std::string& source);

// What a host offers a running script.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void runFrames(int frames) = 0;
    virtual void runMs(double ms) = 0;
    // Stage-space centre of the object at PATH; nullopt when it does not exist.
    virtual std::optional<std::pair<double, double>> locate(const std::string& path) = 0;
    virtual void pointerDown(double x, double y) = 0;
    virtual void pointerMove(double x, double y) = 0;
    virtual void pointerUp(double x, double y) = 0;
    virtual void key(const std::string& name) = 0;
    virtual void focus(bool gained) = 0;
    virtual bool screenshot(const std::string& file) = 0;
    virtual bool dump(const std::string& file) = 0;
    virtual void quit() = 0;
    // The app has ended (a quit, or the game's own exit): the rest of the script is skipped.
    virtual bool ended() const { return false; }
};

// Runs the commands in order, until the target has ended. Returns an empty text on success, else
// the error (a missing instance, a failed screenshot) with its line number. `afterStep`, when
// given, is called after every command that let frames run (waits, pointer, keys, focus).
std::string runScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target,
                      const std::function<void(const ScriptCommand&)>& afterStep = nullptr);

}  // namespace engine

#pragma once
// The foot spa's eighteen steps as data: which tools are rubbed, which spots each step works
// and, for the rub steps, their caps, rates, thresholds, loops and end frames. A step's number
// is also its tool's, its tray item's ("item" + n) and the frame of `obj` that shows the tool.

#include <array>
#include <span>
#include <string_view>

struct RubRule {
    int step = 0;
    // Works spots at or below `cap` (filling) or, for the draining steps, at or above it.
    bool drains = false;
    int cap = 0;
    // Frames each worked spot moves (negative: back); the bar moves by its size.
    int rate = 0;
    int threshold = 0;       // bar frame that ends the step
    int endFrame = 0;        // where the step's spots go when it ends
    const char* loop = "";   // looped sound while rubbing ("" for none)
    bool holdsLook = false;  // the tool's look holds at frame 2 instead of playing
    bool stopsLoop = false;  // the end calls the root's stopCommon

    bool works(int frame) const { return drains ? frame >= cap : frame <= cap; }
};

class SpaSteps {
public:
    static constexpr int COUNT = 18;
    static constexpr int FINISHED = 19;        // nxtVar once the last step has ended
    static constexpr int RUB_TOOL_FRAME = 19;  // obj's frame for the rubbing half of step 11
    static constexpr int PAGES = 6;

    // Tools moved over their spots; every other tool is let go on them.
    static bool isRubTool(int tool);
    // The tray page that holds the tool: page p has tools 3p − 2 to 3p.
    static int page(int tool) { return (tool + 2) / 3; }
    // The rub row of a step (step 11's second half included); null for the others.
    static const RubRule* rub(int step);
    // The steps whose spots are on the zoomed foot of the current pass.
    static bool onZoomedFoot(int step) { return step >= 8 && step <= 10; }
    // Instance names of the spots a step works, in the order they are tried; `rubbing` picks
    // step 11's second half.
    static std::span<const char* const> spots(int step, bool rubbing = false);
    // The hint hand's spot for steps 7 (per pass) and 12.
    struct At {
        double x, y;
    };
    static At handAt(int step, int legcount);
};

/*
 * Holds the foot spa's rub rules and spot names as constant tables, with lookups keyed by step
 * number. Nothing here keeps state: the scene asks for a step's spots and rule and applies them
 * itself. Steps without a rule are drop steps, and step 11 is both, so it has a rule although
 * isRubTool is false for it.
 */
#include "src/spa/SpaSteps.h"

namespace {

// Threshold and cap belong together. In step 4 a spot rubbed from frame 1 by 2 stops at 49 after
// 24 strokes, so one spot takes the bar from 1 to 49 and both can take it to 97. The step ends at
// 95, so both spots are needed, and the jump to frame 100 finishes them.
constexpr std::array<RubRule, 11> kRub{{
    {.step = 4, .cap = 48, .rate = 2, .threshold = 95, .endFrame = 100, .loop = "PaoPaoSound", .stopsLoop = true},
    {.step = 5,
     .cap = 98,
     .rate = 2,
     .threshold = 97,
     .endFrame = 100,
     .loop = "wat1",
     .holdsLook = true,
     .stopsLoop = true},
    {.step = 6, .drains = true, .cap = 2, .rate = -2, .threshold = 97, .endFrame = 1, .stopsLoop = true},
    {.step = 8, .cap = 32, .rate = 1, .threshold = 96, .endFrame = 33},
    {.step = 9, .cap = 19, .rate = 2, .threshold = 94, .endFrame = 20},
    {.step = 11, .cap = 49, .rate = 2, .threshold = 96, .endFrame = 50},
    {.step = 13, .drains = true, .cap = 2, .rate = -2, .threshold = 97, .endFrame = 1, .stopsLoop = true},
    {.step = 14, .cap = 49, .rate = 2, .threshold = 96, .endFrame = 50},
    {.step = 15,
     .cap = 99,
     .rate = 2,
     .threshold = 97,
     .endFrame = 100,
     .loop = "wat1",
     .holdsLook = true,
     .stopsLoop = true},
    {.step = 16, .drains = true, .cap = 2, .rate = -2, .threshold = 97, .endFrame = 1, .stopsLoop = true},
    {.step = 18, .cap = 49, .rate = 2, .threshold = 96, .endFrame = 50},
}};

constexpr const char* kFeet[] = {"place11", "place12"};
constexpr const char* kNails[] = {"place31", "place32", "place33", "place34", "place35",
                                  "place36", "place37", "place38", "place39", "place310"};
constexpr const char* kSoap[] = {"place41", "place42"};
// One water clip serves five steps: 5 and 15 fill it, 6, 13 and 16 drain it.
constexpr const char* kWater[] = {"place51"};
constexpr const char* kHeel[] = {"place81", "place82", "place83"};
constexpr const char* kToes[] = {"place91", "place92", "place93", "place94", "place95"};
constexpr const char* kDrops[] = {"place101", "place102", "place103"};
constexpr const char* kCream[] = {"place111", "place112"};
constexpr const char* kCreamRub[] = {"placem111", "placem112"};
// A child named `leg` inside the scene's `leg` holder, not the holder itself.
constexpr const char* kTimer[] = {"leg"};
constexpr const char* kScrub[] = {"place141", "place142"};
constexpr const char* kWrap[] = {"place171", "place172"};
constexpr const char* kLotion[] = {"place181", "place182"};

}  // namespace

bool SpaSteps::isRubTool(int tool) {
    switch (tool) {
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 13:
        case 14:
        case 15:
        case 16:
        case 18:
            return true;
        default:
            return false;
    }
}

const RubRule* SpaSteps::rub(int step) {
    for (const RubRule& rule : kRub)
        if (rule.step == step) return &rule;
    return nullptr;
}

// Step 7 falls to the empty default because its spot depends on the current pass, which the scene
// knows. The spans point at static arrays, so they stay valid.
std::span<const char* const> SpaSteps::spots(int step, bool rubbing) {
    switch (step) {
        case 1:
        case 2:
            return kFeet;
        case 3:
            return kNails;
        case 4:
            return kSoap;
        case 5:
        case 6:
        case 13:
        case 15:
        case 16:
            return kWater;
        case 8:
            return kHeel;
        case 9:
            return kToes;
        case 10:
            return kDrops;
        case 11:
            return rubbing ? std::span<const char* const>(kCreamRub) : std::span<const char* const>(kCream);
        case 12:
            return kTimer;
        case 14:
            return kScrub;
        case 17:
            return kWrap;
        case 18:
            return kLotion;
        default:
            return {};
    }
}

SpaSteps::At SpaSteps::handAt(int step, int legcount) {
    if (step == 12) return {508, 291};
    return legcount == 0 ? At{657, 566} : At{1014, 623};
}

// The consent popup description interpreter with its elements: any text is checked, run
// as a description on the real element kinds, given frames and presses, and ended, without
// a crash, undefined behaviour or a frame that never ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "GameWorld.h"
#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupParser.h"
#include "src/privacy/elements/RegisterElements.h"
#include "src/privacy/elements/TalParentsTask.h"

namespace {

GameWorld& world() {
    static GameWorld w("consent");
    static const bool kinds = (registerPopupElements(), true);
    (void)kinds;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameWorld& w = world();
    engine::LogCapture quiet;
    engine::LocalStore::dropAllForTests();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)PopupParser::checkWellFormed(text);

    // The parents' task draws from a sequence given by the input, so a run can be repeated.
    std::uint32_t seed = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
    TalParentsTask::random = [seed]() mutable {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };

    auto ctrl = std::make_shared<CtrlEU>(false);
    ctrl->hooks.popupSize = [] { return 1.19; };
    ctrl->hooks.allFormsClosedFun = [] {};
    ctrl->hooks.openPrivacyPage = [] {};
    ctrl->hooks.fundingChoiceSettings = [] {};
    ctrl->aspectStageWH = 1280.0 / 768.0;
    ctrl->setX(640);
    ctrl->setY(384);
    w.stage->addChild(ctrl);
    ctrl->parse(text);
    w.host->steps(2);
    // Presses where popups put their buttons, then the consent button's popup.
    static constexpr double kPresses[][2] = {{640, 384}, {530, 600}, {750, 600}, {640, 250}, {400, 450}};
    for (const auto& p : kPresses) {
        w.host->pointerDown(p[0], p[1]);
        w.host->step();
        w.host->pointerUp(p[0], p[1]);
        w.host->step();
    }
    ctrl->showSettings();
    w.host->steps(2);
    ctrl->makeCallbackToServer(false);
    ctrl->dispose();
    w.stage->removeChild(ctrl);
    ctrl.reset();
    engine::Scheduler::instance().resetForTests();
    engine::Tweens::instance().resetForTests();
    return 0;
}

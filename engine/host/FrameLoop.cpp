/*
 * Runs one frame in a fixed order, so that listeners, tweens and timelines see the replies, timers
 * and input that came before them. Input is only queued between ticks and reaches the stage or the
 * application inside tick.
 */
#include "engine/host/FrameLoop.h"

#include <map>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/device/Application.h"
#include "engine/device/DesktopServices.h"
#include "engine/display/Stage.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundMixer.h"
#include "engine/net/WebService.h"

namespace engine {

// The name table is tried first, then single letters and digits. Letters fold to upper case, so
// "a" and "A" both give 65, but table names must be lower case: "Enter" gives 0.
std::uint32_t keys::byName(const std::string& name) {
    static const std::map<std::string, std::uint32_t> named = {
        {"back", BACK},       {"menu", MENU},     {"search", SEARCH}, {"volumeup", VOLUME_UP},
        {"volumedown", VOLUME_DOWN}, {"enter", 13}, {"space", 32},      {"escape", 27},
        {"left", 37},         {"up", 38},         {"right", 39},      {"down", 40},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint32_t>(c);
    }
    return 0;
}

FrameLoop::FrameLoop(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

void FrameLoop::tick() {
    ++frames_;
    WebService::current().pump();
    DesktopServices::pump();
    Sound::mixer().pump();
    Scheduler::instance().runDue();

    // Input that arrives while this batch is delivered waits for the next frame.
    delivering_.swap(queue_);
    for (const Input& in : delivering_) {
        switch (in.kind) {
            case Input::Down: stage_->pointerDown(in.x, in.y); break;
            case Input::Move: stage_->pointerMove(in.x, in.y); break;
            case Input::Up: stage_->pointerUp(in.x, in.y); break;
            case Input::Key:
                // One queued key is a whole press, down and up within the same frame.
                stage_->keyDown(in.key);
                stage_->keyUp(in.key);
                break;
            case Input::FocusIn: Application::instance().activate(); break;
            case Input::FocusOut: Application::instance().deactivate(); break;
        }
    }
    // Must be empty before the next swap, or this batch would become part of the queue and be
    // delivered again. Clearing also keeps the storage for reuse.
    delivering_.clear();

    stage_->dispatchEnterFrame();
    Tweens::instance().update();
    stage_->advanceTimelines();
}

}  // namespace engine

#pragma once
// The sticker adjust bar `toolBar`: nine engine buttons `bt1` … `bt9` that scale, turn, nudge
// or delete the sticker `toolAim`. Holding a scale or turn button repeats its action every
// 100 ms until the release.

#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class Event;
class MouseEvent;
class Stage;
class Timer;
}  // namespace engine

class ToolBar : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "ToolBar";
    static constexpr double REPEAT_MS = 100;
    static constexpr double SCALE_STEP = 0.1;
    static constexpr double SCALE_MAX = 3;
    static constexpr double SCALE_MIN = 0.2;
    static constexpr double TURN_STEP = 5;
    static constexpr double NUDGE_STEP = 2;

    ToolBar();
    ~ToolBar() override;
    void childrenReady() override;

    // The sticker the buttons act on; none until the screen gives it one.
    std::shared_ptr<engine::MovieClip> toolAim() const { return toolAim_.lock(); }
    void setToolAim(const std::shared_ptr<engine::MovieClip>& sticker) { toolAim_ = sticker; }
    // The number of the button pressed last (0 before the first).
    int mode() const { return mode_; }
    const std::shared_ptr<engine::Timer>& repeatTimer() const { return timer_; }

    // Hides the bar and forgets its sticker.
    void release();
    // Stops the repeat and every listener the bar started (the screen is leaving).
    void dispose();

private:
    std::weak_ptr<engine::MovieClip> toolAim_;
    int mode_ = 0;
    std::shared_ptr<engine::Timer> timer_;
    std::weak_ptr<engine::Stage> upStage_;  // where the release listener waits

    void onDown(engine::MouseEvent& e);
    void onStageUp(engine::MouseEvent& e);
    void onTick(engine::Event& e);
    void act(int button);
    void stopListeningUp();
};

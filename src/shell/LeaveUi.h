#pragma once
// The pause overlay as far as the preloader needs it: it follows the app's focus
// (backgroundMode) and never opens a panel (resumeOn stays false). The overlay with its
// resume and exit panels replaces it.

#include <memory>
#include <string>

#include "engine/display/MovieClip.h"

namespace engine {
class Stage;
}

class LeaveUi : public engine::MovieClip {
public:
    static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";

    LeaveUi(const std::shared_ptr<engine::Stage>& stage, const std::shared_ptr<engine::DisplayObject>& root,
            int panelWidth = 0, int panelHeight = 0);
    ~LeaveUi() override;

    bool resumeOn = false;
    bool backgroundMode = false;

private:
    void onDeactivate(engine::Event& event);
    void onActivate(engine::Event& event);

    std::weak_ptr<engine::Stage> stage_;
    std::weak_ptr<engine::DisplayObject> root_;
};

#include "src/shell/LeaveUi.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/Stage.h"

LeaveUi::LeaveUi(const std::shared_ptr<engine::Stage>& stage, const std::shared_ptr<engine::DisplayObject>& root, int,
                 int)
    : stage_(stage), root_(root) {
    auto& app = engine::Application::instance();
    app.addEventListener(engine::Application::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.addEventListener(engine::Application::ACTIVATE, this, &LeaveUi::onActivate);
    setVisible(false);
}

LeaveUi::~LeaveUi() {
    auto& app = engine::Application::instance();
    app.removeEventListener(engine::Application::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.removeEventListener(engine::Application::ACTIVATE, this, &LeaveUi::onActivate);
}

void LeaveUi::onDeactivate(engine::Event&) { backgroundMode = true; }

void LeaveUi::onActivate(engine::Event&) {
    backgroundMode = false;
    engine::log("onActivate");
}

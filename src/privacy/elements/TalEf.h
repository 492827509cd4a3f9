#pragma once
// The base of every popup element, and itself the element of prefix "ctrl" (it draws
// nothing): the three scripts and the pressed flag. A press on the element or any of its
// children sets `clicked` and runs the press script through the popup controller.

#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupEnterFramable.h"

namespace engine {
class Event;
}

class TalEf : public engine::MovieClip, public IPopupEnterFramable {
public:
    TalEf();
    ~TalEf() override;

    bool clicked = false;

    void dispose() override;
    void setOnStart(const std::string& script);
    void setOnPress(std::string script) { onPress_ = std::move(script); }
    const std::string& onPress() const { return onPress_; }
    void setOnEf(std::string script) override { onEf_ = std::move(script); }
    const std::string& onEf() const override { return onEf_; }

    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

protected:
    virtual void pressed(engine::Event& event);

private:
    std::string onEf_;
    std::string onPress_;
    engine::ListenerHandle press_;
    bool listening_ = false;
};

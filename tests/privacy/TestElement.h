#pragma once
// A stand-in popup element for the controller's tests: carries the three scripts and the
// pressed flag as the real elements do. A permissive one also keeps any other parameter
// it is given (so a full description builds without the real element kinds); a strict
// one knows only "value".

#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupEnterFramable.h"

class TestElement : public engine::MovieClip, public IPopupEnterFramable {
public:
    explicit TestElement(bool permissive);

    void dispose() override;
    void setOnEf(std::string script) override { onEf_ = std::move(script); }
    const std::string& onEf() const override { return onEf_; }
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

    // Presses as the stage would deliver them.
    void press();

    bool clicked = false;
    double value = 0;
    engine::ValueMap props;
    std::string onPress;
    int disposed = 0;
    static int disposedTotal;

private:
    bool permissive_;
    std::string onEf_;
    engine::ListenerHandle pressHandle_;
};

// Registers the test element under every kind the publisher's description uses.
void registerTestElementKinds();

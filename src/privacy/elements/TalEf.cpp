/*
 * Gives popup elements their press handling and script properties. A press sets the flag and then
 * hands the stored script to the popup controller, while onStart runs at once and is not kept. The
 * onEf script is merely stored here for others to read. Derived classes pass property names they
 * do not know to this class, which answers false for an unknown one.
 */
#include "src/privacy/elements/TalEf.h"

#include "engine/core/Log.h"
#include "engine/display/MouseEvent.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupValue.h"

TalEf::TalEf() {
    press_ = addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event& e) { pressed(e); });
    listening_ = true;
}

TalEf::~TalEf() {
    if (listening_) removeEventListener(press_);
}

void TalEf::pressed(engine::Event&) {
    // Set before the script runs, so the script can already read it; it stays true until something
    // writes it back.
    clicked = true;
    if (onPress_.empty()) return;
    if (CtrlEU::INS)
        CtrlEU::INS->parseCmdList(onPress_);
    else
        engine::log("\t!!!\t[TalEf] no popup controller for a press script");
}

void TalEf::setOnStart(const std::string& script) {
    if (CtrlEU::INS)
        CtrlEU::INS->parseCmdList(script);
    else
        engine::log("\t!!!\t[TalEf] no popup controller for onStart");
}

void TalEf::dispose() {
    if (listening_) removeEventListener(press_);
    // Keeps the destructor from removing the same listener again.
    listening_ = false;
}

bool TalEf::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "onStart") {
        setOnStart(PopupValue::toText(value));
        return true;
    }
    if (name == "onPress") {
        setOnPress(PopupValue::toText(value));
        return true;
    }
    if (name == "onEf") {
        setOnEf(PopupValue::toText(value));
        return true;
    }
    if (name == "clicked") {
        clicked = PopupValue::toBool(value);
        return true;
    }
    return false;
}

bool TalEf::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "clicked") {
        out = clicked;
        return true;
    }
    return false;
}

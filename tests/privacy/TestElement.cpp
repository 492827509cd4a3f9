/*
 * Gives tests a popup element that records what is done to it. A mouse-down event, which press()
 * sends, marks it clicked and passes the stored onPress script to CtrlEU::INS, while setting
 * onStart runs a script at once. The property methods return false for names they do not handle.
 * registerTestElementKinds() adds factories for these elements to PopupElementKinds.
 */
#include "TestElement.h"

#include "engine/display/MouseEvent.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/PopupValue.h"

// Shared by all elements and not reset in this file, so it carries over from one test to the next
// within a process.
int TestElement::disposedTotal = 0;

TestElement::TestElement(bool permissive) : permissive_(permissive) {
    pressHandle_ = addEventListener(engine::MouseEvent::MOUSE_DOWN, [this](engine::Event&) {
        clicked = true;
        // The script is read at press time, so one assigned after construction is the one that
        // runs.
        if (!onPress.empty() && CtrlEU::INS) CtrlEU::INS->parseCmdList(onPress);
    });
}

void TestElement::dispose() {
    ++disposed;
    ++disposedTotal;
    // The listener captures this, so it must not stay registered once the element is gone.
    removeEventListener(pressHandle_);
}

void TestElement::press() { dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN)); }

bool TestElement::setPopupProperty(std::string_view name, const engine::Value& v) {
    // Nothing is stored, and the property counts as handled even when there is no CtrlEU::INS to
    // run the script.
    if (name == "onStart") {
        if (CtrlEU::INS) CtrlEU::INS->parseCmdList(PopupValue::toText(v));
        return true;
    }
    if (name == "onPress") {
        onPress = PopupValue::toText(v);
        return true;
    }
    if (name == "onEf") {
        onEf_ = PopupValue::toText(v);
        return true;
    }
    if (name == "clicked") {
        clicked = PopupValue::toBool(v);
        return true;
    }
    if (name == "value") {
        value = PopupValue::toNumber(v);
        return true;
    }
    static constexpr std::string_view display[] = {"x",        "y",     "scaleX", "scaleY", "visible",
                                                   "rotation", "alpha", "width",  "height"};
    // Display names are declined before permissive_ is looked at, so they do not end up in props
    // even on a permissive element.
    for (auto d : display)
        if (name == d) return false;
    if (!permissive_) return false;
    props[std::string(name)] = v;
    return true;
}

bool TestElement::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "clicked") {
        out = clicked;
        return true;
    }
    if (name == "value") {
        out = value;
        return true;
    }
    // Holds only what a permissive element accepted; onPress and onEf go to their own fields and
    // cannot be read back here.
    if (auto it = props.find(name); it != props.end()) {
        out = it->second;
        return true;
    }
    return false;
}

void registerTestElementKinds() {
    PopupElementKinds::add("ctrl", [] { return std::make_shared<TestElement>(false); });
    // These kinds accept unknown property names and keep them in props, whereas "ctrl" declines
    // them.
    for (const char* kind : {"pic", "vec", "txt", "btn", "scroll", "prtask", "agebtns9", "agebtns20"})
        PopupElementKinds::add(kind, [] { return std::make_shared<TestElement>(true); });
}

/*
 * Runs the age entry shared by the two kinds of buttons. Joining the stage triggers setUp, which
 * builds the clip and lets the derived class connect its buttons through listenButton. A press
 * first lets the derived class change entry_, then updateDisplay reads that entry, shows it and
 * sets correctValue. The listeners hold a plain pointer to this object, so they are removed on
 * disposal and on destruction.
 */
#include "src/privacy/elements/TalAgeInput.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/privacy/PopupValue.h"

TalAgeInput::TalAgeInput(std::string clipName) : clipName_(std::move(clipName)) {
    // Waiting for the stage also lets setUpButtons reach the derived class, which a virtual call
    // from this constructor could not do.
    added_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event&) {
        if (!setUp_) setUp();
    });
    addedListening_ = true;
}

TalAgeInput::~TalAgeInput() { releaseListeners(); }

void TalAgeInput::setUp() {
    // Set before the work starts, so joining the stage again does not build a second clip.
    setUp_ = true;
    if (engine::Library* lib = engine::Library::shared()) mc = lib->createAs<engine::MovieClip>(clipName_);
    if (!mc) {
        engine::log("\t!!!\t[TalAgeInput] no clip " + clipName_);
        // An empty clip stands in, so the lookups below find nothing instead of meeting a null
        // pointer.
        mc = std::make_shared<engine::MovieClip>();
    }
    mc->setName("mc");
    addChild(mc);
    txtAge_ = mc->getChildAs<engine::TextField>("txt_age");
    if (txtAge_) txtAge_->setMouseEnabled(false);
    if (!setUpButtons()) return;
    listenButton("bb", "\u2190", [this](const std::string&) { back(); });
    newestYear = engine::DeviceInfo::currentYear();
    updateDisplay();
}

bool TalAgeInput::listenButton(const std::string& name, const std::string& label,
                               std::function<void(const std::string& label)> onPress) {
    if (!mc) return false;
    auto btn = mc->getChildAs<engine::DisplayObjectContainer>(name);
    if (!btn) return false;
    if (auto t = btn->getChildAs<engine::TextField>("txt")) {
        t->setText(label);
        t->setMouseEnabled(false);
    }
    auto handle =
        btn->addEventListener(engine::MouseEvent::MOUSE_DOWN, [this, label, fn = std::move(onPress)](engine::Event&) {
            // The entry has to change before updateDisplay judges it.
            fn(label);
            updateDisplay();
        });
    // The button is stored weakly, so this list does not keep it alive.
    listening_.emplace_back(btn, handle);
    return true;
}

int TalAgeInput::userAge() const {
    if (entry_.empty()) return 0;
    return PopupValue::toWhole(PopupValue::parseNumber(entry_));
}

void TalAgeInput::updateDisplay() {
    // yearUser receives the age itself, not a year; an empty entry gives 0.
    yearUser = userAge();
    if (txtAge_) {
        txtAge_->setText(shownEntry());
        txtAge_->setTextColor(ENTRY_COLOR);
    }
    // Cleared first, so an empty or out-of-range entry cannot keep an earlier 1: "0" turns red and
    // stays 0, "7" gives 1.
    correctValue = 0;
    if (entry_.empty()) return;
    if (yearUser < 1 || yearUser > 99) {
        if (txtAge_) txtAge_->setTextColor(WRONG_COLOR);
        return;
    }
    correctValue = 1;
}

void TalAgeInput::setAgeAdult(int age) {
    adultAge = age;
    updateDisplay();
}

// Can run twice, from dispose and then the destructor: the list is emptied and the flag cleared.
void TalAgeInput::releaseListeners() {
    for (auto& [on, handle] : listening_)
        if (auto o = on.lock()) o->removeEventListener(handle);
    listening_.clear();
    if (addedListening_) removeEventListener(added_);
    addedListening_ = false;
}

void TalAgeInput::dispose() {
    releaseListeners();
    if (mc) {
        removeChild(mc);
        mc.reset();
    }
    txtAge_.reset();
    TalEf::dispose();
}

bool TalAgeInput::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "ageAdult") {
        setAgeAdult(PopupValue::toWhole(value));
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalAgeInput::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "userAge") {
        out = double(userAge());
        return true;
    }
    if (name == "correctValue") {
        out = double(correctValue);
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

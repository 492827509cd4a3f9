#pragma once
// Named properties and parts of an object that description paths ("btn_ok.txt.textSize",
// "btnMainConsent.scaleX") reach. The controller asks the object first and falls back to
// the display properties every clip has (x, y, scaleX, scaleY, rotation, alpha, visible,
// width, height) and, for walking, to children by instance name.

#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
}

class IPopupPropertyHost {
public:
    virtual ~IPopupPropertyHost() = default;

    // Sets a property from a description or script value, converting it to the property's
    // type with PopupValue (a parameter arrives as text, a script value keeps its own type).
    // False when the object has no property of that name.
    virtual bool setPopupProperty(std::string_view name, const engine::Value& value) {
        (void)name;
        (void)value;
        return false;
    }
    // False when the object has no readable property of that name.
    virtual bool getPopupProperty(std::string_view name, engine::Value& out) const {
        (void)name;
        (void)out;
        return false;
    }
    // A named part a dotted path walks through ("txt", "bg"); null when there is none.
    virtual std::shared_ptr<engine::DisplayObject> popupMember(std::string_view name) const {
        (void)name;
        return nullptr;
    }
};

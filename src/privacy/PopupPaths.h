#pragma once
// Property paths of popup descriptions: a property name, or several joined by dots that
// walk from a target through named parts ("btnMainConsent.scaleX", "btn_ok.txt.textSize").
//
// Setting walks through every segment but the last, each of which must reach a clip; the
// last is set on the object reached. A last segment "frameS" or "frameP" sends that clip
// to a frame (a number, a text of digits when the clip has no such label, or a label)
// and stops or plays there. Reading walks through all segments.

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
}

class PopupPaths {
public:
    // Longest path accepted, in segments.
    static constexpr std::size_t MAX_SEGMENTS = 8;

    // False when the path walks through a missing object or one that is not a clip, or the
    // object reached has no such property.
    static bool set(engine::DisplayObject& target, std::string_view path, const engine::Value& value);
    // False when the path cannot be walked or the last property cannot be read.
    static bool get(const engine::DisplayObject& target, std::string_view path, engine::Value& out);

    // The object's own properties first (IPopupPropertyHost), then the display properties.
    static bool setProperty(engine::DisplayObject& object, std::string_view name, const engine::Value& value);
    static bool getProperty(const engine::DisplayObject& object, std::string_view name, engine::Value& out);
    // A named part: the object's own (IPopupPropertyHost::popupMember), else a child of
    // that instance name.
    static std::shared_ptr<engine::DisplayObject> member(const engine::DisplayObject& object, std::string_view name);

    // x, y, scaleX, scaleY, rotation, alpha, width, height (numbers) and visible.
    static bool setDisplayProperty(engine::DisplayObject& object, std::string_view name, const engine::Value& value);
    static bool getDisplayProperty(const engine::DisplayObject& object, std::string_view name, engine::Value& out);
};

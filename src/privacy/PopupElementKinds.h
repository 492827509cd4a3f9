#pragma once
// The kinds of popup elements by the prefix of an element's name (the part before its
// first underscore: "btn" for "btn_ok"). The element folder registers its kinds (ctrl,
// pic, vec, txt, btn, scroll, prtask, agebtns9, agebtns20) at start-up; an element name
// whose prefix has no kind is skipped by the controller (logged).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
}

class PopupElementKinds {
public:
    // Makes a new element; it must be an engine::MovieClip implementing IPopupElement.
    using Factory = std::function<std::shared_ptr<engine::DisplayObject>()>;

    // Adds or replaces the kind of a prefix.
    static void add(const std::string& prefix, Factory factory);
    static bool has(std::string_view prefix);
    // The prefix of an element or global-value name: the text before its first underscore
    // (the whole name when it has none).
    static std::string_view prefixOf(std::string_view name);
    // A new element for the name's prefix; null when the prefix has no kind or the factory
    // made something that is not a clip element.
    static std::shared_ptr<engine::DisplayObject> make(std::string_view elementName);
    static void resetForTests();

private:
    static std::map<std::string, Factory, std::less<>>& kinds();
};

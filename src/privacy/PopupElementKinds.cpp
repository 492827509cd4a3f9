/*
 * Keeps one table from name prefix to factory and builds popup elements from it. Registration has
 * to come before the first element of that prefix is made, and a later registration replaces the
 * earlier one.
 */
#include "src/privacy/PopupElementKinds.h"

#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupElement.h"

std::map<std::string, PopupElementKinds::Factory, std::less<>>& PopupElementKinds::kinds() {
    // Built on first use, so a registration that runs during static initialisation still finds a
    // constructed map.
    static std::map<std::string, Factory, std::less<>> all;
    return all;
}

void PopupElementKinds::add(const std::string& prefix, Factory factory) { kinds()[prefix] = std::move(factory); }

bool PopupElementKinds::has(std::string_view prefix) { return kinds().find(prefix) != kinds().end(); }

std::string_view PopupElementKinds::prefixOf(std::string_view name) { return name.substr(0, name.find('_')); }

std::shared_ptr<engine::DisplayObject> PopupElementKinds::make(std::string_view elementName) {
    auto it = kinds().find(prefixOf(elementName));
    if (it == kinds().end() || !it->second) return nullptr;
    auto made = it->second();
    // A factory that returns null fails these casts too, so callers get either a usable element or
    // null.
    if (!std::dynamic_pointer_cast<engine::MovieClip>(made) || !std::dynamic_pointer_cast<IPopupElement>(made))
        return nullptr;
    return made;
}

void PopupElementKinds::resetForTests() { kinds().clear(); }

#pragma once
// The slot a localizer keeps for its language picker (`McComboBox`). The picker itself is
// built elsewhere and registered with Localization::setPickerFactory; until then every
// localizer's slot stays empty and language changes come only from code.

#include <functional>
#include <memory>

#include "src/localization/LocLanguage.h"

namespace engine {
class DisplayObject;
}

class LocPicker {
public:
    virtual ~LocPicker() = default;
    // A new entry was added to the localizer: make its flag button.
    virtual void addLang(const std::shared_ptr<const LocLanguage>& entry) = 0;
    // The localizer made `entry` current: show its flag and name.
    virtual void redrawChosenLang(const LocLanguage& entry) = 0;
    // The picker's clip (the localizer re-fits its area fields whenever it joins the stage).
    virtual std::shared_ptr<engine::DisplayObject> displayObject() = 0;
};

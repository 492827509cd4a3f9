#pragma once
// The localizer of the cross-promotion client: the game's localizer without a language
// picker. It keeps the same saved choice, size adjustments, fitting and redraw.

#include <memory>
#include <string>

#include "src/localization/Localization.h"

class LocalizationTal : public Localization {
public:
    // The column count and alignment only matter to a picker, and there is none.
    explicit LocalizationTal(int columns = 3, std::string alignment = MENU_ALIGNMENT_CENTER);

    std::shared_ptr<LocPicker> mcComboBox() override { return nullptr; }
};

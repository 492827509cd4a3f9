#pragma once

namespace engine {
class Library;
}

// The language picker's library classes ("LocBtnMc", "LanguagesComboBox_20"); also has every
// localizer made from then on build its picker from the shared library's "LocComboBoxMc".
void registerPickerClasses(engine::Library& library);

#include "src/localization/RegisterPicker.h"

#include "engine/library/Library.h"
#include "src/localization/LanguagesComboBox_20.h"
#include "src/localization/LocBtnMc.h"
#include "src/localization/McComboBox.h"

void registerPickerClasses(engine::Library& library) {
    library.registerClass<LocBtnMc>(McComboBox::BUTTON_NAME);
    library.registerClass<LanguagesComboBox_20>(LanguagesComboBox_20::CLIP_NAME);
    // Looked up when each localizer is made, so a library set up later (or per test) is used.
    Localization::setPickerFactory([](Localization& owner, Localization::LanguageChange change, int columns,
                                      const std::string& alignment) -> std::shared_ptr<LocPicker> {
        engine::Library* shared = engine::Library::shared();
        if (!shared) return nullptr;
        return McComboBox::create(*shared, owner, std::move(change), columns, alignment);
    });
}

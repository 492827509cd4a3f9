/*
 * Binds two library class names to the C++ types that stand for them in the library.
 */
#include "src/privacy/RegisterSettingsButton.h"

#include "engine/library/Library.h"
#include "src/privacy/BtnConfig.h"
#include "src/privacy/BtnConfigHolder.h"

void registerSettingsButton(engine::Library& library) {
    library.registerClass<BtnConfig>("BtnConfigMc");
    library.registerClass<privacyTxtMc_21>("privacyTxtMc_21");
}

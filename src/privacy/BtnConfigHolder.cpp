#include "src/privacy/BtnConfigHolder.h"

#include "src/consent/BootUp.h"

privacyTxtMc_21::privacyTxtMc_21() {
    addFrameScript(1, [this] {
        stop();
        // Without start-up (a screen shown on its own) there is no settings button to add.
        if (!BootUp::exists()) return;
        BootUp::instance()->addConfigBtn(std::static_pointer_cast<engine::DisplayObjectContainer>(self()));
    });
}

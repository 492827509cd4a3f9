#include "src/consent/BootUp.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/TextField.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"
#include "src/storage/AppGroup.h"

namespace {
std::shared_ptr<BootUp>& slot() {
    static std::shared_ptr<BootUp> one;
    return one;
}
}  // namespace

std::shared_ptr<BootUp> BootUp::init() {
    if (!slot()) {
        static const Token token;
        slot() = std::make_shared<BootUp>(&token);
        engine::log("BootUp class");
        slot()->addEventListener(engine::DisplayEvents::ENTER_FRAME, slot().get(), &BootUp::initRoot);
    }
    engine::log("BootUp instance already created");
    return slot();
}

const std::shared_ptr<BootUp>& BootUp::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return slot();
}

BootUp::BootUp(const Token* token) {
    if (!token) throw std::logic_error("Instantiate with init() first");
}

void BootUp::resetForTests() { slot().reset(); }

void BootUp::log_trace(const std::string& text) const { engine::log("[BootUp] " + text); }

void BootUp::initRoot(engine::Event&) {
    log_trace("initRoot");
    removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &BootUp::initRoot);
    AppGroup::init();
    os_ = engine::DeviceInfo::platformCode().substr(0, 3);
    // No consent server to ask and nothing stored: the popups end at once.
    startApp();
}

void BootUp::startApp() {
    if (startAppStarted_) return;
    startAppStarted_ = true;
    log_trace("startApp() called");
    // No identifier service: no advertiser id, ad tracking limited, so no interest-based ads.
    advertiserId_.reset();
    trackingId_.reset();
    IBA_ = false;

    auto root = std::dynamic_pointer_cast<main>(this->root());
    if (root) {
        if (auto bar = root->clip("bar_content")) {
            bar->setVisible(true);
            bar->gotoAndStop(1);
            if (auto t = bar->getChildAs<engine::TextField>("loading"))
                root->locTx(t, LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, "caseUp");
            if (auto t = bar->getChildAs<engine::TextField>("wait"))
                root->locTx(t, LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1);
        }
    }
    networkState = std::make_shared<NetworkInfoState>(root ? root->adMob : nullptr);
    dispatchEvent(engine::Event(CONSENT_ACQUIRE));
    isInit_ = true;
    log_trace(" +++[CONSENT_ACQUIRE]:!!!!");
}

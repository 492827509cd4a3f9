#include "src/ads/NPushNotification.h"

#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"
#include "src/consent/BootUp.h"
#include "src/shell/NetworkInfoState.h"

NPushNotification::NPushNotification(std::shared_ptr<engine::DisplayObject> root) : root_(root) {}

void NPushNotification::askAuthorisation() {
    bool connected = false;
    try {
        if (auto net = BootUp::instance()->networkState) connected = net->isConnected();
    } catch (const std::exception&) {
    }
    engine::log(std::string("[NPushNotification] askAuthorisation : is connected  : ") +
                (connected ? "true" : "false"));
    // No push service on this device.
    engine::log("[NPushNotification] Firebase not supported");
}

#include "src/shell/NetworkStateService.h"

#include "engine/device/Application.h"

namespace {
std::shared_ptr<NetworkStateService>& slot() {
    static std::shared_ptr<NetworkStateService> service;
    return service;
}
}  // namespace

const std::shared_ptr<NetworkStateService>& NetworkStateService::current() { return slot(); }

void NetworkStateService::install(std::shared_ptr<NetworkStateService> service) { slot() = std::move(service); }

void NetworkStateService::setReachable(bool reachable) {
    reachable_ = reachable;
    dispatchEvent(engine::Event(CHANGE));
    // The runtime reports the same change app-wide, where the cross-promotion client hears it.
    engine::Application::instance().dispatchEvent(engine::Event(CHANGE));
}

#pragma once
// The device's network-state service: whether the network is reachable now, and a "networkChange"
// event each time the runtime reports a change. A device without such a service has none installed
// (current() is null); this desktop build installs none, so the watcher stays idle. A host that can
// observe reachability, or a test, installs one and reports changes through setReachable(); each
// change is also dispatched as "networkChange" on engine::Application, as the runtime does.

#include <memory>

#include "engine/core/EventDispatcher.h"

class NetworkStateService : public engine::EventDispatcher {
public:
    static constexpr const char* CHANGE = "networkChange";

    explicit NetworkStateService(bool reachable = true) : reachable_(reachable) {}

    // The installed service; null when the device has none.
    static const std::shared_ptr<NetworkStateService>& current();
    static void install(std::shared_ptr<NetworkStateService> service);

    bool reachable() const { return reachable_; }
    // Records the new state and reports the change, as the runtime does for every change it sees,
    // the same state included (a switch from one network to another).
    void setReachable(bool reachable);

private:
    bool reachable_;
};

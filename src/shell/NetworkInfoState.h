#pragma once
// The network watcher on a device without a network-state service: it never hears of a
// change and reports the network as unreachable. The watcher over the network-state service
// (reloading ads and re-authenticating when the connection comes back) replaces it.

#include <memory>

#include "engine/display/Sprite.h"

class AdMobAsV3;

class NetworkInfoState : public engine::Sprite {
public:
    explicit NetworkInfoState(std::shared_ptr<AdMobAsV3> adMob);

    // Whether the device offers a network-state service at all.
    static bool isSupported() { return false; }
    // The service's reachability now (unreachable without a service).
    static bool isReachable() { return false; }
    bool isConnected() const { return isReachable(); }

private:
    std::weak_ptr<AdMobAsV3> adMob_;
};

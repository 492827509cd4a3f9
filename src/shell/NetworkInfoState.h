#pragma once
// The network watcher: follows the device's reachability through the network-state service and,
// when the network comes back, has the ad manager preload its interstitial and rewarded ad again
// and has the cross-promotion client authenticate again. It records the state at the first change
// it hears of and reacts from the second on. While the ad manager is in deactivate mode (an ad or
// the store has the screen) the reload waits for its ACTIVATE_ON, so several reconnections in the
// background make one reload. Without a network-state service it never reacts.

#include <memory>

#include "engine/display/Sprite.h"

class AdMobAsV3;
namespace engine {
class NetworkState;
}

class NetworkInfoState : public engine::Sprite {
public:
    explicit NetworkInfoState(std::shared_ptr<AdMobAsV3> adMob);
    ~NetworkInfoState() override;

    // Whether the device offers a network-state service at all.
    static bool isSupported();
    // The service's reachability now; unreachable without a service (nothing can be asserted then).
    static bool isReachable();
    bool isConnected() const { return isReachable(); }

    // A change has been seen.
    bool inited() const { return _inited; }

    // Removes any installed network-state service, as a start on a device without one.
    static void resetForTests();

private:
    void changeHandler(engine::Event& event);
    void onActivateOn(engine::Event& event);
    void reload();

    std::weak_ptr<AdMobAsV3> adMob_;
    std::shared_ptr<engine::NetworkState> service_;
    bool _inited = false;
    bool previous_ = false;
};

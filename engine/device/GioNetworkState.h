#pragma once
// The desktop network-state service on GIO's network monitor (NetworkManager where it runs,
// the kernel's routing table otherwise). The monitor's signals are attached to a main context
// of our own, which pump() runs without blocking from the frame loop; so GIO never calls us on
// another thread and the game's listeners run between frames.

#include <memory>

#include "engine/device/NetworkState.h"

using GMainContext = struct _GMainContext;
using GNetworkMonitor = struct _GNetworkMonitor;

namespace engine {

class GioNetworkState : public NetworkState {
public:
    // Null when GIO cannot give a monitor.
    static std::shared_ptr<GioNetworkState> open();
    ~GioNetworkState() override;
    GioNetworkState(const GioNetworkState&) = delete;
    GioNetworkState& operator=(const GioNetworkState&) = delete;

    bool networkAvailable() const override { return available_; }
    Connectivity connectivity() const override { return connectivity_; }
    void pump() override;

private:
    GioNetworkState() = default;
    void read();
    static void onChanged(GNetworkMonitor* monitor, int available, void* self);

    GMainContext* context_ = nullptr;
    GNetworkMonitor* monitor_ = nullptr;
    unsigned long handler_ = 0;
    int pending_ = 0;
    bool available_ = true;
    Connectivity connectivity_ = Connectivity::Full;
};

}  // namespace engine

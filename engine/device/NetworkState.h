#pragma once
// The device's network-state service: whether a network is up, how far it reaches, and a
// "networkChange" event for each change the system reports (the same state included: a
// switch from one network to another). Each change is dispatched on the service and then on
// engine::Application, where app-wide listeners hear it.
//
// Changes are delivered from the frame loop (pumpCurrent()), never from another thread, so
// listeners may touch the display tree. A device without such a service has none installed:
// current() is null and nothing can be said about the network.
//
// The desktop service sits on GIO's network monitor (GioNetworkState); tests and headless runs
// use RecordingNetworkState, whose changes they make themselves.

#include <memory>

#include "engine/core/EventDispatcher.h"

namespace engine {

class NetworkState : public EventDispatcher {
public:
    static constexpr const char* CHANGE = "networkChange";

    // How far the network reaches.
    enum class Connectivity {
        Local,    // no route out of this machine
        Limited,  // a network, but not the internet
        Portal,   // behind a captive portal (a sign-in page)
        Full,     // the internet
    };

    ~NetworkState() override = default;

    virtual bool networkAvailable() const = 0;
    virtual Connectivity connectivity() const = 0;
    // A network is up and reaches beyond this machine.
    bool reachable() const { return networkAvailable() && connectivity() != Connectivity::Local; }

    // Delivers the changes noticed since the last call.
    virtual void pump() {}

    // The installed service; null when the device has none.
    static const std::shared_ptr<NetworkState>& current();
    static void install(std::shared_ptr<NetworkState> service);
    // Once per frame, from the frame loop.
    static void pumpCurrent();

    static const char* connectivityName(Connectivity connectivity);

protected:
    // Dispatches CHANGE on this service, then on the application.
    void reportChange();
};

// A service whose state the caller sets: tests, headless runs, and machines without GIO where
// a caller still wants to describe the network. Each set reports one change at once.
class RecordingNetworkState : public NetworkState {
public:
    explicit RecordingNetworkState(bool reachable = true);

    bool networkAvailable() const override { return available_; }
    Connectivity connectivity() const override { return connectivity_; }

    void setReachable(bool reachable);
    void setState(bool available, Connectivity connectivity);
    int changesReported() const { return changes_; }

private:
    bool available_;
    Connectivity connectivity_;
    int changes_ = 0;
};

// The desktop's service: GIO's network monitor where this build has GIO, else none (null).
std::shared_ptr<NetworkState> openDesktopNetworkState();

}  // namespace engine

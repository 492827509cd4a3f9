/*
 * Keeps the installed network-state service in one static slot and hands the frame loop's pump to
 * it. A service that notices a change calls reportChange(), which tells its own listeners before
 * the application's. The recording service does this straight from setState(), without waiting for
 * a pump.
 */
#include "engine/device/NetworkState.h"

#include "engine/device/Application.h"

namespace engine {

namespace {
// Function-local, so the slot is built on first use, whichever source file asks first, and starts
// out null.
std::shared_ptr<NetworkState>& slot() {
    static std::shared_ptr<NetworkState> service;
    return service;
}
}  // namespace

const std::shared_ptr<NetworkState>& NetworkState::current() { return slot(); }

void NetworkState::install(std::shared_ptr<NetworkState> service) { slot() = std::move(service); }

void NetworkState::pumpCurrent() {
    // A listener may install another service while this one delivers.
    if (auto service = slot()) service->pump();
}

const char* NetworkState::connectivityName(Connectivity connectivity) {
    switch (connectivity) {
        case Connectivity::Local:
            return "local";
        case Connectivity::Limited:
            return "limited";
        case Connectivity::Portal:
            return "portal";
        case Connectivity::Full:
            return "full";
    }
    return "local";
}

void NetworkState::reportChange() {
    dispatchEvent(Event(CHANGE));
    Application::instance().dispatchEvent(Event(CHANGE));
}

RecordingNetworkState::RecordingNetworkState(bool reachable)
    : available_(reachable), connectivity_(reachable ? Connectivity::Full : Connectivity::Local) {}

void RecordingNetworkState::setReachable(bool reachable) {
    setState(reachable, reachable ? Connectivity::Full : Connectivity::Local);
}

// The new values and the counter are stored before reporting, so a listener reading the service
// sees the new state.
void RecordingNetworkState::setState(bool available, Connectivity connectivity) {
    available_ = available;
    connectivity_ = connectivity;
    ++changes_;
    reportChange();
}

}  // namespace engine

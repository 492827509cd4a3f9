#include "engine/device/GioNetworkState.h"

#include <gio/gio.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Enough for a burst of changes in one frame; more wait for the next frame.
constexpr int kMaxDispatchesPerPump = 32;

NetworkState::Connectivity fromGio(GNetworkConnectivity c) {
    switch (c) {
        case G_NETWORK_CONNECTIVITY_LOCAL:
            return NetworkState::Connectivity::Local;
        case G_NETWORK_CONNECTIVITY_LIMITED:
            return NetworkState::Connectivity::Limited;
        case G_NETWORK_CONNECTIVITY_PORTAL:
            return NetworkState::Connectivity::Portal;
        case G_NETWORK_CONNECTIVITY_FULL:
            return NetworkState::Connectivity::Full;
    }
    return NetworkState::Connectivity::Local;
}
}  // namespace

std::shared_ptr<GioNetworkState> GioNetworkState::open() {
    // The default monitor is made once per process and attaches its sources to the
    // thread-default context of that moment: one context of ours, kept for the run.
    static GMainContext* const context = g_main_context_new();
    std::shared_ptr<GioNetworkState> service(new GioNetworkState());
    service->context_ = g_main_context_ref(context);
    g_main_context_push_thread_default(context);
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    g_main_context_pop_thread_default(context);
    if (!monitor) return nullptr;
    service->monitor_ = G_NETWORK_MONITOR(g_object_ref(monitor));
    service->handler_ =
        g_signal_connect(service->monitor_, "network-changed", G_CALLBACK(&GioNetworkState::onChanged), service.get());
    service->read();
    log(std::string("[network] GIO monitor: ") + (service->available_ ? "network up" : "no network") + ", " +
        connectivityName(service->connectivity_));
    return service;
}

GioNetworkState::~GioNetworkState() {
    if (monitor_) {
        if (handler_) g_signal_handler_disconnect(monitor_, handler_);
        g_object_unref(monitor_);
    }
    if (context_) g_main_context_unref(context_);
}

void GioNetworkState::onChanged(GNetworkMonitor*, int, void* self) { ++static_cast<GioNetworkState*>(self)->pending_; }

void GioNetworkState::read() {
    available_ = g_network_monitor_get_network_available(monitor_) != FALSE;
    connectivity_ = fromGio(g_network_monitor_get_connectivity(monitor_));
}

void GioNetworkState::pump() {
    if (!context_) return;
    for (int i = 0; i < kMaxDispatchesPerPump && g_main_context_iteration(context_, FALSE); ++i) {
    }
    if (pending_ == 0) return;
    pending_ = 0;
    // One report per pump: the listeners read the state as it stands now.
    read();
    reportChange();
}

}  // namespace engine

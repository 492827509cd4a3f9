/*
 * Queues each request's callback under a rising handle and calls it from pump() with one fixed
 * error result. get(), post() and loadBytes() ignore their address and options and meet in
 * refuse(). The queue stays sorted by handle, which pump() relies on to know where to stop.
 */
#include "engine/net/OfflineWebClient.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

WebHandle OfflineWebClient::get(std::string_view, WebCallback callback, const WebOptions&) {
    return refuse(std::move(callback));
}

WebHandle OfflineWebClient::post(std::string_view, const FormFields&, WebCallback callback, const WebOptions&) {
    return refuse(std::move(callback));
}

WebHandle OfflineWebClient::loadBytes(std::string_view, WebCallback callback, const WebOptions&) {
    return refuse(std::move(callback));
}

WebHandle OfflineWebClient::refuse(WebCallback callback) {
    const WebHandle handle = nextHandle_++;
    pending_.push_back({handle, std::move(callback)});
    return handle;
}

bool OfflineWebClient::cancel(WebHandle handle) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.handle == handle; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

bool OfflineWebClient::isPending(WebHandle handle) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.handle == handle; });
}

void OfflineWebClient::pump() {
    // A handler that calls pump() again returns here instead of starting a nested delivery.
    if (delivering_ || pending_.empty()) return;
    delivering_ = true;
    // Requests made by the callbacks themselves wait for the next pump, as real replies would.
    const WebHandle last = nextHandle_ - 1;
    WebResult result;
    result.error = kError;
    // With handles 1 and 2 waiting, last is 2; if the first handler makes a request it gets 3,
    // which stays queued.
    while (!pending_.empty() && pending_.front().handle <= last) {
        // Taken off the queue before the call, because the handler may itself cancel or add
        // requests.
        Pending item = std::move(pending_.front());
        pending_.pop_front();
        try {
            if (item.callback) item.callback(result);
        } catch (const std::exception& e) {
            log(std::string("[WebClient] error in a reply handler: ") + e.what());
        } catch (...) {
            log("[WebClient] error in a reply handler");
        }
    }
    delivering_ = false;
}

}  // namespace engine

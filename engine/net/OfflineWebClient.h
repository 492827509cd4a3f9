#pragma once
// A web client that never opens a connection: every request fails as a refused
// connection would (no status, no body), answered at the next pump() in the
// order the requests were made. Headless runs use it so their frames depend on
// nothing outside the run.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/net/WebService.h"

namespace engine {

class OfflineWebClient : public WebService {
public:
    // The error every request gets.
    static constexpr const char* kError = "Couldn't connect to server (offline run: no connection is made)";

    WebHandle get(std::string_view url, WebCallback callback, const WebOptions& options = {}) override;
    WebHandle post(std::string_view url, const FormFields& fields, WebCallback callback,
                   const WebOptions& options = {}) override;
    WebHandle loadBytes(std::string_view url, WebCallback callback, const WebOptions& options = {}) override;

    bool cancel(WebHandle handle) override;
    void cancelAll() override { pending_.clear(); }
    bool isPending(WebHandle handle) const override;
    std::size_t pendingCount() const override { return pending_.size(); }

    void pump() override;

    // How many requests were made, for tests and the run's log.
    std::uint64_t requestCount() const { return nextHandle_ - 1; }

private:
    struct Pending {
        WebHandle handle;
        WebCallback callback;
    };

    WebHandle refuse(WebCallback callback);

    std::deque<Pending> pending_;
    WebHandle nextHandle_ = 1;
    bool delivering_ = false;
};

}  // namespace engine

/*
 * Chooses which web service the game talks to and supplies the default one. NetworkWeb keeps no
 * state: each call is passed to the single WebClient::instance(), which is created by the first
 * such call.
 */
#include "engine/net/WebService.h"

#include "engine/net/WebClient.h"

namespace engine {

namespace {

// The real client behind the interface, so the client itself stays a plain class.
class NetworkWeb final : public WebService {
public:
    WebHandle get(std::string_view url, WebCallback callback, const WebOptions& options) override {
        return WebClient::instance().get(url, std::move(callback), options);
    }
    WebHandle post(std::string_view url, const FormFields& fields, WebCallback callback,
                   const WebOptions& options) override {
        return WebClient::instance().post(url, fields, std::move(callback), options);
    }
    WebHandle loadBytes(std::string_view url, WebCallback callback, const WebOptions& options) override {
        return WebClient::instance().loadBytes(url, std::move(callback), options);
    }
    bool cancel(WebHandle handle) override { return WebClient::instance().cancel(handle); }
    void cancelAll() override { WebClient::instance().cancelAll(); }
    bool isPending(WebHandle handle) const override { return WebClient::instance().isPending(handle); }
    std::size_t pendingCount() const override { return WebClient::instance().pendingCount(); }
    void pump() override { WebClient::instance().pump(); }
};

NetworkWeb& networkWeb() {
    static NetworkWeb web;
    return web;
}

// Not owned: whoever installs a service must keep it alive until another, or nullptr, replaces it.
WebService* installed = nullptr;

}  // namespace

// Looked up on every call, so a change takes effect at once. Requests begun on the earlier service
// stay there, and their handles mean nothing to the new one.
WebService& WebService::current() { return installed ? *installed : networkWeb(); }

void WebService::setCurrent(WebService* service) { installed = service; }

}  // namespace engine

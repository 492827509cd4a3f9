#pragma once
// The web as the game reaches it: GET, form POST and byte downloads, answered
// from pump() (never inside the call that started a request), with cancel().
//
// The game asks WebService::current(). Unless a host installs another, that is
// the real web client (WebClient::instance()). A headless run installs the
// offline client, which answers every request as a refused connection, so a
// script gives the same frames on any machine, networked or not.

#include <cstddef>
#include <string_view>

#include "engine/net/WebResult.h"

namespace engine {

class WebService {
public:
    virtual ~WebService() = default;

    virtual WebHandle get(std::string_view url, WebCallback callback, const WebOptions& options = {}) = 0;
    virtual WebHandle post(std::string_view url, const FormFields& fields, WebCallback callback,
                           const WebOptions& options = {}) = 0;
    virtual WebHandle loadBytes(std::string_view url, WebCallback callback, const WebOptions& options = {}) = 0;

    // True when the request was still pending; its callback will never run.
    virtual bool cancel(WebHandle handle) = 0;
    virtual void cancelAll() = 0;
    virtual bool isPending(WebHandle handle) const = 0;
    virtual std::size_t pendingCount() const = 0;

    // Moves requests on and delivers the callbacks of finished ones; the host
    // calls it once per frame.
    virtual void pump() = 0;

    static WebService& current();
    // nullptr goes back to the real web client.
    static void setCurrent(WebService* service);
};

}  // namespace engine

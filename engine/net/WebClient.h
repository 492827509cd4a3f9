#pragma once
// The app's one web client: libcurl's multi interface, driven from the main loop.
//
// The host calls pump() once per frame; it never waits on the network. Callbacks
// are delivered only from pump(), never inside the call that started the request,
// so code may start a request and then set up the state its callback reads.
// cancel() guarantees that the request's callback will not run, even when its
// reply has already arrived and is waiting for the next pump().
//
// Only https is allowed unless http is switched on (the build setting for runs
// against the loopback server, or setAllowHttp() in tests). Certificates are
// checked. Redirects are followed by the client itself, at most
// WebOptions::maxRedirects of them, and only to the request's own host (or one
// the request names) without leaving https; any other redirect is a failed
// request. A reply outside 200..299 is an error whose result carries the status
// and the body.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/net/WebResult.h"

namespace engine {

class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    static WebClient& instance();

    // GET; the reply body is text for the caller to read (WebResult::text()).
    WebHandle get(std::string_view url, WebCallback callback, const WebOptions& options = {});
    // POST of form fields as application/x-www-form-urlencoded.
    WebHandle post(std::string_view url, const FormFields& fields, WebCallback callback,
                   const WebOptions& options = {});
    // GET of raw bytes (pictures); the same as get() but says so at the call site.
    WebHandle loadBytes(std::string_view url, WebCallback callback, const WebOptions& options = {});

    // True when the request was still pending; its callback will never run.
    bool cancel(WebHandle handle);
    void cancelAll();
    bool isPending(WebHandle handle) const;
    std::size_t pendingCount() const { return transfers_.size() + ready_.size(); }

    // Moves transfers on and delivers the callbacks of finished requests.
    void pump();

    // Tests only: pumps, waiting on the network, until nothing is pending or
    // maxMs has passed. Answers whether everything finished.
    bool pumpUntilIdle(int maxMs);
    // Tests only: waits until no transfer is running, without delivering any
    // callback, so a test can cancel a request whose reply is already in.
    bool settleUntilIdle(int maxMs);

    // Why a redirect from `from` to `to` may not be followed; nothing when it may.
    // http counts as https only when `allowHttp` is set, and never after https.
    static std::optional<std::string> redirectRefusal(std::string_view from, std::string_view to,
                                                      const WebOptions& options, bool allowHttp);

    void setAllowHttp(bool allow) { allowHttp_ = allow; }
    bool allowHttp() const { return allowHttp_; }

private:
    struct Transfer;
    struct Ready {
        std::uint64_t seq;
        WebHandle handle;
        WebCallback callback;
        WebResult result;
    };

    WebHandle start(std::string_view url, const FormFields* fields, WebCallback callback, const WebOptions& options);
    // Gives the transfer a fresh easy handle for its current address and adds it; false on failure.
    bool launch(Transfer& t);
    // A finished 3xx reply with a Location: starts the next leg, or answers why not.
    std::optional<std::string> follow(Transfer& t, long status);
    void fail(WebHandle handle, WebCallback callback, std::string error);
    void drive();
    void harvest();
    void deliver();
    bool waitForNetwork(int maxMs);

    static std::size_t writeReply(char* data, std::size_t size, std::size_t count, void* user);

    void* multi_ = nullptr;  // CURLM*
    std::unordered_map<WebHandle, std::unique_ptr<Transfer>> transfers_;
    std::deque<Ready> ready_;
    WebHandle nextHandle_ = 1;
    std::uint64_t nextSeq_ = 1;
    bool allowHttp_;
    bool delivering_ = false;
    std::string userAgent_;
};

}  // namespace engine

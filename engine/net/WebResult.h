#pragma once
// What a web request hands its callback, and the form fields a POST sends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct WebResult {
    bool ok = false;
    int status = 0;     // HTTP status; 0 when no reply came (refused, timed out, not allowed)
    Bytes body;         // kept for non-2xx replies too, for logging
    std::string error;  // empty when ok

    std::string text() const { return std::string(body.begin(), body.end()); }
};

// Ordered, because the servers see the fields in the order the game adds them.
using FormFields = std::vector<std::pair<std::string, std::string>>;

using WebCallback = std::function<void(const WebResult&)>;

// 0 is never a live request.
using WebHandle = std::uint64_t;

struct WebOptions {
    int timeoutMs = 15000;  // for the whole request, redirects included
    std::size_t maxBytes = 4u * 1024u * 1024u;
    // Redirects are followed to https addresses on the request's own host, or on one of
    // redirectHosts; any other redirect, or one more than this, fails the request.
    int maxRedirects = 3;
    std::vector<std::string> redirectHosts;
};

}  // namespace engine

#pragma once
// A base address for the publisher's servers given at run time (--servers):
// https anywhere, plain http only on the loopback interface (a local simulator),
// no user name or password, nothing but the address itself.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ServerAddress {
    std::string base;        // always ends in "/"
    bool plainHttp = false;  // http on the loopback interface

    // Nothing when the text is not such an address.
    static std::optional<ServerAddress> parse(std::string_view text);
};

}  // namespace engine

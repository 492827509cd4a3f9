/*
 * Checks a base address piece by piece and returns it with a closing slash, or nothing at the
 * first rule it breaks. parse() splits off the scheme and the authority, then the host and port,
 * and decides last whether that scheme is allowed for that host.
 */
#include "engine/net/ServerAddress.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isLoopback(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// Five digits at most keep the value from overflowing; "0" and "65536" fail the range, while
// "00080" passes as 80.
bool validPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<ServerAddress> ServerAddress::parse(std::string_view text) {
    // Without the cast, bytes above 0x7F would be negative where char is signed and be refused as
    // control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string scheme = lower(text.substr(0, schemeEnd));
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t pathStart = std::min(text.find('/', hostStart), text.size());
    const std::string_view authority = text.substr(hostStart, pathStart - hostStart);
    // A query or fragment would swallow the paths put after the base.
    if (authority.empty() || text.find_first_of("@?#\\") != std::string_view::npos) return std::nullopt;

    std::string_view host = authority, port;
    // Bracketed IPv6 hosts contain colons themselves, so they are split first: "[::1]:8080" gives
    // host "[::1]" and port "8080".
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
            if (!validPort(port)) return std::nullopt;
        }
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (host.empty() || !validPort(port)) return std::nullopt;
    }

    ServerAddress address;
    if (scheme == "https") {
        address.plainHttp = false;
    } else if (scheme == "http" && isLoopback(lower(host))) {
        address.plainHttp = true;
    } else {
        return std::nullopt;
    }
    // Scheme and host were compared in lower case, but base keeps the spelling it was given.
    address.base = std::string(text);
    if (address.base.back() != '/') address.base += '/';
    return address;
}

}  // namespace engine

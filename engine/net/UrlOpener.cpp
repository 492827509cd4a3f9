/*
 * Checks each address before anything is opened. open() passes the request to vet(), then hands
 * the result, possibly rewritten to a store web page, to the current opener's launch(), or the
 * original text to refused(). The current opener is one process-wide pointer with a logging
 * fallback.
 */
#include "engine/net/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool hasControlCharacters(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Text after "scheme://" must start with a host.
bool hasHost(std::string_view rest) { return !rest.empty() && rest.front() != '/' && rest.front() != '?'; }

class LoggingOpener : public UrlOpener {
protected:
    bool launch(const std::string& url, std::string_view window) override {
        log("[UrlOpener] not opened (no opener installed): " + url);
        // Counts as accepted, so open() answers the same as with a launched address.
        return true;
    }
};

LoggingOpener& loggingOpener() {
    static LoggingOpener opener;
    return opener;
}

// Not owned: the installed opener must outlive its use, or be replaced through setCurrent() before
// it is destroyed.
UrlOpener* installed = nullptr;

}  // namespace

// Accepts by listing what is allowed; whatever matches no branch falls through to the final
// refusal. Web addresses come back unchanged, including the case of their scheme.
std::optional<std::string> UrlOpener::vet(std::string_view url) {
    if (url.empty() || hasControlCharacters(url)) return std::nullopt;
    if (startsWithNoCase(url, "https://")) {
        if (!hasHost(url.substr(8))) return std::nullopt;
        return std::string(url);
    }
    if (startsWithNoCase(url, "http://")) {
        if (!hasHost(url.substr(7))) return std::nullopt;
        return std::string(url);
    }
    if (startsWithNoCase(url, "market://")) {
        const std::string_view rest = url.substr(9);
        // The scheme matches in any case, but "details?" and "search?" must be lower case. The
        // query is carried over as it stands.
        if (rest.substr(0, 8) == "details?") return "https://play.google.com/store/apps/" + std::string(rest);
        if (rest.substr(0, 7) == "search?") return "https://play.google.com/store/" + std::string(rest);
        return std::nullopt;
    }
    if (startsWithNoCase(url, "itms-apps://")) {
        const std::string_view rest = url.substr(12);
        for (std::string_view host : {"itunes.apple.com/", "apps.apple.com/"}) {
            if (startsWithNoCase(rest, host) && rest.size() > host.size()) {
                return "https://apps.apple.com/" + std::string(rest.substr(host.size()));
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool UrlOpener::open(std::string_view url, std::string_view window) {
    const auto address = vet(url);
    if (!address) {
        refused(url);
        return false;
    }
    return launch(*address, window);
}

UrlOpener& UrlOpener::current() { return installed ? *installed : loggingOpener(); }

void UrlOpener::setCurrent(UrlOpener* opener) { installed = opener; }

}  // namespace engine

/*
 * Keeps the current application-services object in a replaceable slot, desktop by default, and
 * looks up the scripted defaults as text or as a whole number.
 */
#include <charconv>

#include "src/consent/ApplicationServicesDesktop.h"
#include "src/consent/ApplicationServicesScripted.h"

namespace {
std::shared_ptr<IApplicationServices>& slot() {
    static std::shared_ptr<IApplicationServices> one = std::make_shared<ApplicationServicesDesktop>();
    return one;
}
}  // namespace

IApplicationServices& IApplicationServices::current() { return *slot(); }

void IApplicationServices::install(std::shared_ptr<IApplicationServices> services) {
    slot() = services ? std::move(services) : std::make_shared<ApplicationServicesDesktop>();
}

std::optional<std::string> ApplicationServicesScripted::defaultsText(std::string_view key) const {
    auto it = defaults.find(key);
    if (it == defaults.end()) return std::nullopt;
    return it->second;
}

std::optional<int> ApplicationServicesScripted::defaultsInt(std::string_view key) const {
    auto it = defaults.find(key);
    if (it == defaults.end()) return std::nullopt;
    int v = 0;
    const auto& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The entire text must be one number that fits an int: "12" gives 12, while "12x", an empty
    // text or an overflowing value gives null, just as a missing key does.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

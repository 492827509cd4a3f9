/*
 * Keeps one push service for the whole process behind a function-local slot, filled with the
 * desktop service when a lookup finds it empty. Installing another service replaces the slot's
 * content, so callers that kept the earlier pointer still use the earlier one.
 */
#include "src/ads/PushExtension.h"

#include "src/ads/DesktopPushExtension.h"

namespace {
std::shared_ptr<PushExtension>& slot() {
    static std::shared_ptr<PushExtension> one;
    return one;
}
}  // namespace

std::string PushExtension::statusName(AuthorisationStatus status) {
    switch (status) {
        case AuthorisationStatus::Authorised:
            return "authorized";
        case AuthorisationStatus::NotDetermined:
            return "not_determined";
        case AuthorisationStatus::Denied:
            return "denied";
        case AuthorisationStatus::Other:
            break;
    }
    // Other breaks out of the switch to here, so every status without its own case is named
    // "ephemeral".
    return "ephemeral";
}

std::shared_ptr<PushExtension> PushExtension::shared() {
    if (!slot()) slot() = std::make_shared<DesktopPushExtension>();
    return slot();
}

void PushExtension::setCurrent(std::shared_ptr<PushExtension> service) { slot() = std::move(service); }

/*
 * Counts initialisation attempts, including those that throw, and sends status changes after
 * storing them, so listeners reading authorisationStatus() get the new value.
 */
#include "src/ads/ScriptedPushExtension.h"

#include <stdexcept>

void ScriptedPushExtension::initCore() {
    ++coreInits;
    if (!coreError.empty()) throw std::runtime_error(coreError);
}

void ScriptedPushExtension::changeStatus(AuthorisationStatus to) {
    status = to;
    PushEvent event(AUTHORISATION_CHANGED);
    dispatchEvent(event);
}

PushEvent ScriptedPushExtension::notification(const std::string& type, const std::string& payload) {
    PushEvent event(type);
    event.payload = payload;
    event.state = "active";
    return event;
}

#pragma once
// A push service whose answers are set by the caller and whose calls are recorded, for tests
// and scripted runs. Events are delivered when the caller sends them (`send`, `changeStatus`),
// as the service's answers would arrive between frames.

#include <optional>
#include <string>

#include "src/ads/PushExtension.h"

class ScriptedPushExtension : public PushExtension {
public:
    // --- scripted answers ---
    bool supported = true;
    std::string coreError;  // non-empty: initCore throws it
    AuthorisationStatus status = AuthorisationStatus::NotDetermined;

    // --- recorded calls ---
    int coreInits = 0;
    std::optional<Setup> setUpWith;
    std::optional<bool> consent;
    int authorisationRequests = 0;
    int registrations = 0;

    void initCore() override;
    bool isSupported() const override { return supported; }
    void setup(const Setup& s) override { setUpWith = s; }
    void provideUserConsent(bool c) override { consent = c; }
    AuthorisationStatus authorisationStatus() const override { return status; }
    void requestAuthorisation() override { ++authorisationRequests; }
    void registerForNotifications() override { ++registrations; }

    // The status changes (the player answered the system prompt, or changed the settings).
    void changeStatus(AuthorisationStatus to);
    // A registration or notification event.
    void send(PushEvent event) { dispatchEvent(event); }
    static PushEvent notification(const std::string& type, const std::string& payload);
};

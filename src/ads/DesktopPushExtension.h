#pragma once
// The push service on a desktop: there is none, so it is not supported and never answers.

#include "src/ads/PushExtension.h"

class DesktopPushExtension : public PushExtension {
public:
    void initCore() override {}
    bool isSupported() const override { return false; }
    void setup(const Setup&) override {}
    void provideUserConsent(bool) override {}
    AuthorisationStatus authorisationStatus() const override { return AuthorisationStatus::NotDetermined; }
    void requestAuthorisation() override {}
    void registerForNotifications() override {}
};

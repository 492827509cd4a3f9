#pragma once
// No advertising extension: nothing is supported; a request that comes anyway fails.

#include "src/consent/IConsentForm.h"

class ConsentFormDesktop : public IConsentForm {
public:
    bool isSupported() const override { return false; }
    void requestConsentInfoUpdate(const ConsentRequestParameters&, Done, Failed failed) override {
        if (failed) failed(0, "no advertising extension");
    }
    bool isConsentFormAvailable() const override { return false; }
    void loadForm(Done, Done failed) override {
        if (failed) failed();
    }
    int consentStatus() const override { return -1; }
    void showForm(Done) override {}
};

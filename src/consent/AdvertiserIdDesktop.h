/*
 * Answers an authorisation request with DENIED inside the call itself but drops an identifier
 * request's callback unheard, so a caller must check isSupported() before it waits for an
 * identifier.
 */
#pragma once
// No advertiser-id extension: unsupported, no prompt, no identifier.

#include "src/consent/IAdvertiserId.h"

class AdvertiserIdDesktop : public IAdvertiserId {
public:
    bool isSupported() const override { return false; }
    std::string version() const override { return ""; }
    TrackingAuthorisation authorisationStatus() const override { return TrackingAuthorisation::DENIED; }
    void requestAuthorisation(std::function<void(TrackingAuthorisation)> answered) override {
        if (answered) answered(TrackingAuthorisation::DENIED);
    }
    void getAdvertisingId(Received) override {}
};

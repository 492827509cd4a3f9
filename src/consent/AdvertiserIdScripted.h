#pragma once
// An advertiser-id service a test scripts: the status, the prompt's answer and the
// identifier, each given at once or held until the test delivers it.

#include <optional>
#include <string>
#include <vector>

#include "src/consent/IAdvertiserId.h"

class AdvertiserIdScripted : public IAdvertiserId {
public:
    bool supported = true;
    std::string versionText = "1.0";
    TrackingAuthorisation status = TrackingAuthorisation::NOT_DETERMINED;
    // Set: the prompt answers this at once; unset: the answer waits for answerPrompt().
    std::optional<TrackingAuthorisation> promptAnswer;
    // Answer identifier requests at once with `id` / `limitAdTracking`; off: deliverId().
    bool answerIdAtOnce = false;
    std::optional<std::string> id = std::string("00000000-aaaa-bbbb-cccc-000000000001");
    bool limitAdTracking = false;

    // --- what the code asked ---
    int prompts = 0;
    int idRequests = 0;

    bool isSupported() const override { return supported; }
    std::string version() const override { return versionText; }
    TrackingAuthorisation authorisationStatus() const override { return status; }
    void requestAuthorisation(std::function<void(TrackingAuthorisation)> answered) override;
    void getAdvertisingId(Received received) override;

    // The player answers the prompt; false when no prompt is open.
    bool answerPrompt(TrackingAuthorisation answer);
    // Every waiting identifier request hears `id` / `limitAdTracking`; false when none waits.
    bool deliverId();

private:
    std::function<void(TrackingAuthorisation)> prompt_;
    std::vector<Received> waiting_;
};

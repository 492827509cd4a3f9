#pragma once
// How consent shapes an ad request: the maximum content rating, and exactly one treatment —
// under the age of consent, child-directed, non-personalised, or normal ads.

#include <string>

#include "src/ads/AdMobRequest.h"

struct AdConsent {
    bool coppaEU = false;
    bool coppa = false;
    bool coppaWR = false;
    bool iba = true;
    bool fundingChoice = false;
    bool skipFundingChoice = false;
    std::string contentRating;  // "" when consent gave none
};

class AdRequestSettings {
public:
    // The consent state as BootUp's getters give it now (defaults before start-up made it).
    static AdConsent fromBootUp();

    // Applies `consent` to the configuration and the request. `lastRating` is the rating of the
    // previous request ("T" before the first); a non-empty consent rating replaces it, and it
    // leaves holding the rating used. Answers the log line naming the treatment.
    static std::string apply(const AdConsent& consent, std::string& lastRating,
                             AdMobRequestConfiguration& configuration, AdMobRequest& request);
};

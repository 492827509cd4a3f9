#pragma once
// The rating prompt as a device without a rating service has it: it keeps no store, reports
// "not rated" and "no limit", meets no conditions and shows nothing. The prompt over the
// platform's rating service replaces it.

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

class RateBoxExample : public engine::Sprite {
public:
    static constexpr const char* DID_RATE = "didRate";
    static constexpr const char* REVIEW_LIMIT_REACHED = "reviewLimitReached";
    static constexpr int LIMIT_INAPP_REVIEW_GOOGLE = 2;
    static constexpr int LIMIT_INAPP_REVIEW_IOS = 4;

    static inline RateBoxExample* ins = nullptr;

    explicit RateBoxExample(std::string appStoreId = "", std::string title = "RATE US",
                            std::string message = "Rate and/or Comment this game if you like it!",
                            std::string rateLabel = "Rate Now", std::string laterLabel = "Not Now",
                            std::string neverLabel = "Don't ask again", int launchesUntilPrompt = 2,
                            int significantEventsUntilPrompt = 1, int daysUntilPrompt = -1,
                            int daysBeforeReminding = 1);
    ~RateBoxExample() override;

    bool areRatingConditionsMet() const { return false; }
    void incrementEventCounter() {}
    void showRatingDialog() {}
    bool didRateCurrentVersion() const { return false; }
    bool isRatingControllerLimitReached() const { return false; }
    void enableInlineStoreView() {}
};

#pragma once
// The rating service on a desktop: there is no store to rate in, so it is not supported, has
// no in-app review, meets no conditions and shows nothing.

#include "src/ads/RatingExtension.h"

class DesktopRatingExtension : public RatingExtension {
public:
    bool isSupported() const override { return false; }
    bool isReviewSupported() const override { return false; }
    Store installerStore() const override { return Store::Unidentified; }

    void setApplicationId(Implementation, const std::string&) override {}
    void retrieveApplicationId() override {}
    void setAutoPrompt(bool) override {}
    void setThresholds(const Thresholds&) override {}
    void setDialogTexts(const DialogTexts&) override {}

    void applicationLaunched() override {}
    void userDidSignificantEvent() override {}
    bool areConditionsMet() const override { return false; }
    void requestReview() override {}
    void showRatingDialog() override {}
};

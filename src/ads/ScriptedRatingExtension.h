#pragma once
// A rating service whose answers are set by the caller and whose calls are recorded, for
// tests and scripted runs. With a dialog host set, its rating dialog is the game's own
// RateDialog clip on that host, and the dialog's buttons report the player's choice.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/ads/RatingExtension.h"

namespace engine {
class DisplayObjectContainer;
}
class RateDialog;

class ScriptedRatingExtension : public RatingExtension {
public:
    // --- scripted answers ---
    bool supported = true;
    bool reviewSupported = true;
    Store store = Store::GooglePlay;
    bool conditionsMet = false;

    // --- recorded calls ---
    std::optional<Implementation> idImplementation;
    std::string applicationId;
    int idRetrievals = 0;
    std::optional<bool> autoPrompt;
    Thresholds thresholds;
    DialogTexts texts;
    int launches = 0;
    int significantEvents = 0;
    int reviewRequests = 0;
    int dialogShows = 0;

    bool isSupported() const override { return supported; }
    bool isReviewSupported() const override { return reviewSupported; }
    Store installerStore() const override { return store; }

    void setApplicationId(Implementation implementation, const std::string& id) override;
    void retrieveApplicationId() override { ++idRetrievals; }
    void setAutoPrompt(bool on) override { autoPrompt = on; }
    void setThresholds(const Thresholds& t) override { thresholds = t; }
    void setDialogTexts(const DialogTexts& t) override { texts = t; }

    void applicationLaunched() override { ++launches; }
    void userDidSignificantEvent() override { ++significantEvents; }
    bool areConditionsMet() const override { return conditionsMet; }
    void requestReview() override { ++reviewRequests; }
    void showRatingDialog() override;

    // The player's choice or a service notice, as the service would report it.
    void report(const std::string& type);

    // Where the rating dialog is shown; none: it is only counted.
    void setDialogHost(std::shared_ptr<engine::DisplayObjectContainer> host) { host_ = host; }
    // The dialog on the host, while it is there.
    std::shared_ptr<RateDialog> dialog() const { return dialog_.lock(); }

private:
    std::weak_ptr<engine::DisplayObjectContainer> host_;
    std::weak_ptr<RateDialog> dialog_;
};

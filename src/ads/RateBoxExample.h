#pragma once
// The rating prompt: asks the player to rate the app through the platform's rating service —
// the store's in-app review a limited number of times per app version, otherwise the
// service's own rating dialog with localized title, message and three buttons. Never shown
// itself; the root makes it on devices with ad support and runs its rule on every
// start-screen entry, and the rate-us button opens it.
//
// Counters live in a local store of its own named application id + "_" + version, so each app
// version starts afresh: `reviewControllerCounter` (in-app review requests in this version)
// and `didRate` (1 once the player chose to rate). Without a rating service the prompt keeps
// no store, reports not rated and no limit, meets no conditions and shows nothing.

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace engine {
class Event;
class LocalStore;
}  // namespace engine
class RatingExtension;

class RateBoxExample : public engine::Sprite {
public:
    static constexpr const char* DID_RATE = "didRate";
    static constexpr const char* REVIEW_LIMIT_REACHED = "reviewLimitReached";
    static constexpr const char* KEY_COUNTER = "reviewControllerCounter";
    static constexpr const char* KEY_DID_RATE = "didRate";
    static constexpr int LIMIT_INAPP_REVIEW_GOOGLE = 2;
    static constexpr int LIMIT_INAPP_REVIEW_IOS = 4;
    static constexpr double REVIEW_HOLD_MS = 10000;

    // The last prompt made (set at the end of a successful construction).
    static inline RateBoxExample* ins = nullptr;

    explicit RateBoxExample(std::string appStoreId = "", std::string title = "RATE US",
                            std::string message = "Rate and/or Comment this game if you like it!",
                            std::string rateLabel = "Rate Now", std::string laterLabel = "Not Now",
                            std::string neverLabel = "Don't ask again", int launchesUntilPrompt = 2,
                            int significantEventsUntilPrompt = 1, int daysUntilPrompt = -1,
                            int daysBeforeReminding = 1);
    ~RateBoxExample() override;

    // The store name for the running app version.
    static std::string storageName();
    static void resetForTests() { ins = nullptr; }

    bool areRatingConditionsMet() const;
    void incrementEventCounter();
    // The in-app review within its limits, else the service's rating dialog.
    void showRatingDialog();
    bool didRateCurrentVersion() const;
    bool isRatingControllerLimitReached() const;
    // The root calls it on devices other than Android; the service needs nothing for it.
    void enableInlineStoreView() {}

    std::string Title;
    std::string Message;
    std::string LabelRate;
    std::string AskMeLater;
    std::string NeverAskAgain;

    // The rating store; null without a rating service.
    const std::shared_ptr<engine::LocalStore>& storage() const { return storage_; }
    int reviewControllerCounter() const;

private:
    void onActivate(engine::Event& event);
    void onRate(engine::Event& event);
    void onLater(engine::Event& event);
    void onNever(engine::Event& event);
    void onDialogShown(engine::Event& event);
    void onReviewComplete(engine::Event& event);
    void setPreloaderActive(int value) const;

    bool supported_ = false;
    std::shared_ptr<RatingExtension> service_;
    std::shared_ptr<engine::LocalStore> storage_;
};

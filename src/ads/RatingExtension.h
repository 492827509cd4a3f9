#pragma once
// The platform's rating service as the rating prompt uses it: support, the installer store,
// the service's own launch, day and event conditions, the in-app review and its own rating
// dialog. The player's choices and the service's notices arrive as plain events on it.
//
// The game reaches the service through RatingExtension::current(). A desktop has no store to
// rate in, so the default is DesktopRatingExtension (not supported); tests install a
// ScriptedRatingExtension.

#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"

class RatingExtension : public engine::EventDispatcher {
public:
    enum class Store { AppStore, GooglePlay, Amazon, Unidentified, Other };
    enum class Implementation { Android, Ios };

    // The player's choice in the service's rating dialog.
    static constexpr const char* RATE_SELECTED = "rateSelected";
    static constexpr const char* LATER_SELECTED = "laterSelected";
    static constexpr const char* NEVER_SELECTED = "neverSelected";
    // The service's rating dialog came up.
    static constexpr const char* DIALOG_DISPLAYED = "dialogDisplayed";
    // An in-app review flow has ended (whether or not the store showed it).
    static constexpr const char* REVIEW_COMPLETE = "reviewComplete";

    struct DialogTexts {
        std::string title;
        std::string message;
        std::string rateLabel;
        std::string laterLabel;
        std::string neverLabel;
    };

    struct Thresholds {
        int launchesUntilPrompt = 0;
        int daysUntilPrompt = 0;
        int daysBeforeReminding = 0;
        int significantEventsUntilPrompt = 0;
    };

    ~RatingExtension() override = default;

    virtual bool isSupported() const = 0;
    virtual bool isReviewSupported() const = 0;
    virtual Store installerStore() const = 0;

    virtual void setApplicationId(Implementation implementation, const std::string& id) = 0;
    virtual void retrieveApplicationId() = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void setThresholds(const Thresholds& thresholds) = 0;
    virtual void setDialogTexts(const DialogTexts& texts) = 0;

    virtual void applicationLaunched() = 0;
    virtual void userDidSignificantEvent() = 0;
    virtual bool areConditionsMet() const = 0;
    virtual void requestReview() = 0;
    virtual void showRatingDialog() = 0;

    static std::string storeName(Store store);

    // The service in use; the desktop one until another is installed.
    static RatingExtension& current() { return *shared(); }
    static std::shared_ptr<RatingExtension> shared();
    // nullptr puts the desktop service back.
    static void setCurrent(std::shared_ptr<RatingExtension> service);
};

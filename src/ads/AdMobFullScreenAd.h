#pragma once
// A full-screen ad object of the advertising extension (an interstitial or a rewarded
// interstitial): it loads with a request, answers whether it is loaded and shows itself.
// What happens to it arrives as AdMobAdEvent on the object itself, between frames.

#include <string>

#include "engine/core/EventDispatcher.h"
#include "src/ads/AdMobRequest.h"

class AdMobFullScreenAd : public engine::EventDispatcher {
public:
    static constexpr const char* LOADED = "loaded";
    static constexpr const char* LOAD_ERROR = "error";
    static constexpr const char* FAILED_TO_SHOW = "failedToShow";
    static constexpr const char* SHOWN = "shown";
    static constexpr const char* DISMISSED = "dismissed";
    static constexpr const char* REWARD = "reward";

    void setAdUnitId(std::string id) { adUnitId_ = std::move(id); }
    const std::string& adUnitId() const { return adUnitId_; }

    // Starts a load; a load the extension refuses outright throws std::runtime_error.
    virtual void load(const AdMobRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

private:
    std::string adUnitId_;
};

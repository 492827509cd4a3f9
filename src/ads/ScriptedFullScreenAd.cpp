/*
 * Turns each test command into the matching ad event, after first updating the loaded state where
 * the command changes it, so a listener asking isLoaded() already sees the new answer.
 */
#include "src/ads/ScriptedFullScreenAd.h"

#include <stdexcept>

#include "src/ads/AdMobAdEvent.h"

void ScriptedFullScreenAd::load(const AdMobRequest& request) {
    if (!throwOnNextLoad.empty()) {
        const std::string message = std::move(throwOnNextLoad);
        // A moved-from string has no guaranteed content, so clearing it is what limits the throw
        // to one call.
        throwOnNextLoad.clear();
        throw std::runtime_error(message);
    }
    // A refused load never gets here, so loads() counts accepted requests only.
    requests_.push_back(request);
}

void ScriptedFullScreenAd::completeLoad() {
    loaded_ = true;
    dispatchEvent(AdMobAdEvent(LOADED));
}

void ScriptedFullScreenAd::failLoad(int errorCode) {
    loaded_ = false;
    dispatchEvent(AdMobAdEvent(LOAD_ERROR, errorCode));
}

void ScriptedFullScreenAd::present() {
    loaded_ = false;
    dispatchEvent(AdMobAdEvent(SHOWN));
}

void ScriptedFullScreenAd::reward(double amount, const std::string& type) {
    dispatchEvent(AdMobAdEvent(REWARD, 0, amount, type));
}

void ScriptedFullScreenAd::dismiss() { dispatchEvent(AdMobAdEvent(DISMISSED)); }

void ScriptedFullScreenAd::failToShow(int errorCode) {
    loaded_ = false;
    dispatchEvent(AdMobAdEvent(FAILED_TO_SHOW, errorCode));
}

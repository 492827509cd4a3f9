#pragma once
// A full-screen ad that does what it is told: it records loads and shows, and a test (or a
// scripted run) makes it load, fail, open, pay out and close on command. Each command
// dispatches its event at once, as the extension's answer arriving between frames.

#include <string>
#include <vector>

#include "src/ads/AdMobFullScreenAd.h"

class ScriptedFullScreenAd : public AdMobFullScreenAd {
public:
    void load(const AdMobRequest& request) override;
    bool isLoaded() const override { return loaded_; }
    void show() override { ++shows_; }

    // --- commands ---
    void completeLoad();
    void failLoad(int errorCode = 3);
    void present();  // the ad opens: no longer loaded
    void reward(double amount = 1, const std::string& type = "coins");
    void dismiss();
    void failToShow(int errorCode = 1);

    // The next load() throws this message (once), as an extension refusing the call.
    std::string throwOnNextLoad;

    // --- record ---
    int loads() const { return static_cast<int>(requests_.size()); }
    int shows() const { return shows_; }
    const std::vector<AdMobRequest>& requests() const { return requests_; }

private:
    bool loaded_ = false;
    int shows_ = 0;
    std::vector<AdMobRequest> requests_;
};

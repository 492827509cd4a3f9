/*
 * Reloads ads and cross-promotion when reachability goes from off to on. The constructor
 * subscribes to the network-state service, changeHandler compares each report with previous_, and
 * a return of the network either calls reload at once or leaves it to onActivateOn. The ad manager
 * is held weakly and locked at each use, so the watcher does not keep it alive.
 */
#include "src/shell/NetworkInfoState.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/device/NetworkState.h"
#include "src/ads/AdMobAsV3.h"
#include "src/tallybrook/TallyBrook.h"

namespace {
void trace(const std::string& text) { engine::log("[NetworkInfoState] " + text); }
const char* word(bool b) { return b ? "true" : "false"; }
}  // namespace

NetworkInfoState::NetworkInfoState(std::shared_ptr<AdMobAsV3> adMob)
    : adMob_(adMob), service_(engine::NetworkState::current()) {
    if (service_) service_->addEventListener(engine::NetworkState::CHANGE, this, &NetworkInfoState::changeHandler);
}

// Both subscriptions were made with a plain this pointer, so they have to end before the object
// does.
NetworkInfoState::~NetworkInfoState() {
    if (service_) service_->removeEventListener(engine::NetworkState::CHANGE, this, &NetworkInfoState::changeHandler);
    if (auto ad = adMob_.lock()) ad->removeEventListener(AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::onActivateOn);
}

bool NetworkInfoState::isSupported() { return engine::NetworkState::current() != nullptr; }

bool NetworkInfoState::isReachable() {
    const auto& service = engine::NetworkState::current();
    return service && service->reachable();
}

void NetworkInfoState::resetForTests() { engine::NetworkState::install(nullptr); }

void NetworkInfoState::changeHandler(engine::Event&) {
    trace("inApp_networkInfo_changeHandler calle");
    const bool now = service_->reachable();
    trace(std::string("inApp_networkInfo_changeHandler calle state : ") + word(now) +
          " - previous state : " + word(previous_));
    if (!_inited) {
        // The first change only tells the state the app started in.
        trace("network null");
        _inited = true;
        previous_ = now;
        return;
    }
    // Only the step from unreachable to reachable counts. Reports of true, false, true reload
    // once, at the third; a repeated true, such as a switch between networks, changes nothing.
    if (!previous_ && now) {
        trace("connection is back on");
        auto ad = adMob_.lock();
        if (ad && ad->deactivateMode) {
            ad->addEventListener(AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::onActivateOn);
        } else {
            trace("reload admob now");
            reload();
        }
    }
    previous_ = now;
}

void NetworkInfoState::onActivateOn(engine::Event&) {
    trace("reload admobActivateBackOn");
    // Removing the listener first makes the wait one-shot: later activations do not reload again
    // until another reconnection asks for it.
    if (auto ad = adMob_.lock()) ad->removeEventListener(AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::onActivateOn);
    reload();
}

void NetworkInfoState::reload() {
    if (auto ad = adMob_.lock()) {
        ad->loadInterstitialAd(false, 0, true);
        ad->rewardVideoLoadNewOne();
    }
    TallyBrook::hndNewWork();
}

/*
 * Trades a rewarded ad for a saved unlock. The frame-1 script wires the button, a press starts the
 * ad, and both ad outcomes reach onEnd, which passes them to end. The ad manager, the store and
 * the sound switch all come from the game root. The saved flag picks the frame at start and keeps
 * a later press from asking for another ad.
 */
#include "src/shell/Symbol127_6.h"

#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"
#include "engine/io/LocalStore.h"
#include "src/ads/AdMobAsV3.h"
#include "src/shell/main.h"

Symbol127_6::Symbol127_6() {
    addFrameScript(1, [this] { frame1(); });
}

// The listeners were added with a bare `this` and the ad manager can outlive the clip, so both
// come off here.
Symbol127_6::~Symbol127_6() {
    if (main* root = gameRoot(); root && root->adMob) {
        root->adMob->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &Symbol127_6::onEnd);
        root->adMob->removeEventListener(AdMobAsV3::REWARDED_CLOSED, this, &Symbol127_6::onEnd);
    }
}

// Takes the published root first; before there is one, it tries the top of the display tree, and
// gives null if that is not a main.
main* Symbol127_6::gameRoot() const {
    if (main::instanse) return main::instanse;
    auto top = root();
    return dynamic_cast<main*>(top.get());
}

// No root, no store and no key all count as locked. The lookup uses find, so asking does not
// create the key.
bool Symbol127_6::unlocked() const {
    main* root = gameRoot();
    if (!root || !root->_storage) return false;
    auto& data = root->_storage->data();
    auto it = data.find(STORE_KEY);
    return it != data.end() && it->second.toBool();
}

void Symbol127_6::frame1() {
    stop();
    if (auto button = getChildByName("video_bt")) {
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(button)) sprite->setButtonMode(true);
        button->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &Symbol127_6::onPress);
    }
    if (unlocked()) gotoAndStop(2);
}

void Symbol127_6::onPress(engine::Event&) {
    main* root = gameRoot();
    if (!root) return;
    auto ad = root->adMob;
    if (ad && ad->isSupported() && !unlocked()) {
        root->activateSound(false);
        root->preloaderActive = 1;
        // Both listeners go on before the ad is shown, so an outcome reported during that call
        // still arrives.
        ad->addEventListener(AdMobAsV3::FAILED_LOAD, this, &Symbol127_6::onEnd);
        ad->addEventListener(AdMobAsV3::REWARDED_CLOSED, this, &Symbol127_6::onEnd);
        ad->showRewardAd();
        return;
    }
    end();
}

void Symbol127_6::onEnd(engine::Event&) { end(); }

void Symbol127_6::end() {
    main* root = gameRoot();
    if (!root) return;
    auto ad = root->adMob;
    const bool ads = ad && ad->isSupported();
    // A REWARDED_CLOSED listener is taken as the sign of a pending request; only then are the
    // flag, listeners and sound put back.
    if (ads && ad->hasEventListener(AdMobAsV3::REWARDED_CLOSED)) {
        root->preloaderActive = 0;
        ad->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &Symbol127_6::onEnd);
        ad->removeEventListener(AdMobAsV3::REWARDED_CLOSED, this, &Symbol127_6::onEnd);
        root->activateSound(true);
    }
    if (ads && ad->didReceiveReward()) {
        gotoAndStop(2);
        if (root->_storage) {
            root->_storage->data()[STORE_KEY] = 1;
            root->_storage->flush();
        }
    }
}

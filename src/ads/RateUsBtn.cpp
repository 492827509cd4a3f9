/*
 * Links a button to the root's rating prompt: the first time it reaches the stage it subscribes to
 * the prompt and settles its visibility, and a click asks the prompt to show. The prompt is held
 * weakly and outlives the button, so the two listener handles are kept for removal in the
 * destructor.
 */
#include "src/ads/RateUsBtn.h"

#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "src/ads/AdMobAsV3.h"
#include "src/ads/RateBoxExample.h"
#include "src/shell/main.h"

RateUsBtn::RateUsBtn() {
    addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &RateUsBtn::firstAdded);
    setButtonMode(true);
    setMouseChildren(false);
    addEventListener(engine::MouseEvent::CLICK, this, &RateUsBtn::onClick);
}

RateUsBtn::~RateUsBtn() {
    // The prompt lives for the run; a button is made afresh on each start-screen entry.
    if (auto prompt = prompt_.lock()) {
        prompt->removeEventListener(didRate_);
        prompt->removeEventListener(limit_);
    }
}

main* RateUsBtn::rootObject() const {
    // The button's own root is preferred; the global one serves when that root is missing or of
    // another type.
    if (auto* own = dynamic_cast<main*>(root().get())) return own;
    return main::instanse;
}

void RateUsBtn::firstAdded(engine::Event&) {
    // Removing the listener first keeps a later re-adding from subscribing twice and overwriting
    // the handles.
    removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &RateUsBtn::firstAdded);
    main* root = rootObject();
    if (root && root->rateBox) {
        prompt_ = root->rateBox;
        didRate_ = root->rateBox->addEventListener(RateBoxExample::DID_RATE, [this](engine::Event& event) {
            engine::log("did rate triggered");
            hideOnPrompt(event);
        });
        limit_ = root->rateBox->addEventListener(RateBoxExample::REVIEW_LIMIT_REACHED, this, &RateUsBtn::hideOnPrompt);
    }
    setVisible(false);
    engine::log("rate button visible false");
    const bool ads = root && root->adMob && root->adMob->isSupported();
    if (ads) {
        const auto& prompt = root->rateBox;
        // With ads supported, a missing prompt shows the button, while an existing one must report
        // both not rated and limit not reached. An App Store count of 4 therefore leaves it
        // hidden.
        if (!prompt || (!prompt->didRateCurrentVersion() && !prompt->isRatingControllerLimitReached())) {
            setVisible(true);
            engine::log("rate button visible true on admob");
        }
    } else {
        setVisible(true);
        engine::log("rate button visible true");
    }
}

void RateUsBtn::hideOnPrompt(engine::Event&) { setVisible(false); }

void RateUsBtn::onClick(engine::Event&) {
    main* root = rootObject();
    if (!root || !root->rateBox) return;
    engine::log(std::string("did rate version ") + (root->rateBox->didRateCurrentVersion() ? "true" : "false"));
    root->rateBox->showRatingDialog();
}

/*
 * Holds the advertiser-id service the app currently uses and the answering logic of the scripted
 * one. current() hands out a reference into a slot that starts with the desktop service and that
 * install() replaces, so fetch it anew instead of keeping it across an install. The scripted
 * service either answers inside the request or keeps the callback until the test releases it.
 */
#include "src/consent/AdvertiserIdDesktop.h"
#include "src/consent/AdvertiserIdScripted.h"

namespace {
std::shared_ptr<IAdvertiserId>& slot() {
    static std::shared_ptr<IAdvertiserId> one = std::make_shared<AdvertiserIdDesktop>();
    return one;
}
}  // namespace

const char* toText(TrackingAuthorisation status) {
    switch (status) {
        case TrackingAuthorisation::NOT_DETERMINED:
            return "notDetermined";
        case TrackingAuthorisation::AUTHORISED:
            return "authorised";
        case TrackingAuthorisation::DENIED:
            return "denied";
        case TrackingAuthorisation::RESTRICTED:
            return "restricted";
    }
    return "unknown";
}

IAdvertiserId& IAdvertiserId::current() { return *slot(); }

void IAdvertiserId::install(std::shared_ptr<IAdvertiserId> service) {
    slot() = service ? std::move(service) : std::make_shared<AdvertiserIdDesktop>();
}

void AdvertiserIdScripted::requestAuthorisation(std::function<void(TrackingAuthorisation)> answered) {
    ++prompts;
    if (promptAnswer) {
        status = *promptAnswer;
        if (answered) answered(*promptAnswer);
    } else {
        prompt_ = std::move(answered);
    }
}

bool AdvertiserIdScripted::answerPrompt(TrackingAuthorisation answer) {
    if (!prompt_) return false;
    // Emptied before the call, so a callback that asks again can open a new prompt without losing
    // it.
    auto fn = std::move(prompt_);
    prompt_ = nullptr;
    status = answer;
    fn(answer);
    return true;
}

void AdvertiserIdScripted::getAdvertisingId(Received received) {
    ++idRequests;
    if (answerIdAtOnce) {
        if (received) received(id, limitAdTracking);
    } else {
        waiting_.push_back(std::move(received));
    }
}

bool AdvertiserIdScripted::deliverId() {
    if (waiting_.empty()) return false;
    // Detached first: a callback that asks for the id again joins the fresh list and waits for the
    // next deliverId().
    auto batch = std::move(waiting_);
    waiting_.clear();
    for (auto& fn : batch)
        if (fn) fn(id, limitAdTracking);
    return true;
}

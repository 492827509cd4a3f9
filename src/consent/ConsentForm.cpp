/*
 * Holds the consent-form service in a replaceable slot, desktop by default, and implements the
 * scripted one. Its update and load requests are counted or recorded, then pass their reply
 * through answer(), which runs it at once or queues it for answerPending().
 */
#include "src/consent/ConsentFormDesktop.h"
#include "src/consent/ConsentFormScripted.h"

namespace {
std::shared_ptr<IConsentForm>& slot() {
    static std::shared_ptr<IConsentForm> one = std::make_shared<ConsentFormDesktop>();
    return one;
}
}  // namespace

IConsentForm& IConsentForm::current() { return *slot(); }

void IConsentForm::install(std::shared_ptr<IConsentForm> form) {
    slot() = form ? std::move(form) : std::make_shared<ConsentFormDesktop>();
}

void ConsentFormScripted::answer(std::function<void()> fn) {
    if (deferAnswers)
        pending_.push_back(std::move(fn));
    else
        fn();
}

void ConsentFormScripted::requestConsentInfoUpdate(const ConsentRequestParameters& params, Done succeeded,
                                                   Failed failed) {
    updates.push_back(params);
    answer([this, succeeded = std::move(succeeded), failed = std::move(failed)] {
        // Read when the reply runs, not when it is queued, so a test can still change the outcome
        // of a held request.
        if (updateFails) {
            if (failed) failed(errorId, errorMessage);
        } else if (succeeded) {
            succeeded();
        }
    });
}

void ConsentFormScripted::loadForm(Done loaded, Done failed) {
    ++loads;
    answer([this, loaded = std::move(loaded), failed = std::move(failed)] {
        if (formLoadFails) {
            if (failed) failed();
        } else if (loaded) {
            loaded();
        }
    });
}

void ConsentFormScripted::showForm(Done dismissed) {
    ++shows;
    dismissed_ = std::move(dismissed);
}

void ConsentFormScripted::answerPending() {
    // A reply may queue another: a held update whose success calls loadForm() adds one, which the
    // next pass runs.
    while (!pending_.empty()) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& fn : batch) fn();
    }
}

bool ConsentFormScripted::dismiss() {
    if (!dismissed_) return false;
    // Cleared before the call, so the callback can show another form and have it stay open.
    auto fn = std::move(dismissed_);
    dismissed_ = nullptr;
    fn();
    return true;
}

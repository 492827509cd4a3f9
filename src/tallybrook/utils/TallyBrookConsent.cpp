/*
 * Keeps one replaceable set of decision functions and calls the matching one on each query, so a
 * changed answer shows at once. An unset yes/no function answers false.
 */
#include "src/tallybrook/utils/TallyBrookConsent.h"

#include <exception>

#include "src/consent/BootUp.h"

namespace {
TallyBrookConsent::Decisions& slot() {
    static TallyBrookConsent::Decisions decisions;
    return decisions;
}
bool ask(const std::function<bool()>& fn) { return fn ? fn() : false; }
}  // namespace

// Replaces the whole set: a getter missing from a second install is cleared, not kept from the
// first.
void TallyBrookConsent::install(Decisions decisions) { slot() = std::move(decisions); }
void TallyBrookConsent::resetForTests() { slot() = Decisions{}; }

bool TallyBrookConsent::storageSupported() { return ask(slot().storageSupported); }
bool TallyBrookConsent::createPersonalisedAdsSupported() { return ask(slot().createPersonalisedAdsSupported); }
bool TallyBrookConsent::selectPersonalisedAdsSupported() { return ask(slot().selectPersonalisedAdsSupported); }
bool TallyBrookConsent::measureAdPerformanceSupported() { return ask(slot().measureAdPerformanceSupported); }

std::optional<std::string> TallyBrookConsent::getTrackingId() {
    // An installed getter has the last word: its nullopt is returned without trying BootUp.
    if (slot().getTrackingId) return slot().getTrackingId();
    try {
        return BootUp::instance()->trackingId();
    } catch (const std::exception&) {
        return std::nullopt;  // start-up has not made its orchestrator
    }
}

/*
 * Keeps the process-wide rating service in a function-local slot and creates the desktop one when
 * a lookup finds it empty. A replaced service lives on while someone still holds it.
 */
#include "src/ads/RatingExtension.h"

#include "src/ads/DesktopRatingExtension.h"

namespace {
std::shared_ptr<RatingExtension>& slot() {
    static std::shared_ptr<RatingExtension> one;
    return one;
}
}  // namespace

std::string RatingExtension::storeName(Store store) {
    switch (store) {
        case Store::AppStore:
            return "AppleAppStore";
        case Store::GooglePlay:
            return "GooglePlay";
        case Store::Amazon:
            return "AmazonAppStore";
        case Store::Unidentified:
            return "Unidentified";
        case Store::Other:
            break;
    }
    return "Other";
}

std::shared_ptr<RatingExtension> RatingExtension::shared() {
    if (!slot()) slot() = std::make_shared<DesktopRatingExtension>();
    return slot();
}

// Passing null empties the slot, and the next shared() call then makes a fresh desktop service.
void RatingExtension::setCurrent(std::shared_ptr<RatingExtension> service) { slot() = std::move(service); }

/*
 * Both functions share one function-local static, built on first use, so current() never answers
 * null, whatever install() was given.
 */
#include "src/ads/AdMobExtension.h"

#include "src/ads/DesktopAdMob.h"

namespace {
std::shared_ptr<AdMobExtension>& slot() {
    static std::shared_ptr<AdMobExtension> one = std::make_shared<DesktopAdMob>();
    return one;
}
}  // namespace

const std::shared_ptr<AdMobExtension>& AdMobExtension::current() { return slot(); }

void AdMobExtension::install(std::shared_ptr<AdMobExtension> extension) {
    slot() = extension ? std::move(extension) : std::make_shared<DesktopAdMob>();
}

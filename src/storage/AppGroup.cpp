#include "src/storage/AppGroup.h"

#include <memory>
#include <stdexcept>

#include "engine/BuildSettings.h"
#include "engine/device/DeviceInfo.h"

namespace {

// Only init() knows this address.
const char kToken = 0;

// The eight-digit key the app-group store is set up with (a build setting).
constexpr const char* kSetupKey = buildsettings::kAppGroupKey;
// The store type backed by a content provider.
constexpr const char* kContentProviderStore = "contentProvider";

std::unique_ptr<AppGroup>& slot() {
    static std::unique_ptr<AppGroup> one;
    return one;
}

}  // namespace

AppGroup& AppGroup::init() {
    if (!slot()) slot() = std::make_unique<AppGroup>(&kToken);
    return *slot();
}

AppGroup& AppGroup::instance() {
    if (!slot()) throw std::logic_error("Call init method first");
    return *slot();
}

bool AppGroup::hasInstance() { return slot() != nullptr; }

AppGroup::AppGroup(const void* token) {
    if (token != &kToken) throw std::logic_error("Instantiate with init() first");
    setUpStore();
}

void AppGroup::setUpStore() {
    // There is no app-group store on this platform to subscribe to: the ready notice
    // (onStoreReady) never arrives on its own.
    setupKey_ = kSetupKey;
    storeType_ = kContentProviderStore;
    ++setupCount_;
}

void AppGroup::onStoreReady() {
    const std::string& maker = engine::DeviceInfo::manufacturer();
    enabled_ = maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos;
}

std::optional<std::string> AppGroup::getKeyValue(const std::string&) const { return std::nullopt; }

bool AppGroup::setKeyValue(const std::string&, const std::string&) { return false; }

void AppGroup::RemoveKeyValue(const std::string&) {}

void AppGroup::RemoveAll() {}

void AppGroup::resetForTests() { slot().reset(); }

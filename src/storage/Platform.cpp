/*
 * Cuts a platform code from the version string, derives the mobile flag from it and logs the
 * result.
 */
#include "src/storage/Platform.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"

Platform::Platform() : Platform(engine::DeviceInfo::platformCode(), true) {}

Platform::Platform(const std::string& runtimeVersion, bool nativeApp)
    : platformOS_(runtimeVersion.substr(0, 3)), nativeApp_(nativeApp) {
    // Anything but the three desktop codes counts as mobile, even an empty string.
    mobile_ = platformOS_.find("WIN") == std::string::npos && platformOS_.find("MAC") == std::string::npos &&
              platformOS_.find("LNX") == std::string::npos;
    engine::log(std::string("[Platform]   ") + (nativeApp_ ? "NATIVE" : "WEB") + ", " +
                (mobile_ ? "MOBILE" : "DESKTOP") + ", " + platformOS_);
}

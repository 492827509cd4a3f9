/*
 * Reads the platform code and application id once, at construction, and derives the native and
 * mobile flags from them.
 */
#include "src/privacy/PlatformPrivacy.h"

#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"

PlatformPrivacy::PlatformPrivacy() {
    platformOS = engine::DeviceInfo::platformCode().substr(0, 3);
    const std::string& id = engine::DeviceInfo::appId();
    nativeApp = !id.empty();
    if (nativeApp) applicationID = id;
    // Found by exclusion, so a code that is none of these three, even an empty one, counts as
    // mobile.
    mobile = platformOS.find("WIN") == std::string::npos && platformOS.find("MAC") == std::string::npos &&
             platformOS.find("LNX") == std::string::npos;
    engine::log(std::string("[PlatformPrivacy] ") + (nativeApp ? "native" : "browser") + " runtime, " +
                (mobile ? "mobile" : "desktop") + ", os: " + platformOS + ", application id: " + applicationID);
}

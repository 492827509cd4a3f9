#pragma once
// The platform facts that the consent requests carry and that start-up keeps as str_os.

#include <string>

class PlatformPrivacy {
public:
    // Reads the device facts and writes one log line about them.
    PlatformPrivacy();

    // "AND", "IOS", "WIN", "MAC" or "LNX".
    std::string platformOS;
    // The application's id, "none" without an application descriptor.
    std::string applicationID = "none";
    bool nativeApp = false;
    // No desktop platform code in platformOS.
    bool mobile = true;
};

#pragma once
// The picture-export service's platform facts, fixed when made: the platform code (the first
// three characters of the runtime's version string: "AND", "IOS", "WIN", "MAC" or "LNX"),
// whether the runtime offers native-application services, and whether it is a mobile system.

#include <string>

class Platform {
public:
    // From the device: its platform code; this runtime always offers native-application
    // services (engine::Application).
    Platform();
    Platform(const std::string& runtimeVersion, bool nativeApp);

    const std::string& platformOS() const { return platformOS_; }
    bool nativeApp() const { return nativeApp_; }
    bool mobile() const { return mobile_; }

private:
    std::string platformOS_;
    bool nativeApp_;
    bool mobile_;
};

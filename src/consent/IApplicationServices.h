#pragma once
// The application-services extension: the platform's defaults store (switched to the shared
// defaults, where an ad network's consent form leaves the IAB TCF keys) and the device's
// unique id. A desktop has no such extension (ApplicationServicesDesktop); tests script one
// (ApplicationServicesScripted).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class IApplicationServices {
public:
    virtual ~IApplicationServices() = default;

    virtual bool isSupported() const = 0;
    // Makes the defaults store read the shared defaults.
    virtual void useSharedDefaults() = 0;
    // A defaults text; nothing when the key was never written.
    virtual std::optional<std::string> defaultsText(std::string_view key) const = 0;
    // A defaults number; nothing when the key was never written or holds no number.
    virtual std::optional<int> defaultsInt(std::string_view key) const = 0;
    // The device's unique id; nothing when the platform gives none.
    virtual std::optional<std::string> deviceUniqueId() const = 0;

    // The extension in use (the desktop one until another is installed).
    static IApplicationServices& current();
    // Null puts the desktop one back.
    static void install(std::shared_ptr<IApplicationServices> services);
};

#pragma once
// The advertiser-id extension: the tracking-authorisation status, the system's tracking
// prompt and the advertiser identifier. A desktop has no such extension
// (AdvertiserIdDesktop); tests script one (AdvertiserIdScripted).

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class TrackingAuthorisation { NOT_DETERMINED, AUTHORISED, DENIED, RESTRICTED };

const char* toText(TrackingAuthorisation status);

class IAdvertiserId {
public:
    // The identifier event: the identifier (none when the service has none) and its
    // limit-ad-tracking flag.
    using Received = std::function<void(const std::optional<std::string>& id, bool limitAdTracking)>;

    virtual ~IAdvertiserId() = default;

    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    virtual TrackingAuthorisation authorisationStatus() const = 0;
    // Shows the system's tracking prompt; `answered` with the new status.
    virtual void requestAuthorisation(std::function<void(TrackingAuthorisation)> answered) = 0;
    // Asks for the identifier; `received` when it comes (it may never come).
    virtual void getAdvertisingId(Received received) = 0;

    // The extension in use (the desktop one until another is installed).
    static IAdvertiserId& current();
    // Null puts the desktop one back.
    static void install(std::shared_ptr<IAdvertiserId> service);
};

#pragma once
// The consent service of the advertising extension: the consent-information update, the
// ad network's consent form and its consent status. A desktop has no advertising extension
// (ConsentFormDesktop); tests script one (ConsentFormScripted).
//
// Every answer comes through the callback given with the request, at once or later.

#include <functional>
#include <memory>
#include <string>

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class IConsentForm {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(int errorId, const std::string& message)>;

    virtual ~IConsentForm() = default;

    // The advertising extension is there.
    virtual bool isSupported() const = 0;
    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& params, Done succeeded, Failed failed) = 0;
    // After a successful update: the network has a form for this player.
    virtual bool isConsentFormAvailable() const = 0;
    virtual void loadForm(Done loaded, Done failed) = 0;
    // The service's own status code.
    virtual int consentStatus() const = 0;
    // Shows the loaded form; `dismissed` when the player closes it.
    virtual void showForm(Done dismissed) = 0;

    // The service in use (the desktop one until another is installed).
    static IConsentForm& current();
    // Null puts the desktop one back.
    static void install(std::shared_ptr<IConsentForm> form);
};

#pragma once
// The platform's push service (Firebase Cloud Messaging) as push registration uses it:
// support, set-up, the user's consent, the authorisation status and request, registration,
// and its events. Answers arrive as PushEvent on the service, between frames.
//
// The game reaches it through PushExtension::current(). A desktop has no push service, so the
// default is DesktopPushExtension (not supported); tests install a ScriptedPushExtension.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"

class PushEvent : public engine::Event {
public:
    using engine::Event::Event;
    std::string payload;      // the notification's data, a JSON text
    std::string lastPayload;  // a group's last notification
    std::string state;        // the application's state when it arrived
    bool startup = false;     // the notification started the app
    std::string identifier;   // an action's identifier
    std::string groupKey;     // a group's key
    std::string data;         // a registration error's description
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<PushEvent>(*this); }
};

class PushExtension : public engine::EventDispatcher {
public:
    enum class AuthorisationStatus { Authorised, NotDetermined, Denied, Other };

    static constexpr const char* AUTHORISATION_CHANGED = "authorisationChanged";
    static constexpr const char* REGISTER_STARTED = "registerStarted";
    static constexpr const char* REGISTER_SUCCESS = "registerSuccess";
    static constexpr const char* CHANGED = "changed";
    static constexpr const char* REGISTER_FAILED = "registerFailed";
    static constexpr const char* ERROR = "error";
    static constexpr const char* NOTIFICATION = "notification";
    static constexpr const char* NOTIFICATION_SELECTED = "notificationSelected";
    static constexpr const char* NOTIFICATION_ACTION = "notificationAction";
    static constexpr const char* GROUP_SELECTED = "groupSelected";

    struct Setup {
        std::string service = "FCM";
        bool showNotificationsWhenActive = false;
        bool requireUserConsent = true;
    };

    ~PushExtension() override = default;

    // The common core of the native extensions; throws when it cannot start.
    virtual void initCore() = 0;
    virtual bool isSupported() const = 0;
    virtual void setup(const Setup& setup) = 0;
    virtual void provideUserConsent(bool consent) = 0;
    virtual AuthorisationStatus authorisationStatus() const = 0;
    virtual void requestAuthorisation() = 0;
    virtual void registerForNotifications() = 0;

    static std::string statusName(AuthorisationStatus status);

    static PushExtension& current() { return *shared(); }
    static std::shared_ptr<PushExtension> shared();
    // nullptr puts the desktop service back.
    static void setCurrent(std::shared_ptr<PushExtension> service);
};

/*
 * Drives push registration as a chain of events on the push service. The constructor starts the
 * service's core and sets it up where push is supported; askAuthorisation then checks support,
 * connection and advertising consent, passes the consent on and runs the first status step itself.
 * A status step asks the system for permission, registers, or stops, and a change of status runs
 * it again. Notification and registration listeners go on once, at the first authorised status.
 * The root is held weakly, so the preloader flag is touched only while the root exists.
 */
#include "src/ads/NPushNotification.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/display/DisplayObject.h"
#include "engine/io/Json.h"
#include "engine/net/UrlOpener.h"
#include "src/ads/DeviceCapabilities.h"
#include "src/ads/PushExtension.h"
#include "src/consent/BootUp.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/main.h"

namespace {
void plog(const std::string& text) { engine::log("[NPushNotification] " + text); }

const char* truth(bool b) { return b ? "true" : "false"; }

// Outside text for a log line: control characters would split it.
std::string printable(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
    // 0x20 and be blanked, ruining UTF-8 text. A newline (0x0a) becomes a space, while 0xc3 stays.
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

const std::string& rule() {
    static const std::string line(234, '=');
    return line;
}

std::string banner(const std::string& title) {
    const std::string bar(50, '=');
    return bar + title + bar;
}

bool connected() {
    try {
        // A missing network state and an exception both count as offline, so askAuthorisation
        // stops there instead of failing.
        if (auto net = BootUp::instance()->networkState) return net->isConnected();
    } catch (const std::exception&) {
    }
    return false;
}

// These two tables serve both adding and removing, so a type added here is also released by the
// destructor. In onRegistration a type that is not tested by name falls into the error branch.
const char* kRegistrationEvents[] = {PushExtension::REGISTER_STARTED, PushExtension::REGISTER_SUCCESS,
                                     PushExtension::CHANGED, PushExtension::REGISTER_FAILED, PushExtension::ERROR};
const char* kNotificationEvents[] = {PushExtension::NOTIFICATION, PushExtension::NOTIFICATION_SELECTED,
                                     PushExtension::NOTIFICATION_ACTION, PushExtension::GROUP_SELECTED};
}  // namespace

// Keeps the service installed at this moment for its whole life. Installing another one later does
// not redirect this object, so a replacement has to be in place before construction.
NPushNotification::NPushNotification(std::shared_ptr<engine::DisplayObject> root)
    : root_(root), service_(PushExtension::shared()) {
    try {
        // A core that cannot start is logged and the object is still built; support is asked
        // separately below.
        service_->initCore();
    } catch (const std::exception& e) {
        plog(std::string("ERROR : ") + e.what());
    }
    if (DeviceCapabilities::current().pushSupported()) {
        plog("service push notification set");
        service_->setup(PushExtension::Setup{});
    }
}

NPushNotification::~NPushNotification() {
    // The service is shared and may outlive this object, so listeners bound to it must come off
    // here.
    service_->removeEventListener(PushExtension::AUTHORISATION_CHANGED, this, &NPushNotification::authorisationStep);
    for (const char* type : kRegistrationEvents)
        service_->removeEventListener(type, this, &NPushNotification::onRegistration);
    for (const char* type : kNotificationEvents)
        service_->removeEventListener(type, this, &NPushNotification::onNotification);
}

void NPushNotification::askAuthorisation() {
    const bool online = connected();
    plog(std::string("askAuthorisation : is connected  : ") + truth(online));
    if (!DeviceCapabilities::current().pushSupported() || !online) {
        plog("Firebase not supported");
        return;
    }
    bool isInit = false;
    bool iba = false;
    // If this throws, the values not yet read stay false. They only feed the log lines below and
    // do not decide whether push goes ahead.
    try {
        isInit = BootUp::instance()->isInit();
        iba = BootUp::instance()->isIBA();
    } catch (const std::exception&) {
    }
    // The callback is tested first because calling an empty std::function throws
    // std::bad_function_call.
    const bool allowed = selectPersonalisedAdsSupported && selectPersonalisedAdsSupported();
    plog(std::string("startFirebase is init : ") + truth(isInit));
    plog(std::string("is IBA : ") + truth(iba));
    plog(std::string("AdvertConsent.instance.selectPersonalisedAdsSupported()  : ") + truth(allowed));
    if (!allowed) return;

    // askAuthorisation can be called again; the flag keeps the listener from being added a second
    // time.
    if (!listeningAuthorisation_) {
        listeningAuthorisation_ = true;
        service_->addEventListener(PushExtension::AUTHORISATION_CHANGED, this, &NPushNotification::authorisationStep);
    }
    // The default Setup requires user consent, so it is given before the status step, which may
    // already register.
    service_->provideUserConsent(true);
    plog("root Mc 1 : " + preloaderText());
    setPreloaderActive(1);
    // The event only satisfies the handler's signature. The step reads the status from the
    // service, so one settled on an earlier run is acted on at once, without waiting for a change
    // event.
    PushEvent now(PushExtension::AUTHORISATION_CHANGED);
    authorisationStep(now);
}

// On a first run the status is NotDetermined: the flag goes to 1 and permission is requested. When
// the change event arrives with Authorised, the flag returns to 0, the listeners go on and
// registration starts.
void NPushNotification::authorisationStep(engine::Event&) {
    using Status = PushExtension::AuthorisationStatus;
    const Status status = service_->authorisationStatus();
    plog("Authorization Changed");
    plog("push : " + PushExtension::statusName(status));
    switch (status) {
        case Status::Authorised:
            plog("authorized");
            setPreloaderActive(0);
            // The listeners go on before registration starts, so that its answers find them in
            // place.
            listenForNotifications();
            service_->registerForNotifications();
            break;
        case Status::NotDetermined:
            plog("not determined");
            plog("root Mc 2: " + preloaderText());
            setPreloaderActive(1);
            service_->requestAuthorisation();
            break;
        case Status::Denied:
            plog("denied");
            setPreloaderActive(0);
            break;
        case Status::Other:
            break;
    }
}

void NPushNotification::listenForNotifications() {
    // A later authorisation registers again; the listeners stay as they are.
    if (listeningNotifications_) return;
    listeningNotifications_ = true;
    for (const char* type : kNotificationEvents)
        service_->addEventListener(type, this, &NPushNotification::onNotification);
    for (const char* type : kRegistrationEvents)
        service_->addEventListener(type, this, &NPushNotification::onRegistration);
}

void NPushNotification::onRegistration(engine::Event& event) {
    const std::string& type = event.type();
    // A started registration has no outcome yet, so it leaves the preloader flag alone; every
    // other type handled here clears it.
    if (type == PushExtension::REGISTER_STARTED) {
        plog("Registration started");
        return;
    }
    setPreloaderActive(0);
    // The device token and registration id stay out of the log.
    if (type == PushExtension::REGISTER_SUCCESS) {
        plog("Registration succeeded");
    } else if (type == PushExtension::CHANGED) {
        plog("Registration id changed");
    } else if (type == PushExtension::REGISTER_FAILED) {
        plog("Registration failed");
    } else {
        const auto* push = dynamic_cast<const PushEvent*>(&event);
        plog("Registration error: " + printable(push ? push->data : std::string()));
    }
}

void NPushNotification::onNotification(engine::Event& event) {
    const auto* push = dynamic_cast<const PushEvent*>(&event);
    // A plain event has none of the fields read below, so it is dropped before anything is logged.
    if (!push) return;
    const std::string tail =
        " : [" + event.type() + "] state=" + printable(push->state) + " startup=" + truth(push->startup);
    const std::string& type = event.type();
    if (type == PushExtension::NOTIFICATION) {
        plog(banner(" Notification Received ") + tail);
        std::string marketUrl;
        // Only this branch opens a link; the others just log. Text that does not parse, JSON that
        // is not a map and a value that is not text all leave marketUrl empty: {"market_url": 5}
        // opens nothing.
        if (auto parsed = engine::parseJson(push->payload); parsed && parsed->isMap()) {
            auto it = parsed->asMap().find("market_url");
            if (it != parsed->asMap().end() && it->second.isText()) marketUrl = it->second.asText();
        }
        plog("market_url : " + printable(marketUrl));
        // The opener refuses anything but http(s) and store links.
        if (!marketUrl.empty()) engine::UrlOpener::current().open(marketUrl);
        plog(printable(push->payload));
    } else if (type == PushExtension::NOTIFICATION_SELECTED) {
        plog(banner(" Notification View ") + tail);
        plog(printable(push->payload));
    } else if (type == PushExtension::NOTIFICATION_ACTION) {
        plog(banner(" Notification Action ") + " : [" + type + "] identifier=" + printable(push->identifier) +
             " state=" + printable(push->state) + " startup=" + truth(push->startup));
        plog(printable(push->payload));
    } else {
        plog(banner(" Notification Group View ") + " : [" + type + "] groupKey=" + printable(push->groupKey) +
             " state=" + printable(push->state) + " startup=" + truth(push->startup));
        plog("PAYLOAD: " + printable(push->lastPayload));
    }
    plog(rule());
}

// Does nothing when the root has gone or is not a main.
void NPushNotification::setPreloaderActive(int value) const {
    if (auto* root = dynamic_cast<main*>(root_.lock().get())) root->preloaderActive = value;
}

std::string NPushNotification::preloaderText() const {
    if (auto* root = dynamic_cast<main*>(root_.lock().get())) return engine::toJson(root->preloaderActive);
    return "null";
}

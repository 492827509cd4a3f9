#pragma once
// Push registration through the platform's push service, once start-up consent is done, and
// the link a received notification carries. Registration happens only when the device is
// online and the advertising consent allows personalised ad selection. While the system's
// authorisation prompt may be on the screen it holds the root's `preloaderActive`, so the
// focus change the prompt causes opens no resume panel; authorised, not determined and denied
// answers set or clear it, any other status leaves it as it is.
//
// A notification's optional "market_url" is opened through the engine's URL opener, which
// accepts only http(s) and store links: the payload comes from outside.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Event;
}  // namespace engine
class PushExtension;
class PushEvent;

class NPushNotification {
public:
    // The advertising consent's decision that gates push (TCF purpose 4). Unset: not allowed.
    static inline std::function<bool()> selectPersonalisedAdsSupported;
    static void resetForTests() { selectPersonalisedAdsSupported = nullptr; }

    explicit NPushNotification(std::shared_ptr<engine::DisplayObject> root);
    ~NPushNotification();
    NPushNotification(const NPushNotification&) = delete;
    NPushNotification& operator=(const NPushNotification&) = delete;

    void askAuthorisation();

private:
    void authorisationStep(engine::Event& event);
    void onRegistration(engine::Event& event);
    void onNotification(engine::Event& event);
    void listenForNotifications();
    void setPreloaderActive(int value) const;
    std::string preloaderText() const;

    std::weak_ptr<engine::DisplayObject> root_;
    std::shared_ptr<PushExtension> service_;
    bool listeningAuthorisation_ = false;
    bool listeningNotifications_ = false;
};

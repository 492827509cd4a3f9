#pragma once
// Push registration as a device without a push service has it: asking only logs. The
// Firebase registration replaces it.

#include <memory>

namespace engine {
class DisplayObject;
}

class NPushNotification {
public:
    explicit NPushNotification(std::shared_ptr<engine::DisplayObject> root);
    void askAuthorisation();

private:
    std::weak_ptr<engine::DisplayObject> root_;
};

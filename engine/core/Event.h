#pragma once
// Events in the Flash style: a type text, bubbling, cancelling, three phases.

#include <memory>
#include <string>
#include <utility>

namespace engine {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    EventPhase eventPhase() const { return phase_; }

    // Typed views of the target; null when it is not a T (or not shared-owned).
    template <class T>
    std::shared_ptr<T> targetAs() const;
    template <class T>
    std::shared_ptr<T> currentTargetAs() const;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    void preventDefault() {
        if (cancelable_) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }

    // A fresh copy of the event with its payload, for dispatching again.
    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(type_, bubbles_, cancelable_); }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool cancelable_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    EventPhase phase_ = EventPhase::None;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
};

// An event carrying a payload of any copyable type.
template <class T>
class DataEvent : public Event {
public:
    DataEvent(std::string type, T data, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}
    std::unique_ptr<Event> clone() const override {
        return std::make_unique<DataEvent<T>>(type(), data, bubbles(), cancelable());
    }
    T data;
};

}  // namespace engine

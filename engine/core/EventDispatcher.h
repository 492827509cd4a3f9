#pragma once
// Listener registry and the capture / target / bubble dispatch.
//
// Ordering: higher priority first, then registration order. The listener list is
// taken as a snapshot when a dispatch reaches a node: a listener added during the
// dispatch waits for the next one, and one removed during it is still called
// this time (the behaviour the game's frame scripts were written against).
// The same listener (same key) registered twice for one type and phase is a no-op.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

using Listener = std::function<void(Event&)>;

// Identity of a listener, so code that registers on every frame entry adds it once.
struct ListenerKey {
    const void* owner = nullptr;
    std::uintptr_t tag = 0;
    bool valid() const { return owner != nullptr; }
    bool operator==(const ListenerKey& o) const { return owner == o.owner && tag == o.tag; }
};

// Key made from an object and one of its member functions (or any tag value).
template <class C, class M>
ListenerKey listenerKey(const C* owner, M member) {
    std::uintptr_t tag = 1469598103934665603ull;
    unsigned char bytes[sizeof(M)];
    std::memcpy(bytes, &member, sizeof(M));
    for (unsigned char b : bytes) tag = (tag ^ b) * 1099511628211ull;
    return ListenerKey{owner, tag};
}
inline ListenerKey listenerKey(const void* owner, std::string_view name) {
    std::uintptr_t tag = 1469598103934665603ull;
    for (unsigned char b : name) tag = (tag ^ b) * 1099511628211ull;
    return ListenerKey{owner, tag};
}

struct ListenerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerHandle addEventListener(const std::string& type, Listener fn, int priority = 0,
                                    bool useCapture = false, ListenerKey key = {});
    // Member-function form: the key is (object, method), so adding it again is a no-op.
    template <class C, class E = Event>
    ListenerHandle addEventListener(const std::string& type, C* obj, void (C::*method)(E&), int priority = 0,
                                    bool useCapture = false) {
        return addEventListener(
            type,
            [obj, method](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e)) (obj->*method)(*typed);
            },
            priority, useCapture, listenerKey(obj, method));
    }

    void removeEventListener(ListenerHandle handle);
    void removeEventListener(const std::string& type, ListenerKey key, bool useCapture = false);
    template <class C, class E>
    void removeEventListener(const std::string& type, C* obj, void (C::*method)(E&), bool useCapture = false) {
        removeEventListener(type, listenerKey(obj, method), useCapture);
    }
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;
    // True when this object or an ancestor has a listener the event could reach.
    bool willTrigger(const std::string& type) const;

    // Returns false when a listener called preventDefault.
    bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(static_cast<Event&>(event)); }

    // The next node up for capture and bubble (a display object's parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

protected:
    // Told when a listener list of `type` gains or loses entries (e.g. frame ticks
    // reach only objects that listen for them).
    virtual void listenersChanged(const std::string& type) {}

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Listener> fn;
        int priority;
        ListenerKey key;
    };
    using List = std::vector<Entry>;
    // Per type: [0] target/bubble listeners, [1] capture listeners.
    std::map<std::string, List[2], std::less<>> lists_;

    void invoke(Event& event, bool capturePhase);
};

template <class T>
std::shared_ptr<T> Event::targetAs() const {
    if (!target_) return nullptr;
    auto sp = target_->weak_from_this().lock();
    return std::dynamic_pointer_cast<T>(sp);
}
template <class T>
std::shared_ptr<T> Event::currentTargetAs() const {
    if (!currentTarget_) return nullptr;
    auto sp = currentTarget_->weak_from_this().lock();
    return std::dynamic_pointer_cast<T>(sp);
}

}  // namespace engine

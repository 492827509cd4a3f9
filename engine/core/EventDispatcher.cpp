/*
 * Keeps listeners sorted by priority for each event type and phase, and carries an event through
 * the tree. dispatchEvent() records the ancestors, then has invoke() run the capture listeners
 * from the root down, the target's own, and for bubbling events the ancestors' again on the way
 * up. Adding or removing listeners reports to listenersChanged() after the lists have changed.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
// One counter serves every dispatcher, so a handle's id belongs to one listener only. It starts at
// 1, leaving 0 for the empty handle.
std::uint64_t nextListenerId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener fn, int priority,
                                                 bool useCapture, ListenerKey key) {
    if (!fn) return {};
    List& list = lists_[type][useCapture ? 1 : 0];
    if (key.valid()) {
        // The first registration stands: the new callback and priority are dropped and the
        // existing handle is returned.
        for (const Entry& e : list)
            if (e.key == key) return ListenerHandle{e.id};
    }
    const std::uint64_t id = nextListenerId();
    // After every entry of the same or higher priority: registration order within a priority.
    auto pos = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 goes after the 5 and a new 0 goes last.
    list.insert(pos, Entry{id, std::make_shared<Listener>(std::move(fn)), priority, key});
    listenersChanged(type);
    return ListenerHandle{id};
}

void EventDispatcher::removeEventListener(ListenerHandle handle) {
    if (!handle) return;
    for (auto it = lists_.begin(); it != lists_.end(); ++it) {
        for (List& list : it->second) {
            auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == handle.id; });
            if (found != list.end()) {
                list.erase(found);
                // Copied so the name stays valid even if the override of listenersChanged() alters
                // lists_.
                const std::string type = it->first;
                listenersChanged(type);
                return;
            }
        }
    }
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerKey key, bool useCapture) {
    auto it = lists_.find(type);
    if (it == lists_.end()) return;
    List& list = it->second[useCapture ? 1 : 0];
    auto end = std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
    if (end == list.end()) return;
    list.erase(end, list.end());
    listenersChanged(type);
}

void EventDispatcher::removeAllEventListeners() {
    // Names are gathered before clearing, so each notification already finds no listeners left.
    std::vector<std::string> types;
    for (const auto& [type, lists] : lists_) types.push_back(type);
    lists_.clear();
    for (const auto& type : types) listenersChanged(type);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = lists_.find(type);
    if (it == lists_.end()) return false;
    return !it->second[0].empty() || !it->second[1].empty();
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invoke(Event& event, bool capturePhase) {
    auto it = lists_.find(event.type());
    if (it == lists_.end()) return;
    const List& list = it->second[capturePhase ? 1 : 0];
    if (list.empty()) return;
    // Snapshot: changes made by listeners take effect from the next dispatch.
    std::vector<std::shared_ptr<Listener>> snapshot;
    snapshot.reserve(list.size());
    // Sharing the callback keeps it alive if its entry is removed while it runs.
    for (const Entry& e : list) snapshot.push_back(e.fn);
    event.currentTarget_ = this;
    // A listener that throws is logged and the remaining ones still run.
    for (const auto& fn : snapshot) {
        try {
            (*fn)(event);
        } catch (const std::exception& ex) {
            Log::line(std::string("listener for \"") + event.type() + "\" failed: " + ex.what());
        } catch (...) {
            Log::line(std::string("listener for \"") + event.type() + "\" failed");
        }
        if (event.stoppedNow_) break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // Keep every node of the path alive while listeners run.
    std::vector<EventDispatcher*> path;
    std::vector<std::shared_ptr<EventDispatcher>> keepAlive;
    // Nearest parent first: a button in a panel on a stage gives panel, stage. Capture walks this
    // backwards, bubbling forwards. Fixed here, so reparenting by a listener doesn't change the
    // route.
    for (EventDispatcher* d = eventParent(); d; d = d->eventParent()) path.push_back(d);
    keepAlive.reserve(path.size() + 1);
    // The lock yields null for an object not held by a shared_ptr; its owner must then keep it
    // alive during the dispatch.
    if (auto self = weak_from_this().lock()) keepAlive.push_back(std::move(self));
    for (EventDispatcher* d : path)
        if (auto sp = d->weak_from_this().lock()) keepAlive.push_back(std::move(sp));

    event.target_ = this;
    // Clears stops left from an earlier dispatch of the same event object.
    event.stopped_ = event.stoppedNow_ = false;

    event.phase_ = EventPhase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it) (*it)->invoke(event, true);

    if (!event.stopped_) {
        event.phase_ = EventPhase::AtTarget;
        invoke(event, false);
    }

    if (event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (auto it = path.begin(); it != path.end() && !event.stopped_; ++it) (*it)->invoke(event, false);
    }

    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

}  // namespace engine

#pragma once
// The advertiser identifier: reads the tracking-authorisation status, asks the system's
// tracking prompt on iOS where the global values allow it, fetches the identifier where
// tracking is authorised, and reports the outcome with the class-level IDFA_RECEIVED.
//
// The outcome is the identifier (or none) and the limit-ad-tracking flag, which is also set
// whenever no identifier was obtained. Only an identifier awaited after an already
// authorised status is bounded (5 ticks of 1000 ms on the app clock).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "src/consent/IAdvertiserId.h"

namespace engine {
class Timer;
}

class AdId {
    struct Token {};

public:
    static constexpr const char* IDFA_RECEIVED = "IDFA_RECEIVED";
    static constexpr int WAIT_TICKS = 5;
    static constexpr double WAIT_TICK_MS = 1000;

    // Makes the one instance on the first call; later calls do nothing.
    static void init();
    // Throws "Call init method first" before init().
    static const std::shared_ptr<AdId>& instance();
    static bool exists();
    // Throws "Instantiate with init() first" unless init() makes it.
    explicit AdId(const Token* token = nullptr);
    ~AdId();
    static void resetForTests();

    // The advertiser-id extension is there.
    static bool isSupported();

    // --- the class-level dispatcher of IDFA_RECEIVED ---
    static engine::EventDispatcher& dispatcher();
    static engine::ListenerHandle addEventListener(const std::string& type, engine::Listener fn, int priority = 0) {
        return dispatcher().addEventListener(type, std::move(fn), priority);
    }
    template <class C, class E>
    static engine::ListenerHandle addEventListener(const std::string& type, C* obj, void (C::*method)(E&),
                                                   int priority = 0) {
        return dispatcher().addEventListener(type, obj, method, priority);
    }
    template <class C, class E>
    static void removeEventListener(const std::string& type, C* obj, void (C::*method)(E&)) {
        dispatcher().removeEventListener(type, obj, method);
    }
    static void removeEventListener(engine::ListenerHandle handle) { dispatcher().removeEventListener(handle); }
    static bool hasEventListener(const std::string& type) { return dispatcher().hasEventListener(type); }
    static bool willTrigger(const std::string& type) { return dispatcher().willTrigger(type); }
    static bool dispatchEvent(engine::Event& event) { return dispatcher().dispatchEvent(event); }

    // Runs the identifier step (once; later calls do nothing).
    void loadIDFA();

    const std::optional<std::string>& id() const { return id_; }
    // The limit-ad-tracking flag, despite its name.
    bool trackingEnabled() const { return trackingEnabled_; }
    // The fallback wait is running.
    bool waiting() const;

    void log_trace(const std::string& text) const;

private:
    void noIdentifier();
    void fetch(bool bounded);
    void onIdentifier(const std::optional<std::string>& id, bool limitAdTracking);
    void onTimerComplete(engine::Event& event);
    bool promptAllowed() const;

    std::optional<std::string> id_;
    bool trackingEnabled_ = false;
    bool loaded_ = false;
    std::shared_ptr<engine::Timer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

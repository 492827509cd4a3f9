#pragma once
// The running application as an event source: "activate" and "deactivate" when
// the window gains or loses focus, "exiting" before the app ends. The host
// reports focus through activate()/deactivate() and installs the quit request;
// the game ends the app with exit().

#include <functional>
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"

namespace engine {

class Application : public EventDispatcher {
public:
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXITING = "exiting";

    static Application& instance();
    static std::shared_ptr<Application> shared();

    // Focus changes from the host; each dispatches its event only on a change.
    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    // Dispatches "exiting", writes every local store and asks the host to quit.
    // Once asked, later calls (an "exiting" listener's included) do nothing.
    void exit();
    // The host's own orderly end (window close, SIGTERM seen by the main loop):
    // dispatches a cancellable "exiting"; unless a listener prevented it, writes
    // every store and answers true, and the host then quits.
    bool shouldQuitOnRequest();

    // How exit() reaches the host (the window host ends its loop; tests record).
    void setQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }
    bool exitRequested() const { return exitRequested_; }

    // A fresh application for the next test: no listeners, inactive, no handler.
    static void resetForTests();

private:
    bool active_ = false;
    bool exitRequested_ = false;
    bool exiting_ = false;
    std::function<void()> quit_;
};

}  // namespace engine

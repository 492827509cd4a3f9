/*
 * Holds the one shared Application and turns focus changes and quit requests into events. Both
 * ways out, exit() from the game and shouldQuitOnRequest() from the host, dispatch EXITING before
 * flushing the local stores, so what listeners store is still written.
 */
#include "engine/device/Application.h"

#include "engine/io/LocalStore.h"

namespace engine {

namespace {
std::shared_ptr<Application>& slot() {
    static std::shared_ptr<Application> app = std::make_shared<Application>();
    return app;
}
}  // namespace

Application& Application::instance() { return *slot(); }
std::shared_ptr<Application> Application::shared() { return slot(); }

void Application::resetForTests() { slot() = std::make_shared<Application>(); }

void Application::activate() {
    if (active_) return;
    active_ = true;
    dispatchEvent(Event(ACTIVATE));
}

void Application::deactivate() {
    if (!active_) return;
    active_ = false;
    dispatchEvent(Event(DEACTIVATE));
}

void Application::exit() {
    if (exiting_ || exitRequested_) return;
    exiting_ = true;
    // The result is ignored: a listener can't hold back exit() by preventing the event.
    dispatchEvent(Event(EXITING, false, true));
    LocalStore::flushAll();
    exitRequested_ = true;
    if (quit_) quit_();
    exiting_ = false;
}

bool Application::shouldQuitOnRequest() {
    if (exiting_) return true;
    // Makes an exit() called by a listener return at once instead of dispatching EXITING again.
    exiting_ = true;
    bool proceed = dispatchEvent(Event(EXITING, false, true));
    if (proceed) LocalStore::flushAll();
    exiting_ = false;
    return proceed;
}

}  // namespace engine

#pragma once
// The game chooser (placed on the root as transMc): a panel that slides down from above the
// stage, grows its two choice buttons ba1 and ba2, waits for their intro and takes one press.
// It then dispatches "full in" with the chosen root label ("game" + the button's digit),
// slides back up, dispatches "full out" and hides.
//
// Every prepare() starts a fresh opening: the running tweens and listeners of the panel and
// its buttons are dropped, and a generation number lets only the newest opening dispatch and
// hide, so reopening while the panel slides out (or a second opening) is always tappable.

#include <cstdint>
#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class Event;
}

class UITransitionPage : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "UITransitionPage";
    // The panel's resting y, and how far above it an opening starts and a closing ends.
    static constexpr double SHOWN_Y = 386;
    static constexpr double START_Y = 302 - 900;
    static constexpr double SLIDE = 900;

    UITransitionPage();

    // Opens the panel on its frame `gameId`; `frame` names the button whose intro plays with ba2's.
    void prepare(int gameId, int frame);

    int gameId = 0;
    int frame = 0;

    // Waiting for a press on a button.
    bool acceptsTap() const { return waiting_; }

private:
    void onAddedToStage(engine::Event& event);
    void growButtons(std::uint64_t generation);
    void startIntros(std::uint64_t generation);
    void onOver(engine::Event& event);
    void onTap(engine::Event& event);
    void slideOut(std::uint64_t generation);
    void dropButtonState();
    std::shared_ptr<engine::MovieClip> button(int digit) const;

    std::uint64_t generation_ = 0;
    bool waiting_ = false;
};

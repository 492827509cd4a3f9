/*
 * Builds a complete game for each overlay test and gives short ways to drive it and to read its
 * state. A test first installs any service that start-up should see, then calls start() or
 * toStartScreen(), and only then uses the other helpers, which reach through `game`. The network
 * watcher and the no-network dialog keep static state, so it is reset before and after each test.
 */
#include "tests/overlay/OverlayFixture.h"

#include "engine/device/Application.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/NNetwork.h"
#include "src/shell/NetworkInfoState.h"
#include "src/shell/RegisterOverlay.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/main.h"

OverlayFixture::OverlayFixture() {
    NetworkInfoState::resetForTests();
    NNetwork::resetForTests();
}

OverlayFixture::~OverlayFixture() {
    // The game goes first, while the static state is still in place. Left to the member's own
    // destructor, it would end after the resets and could leave state behind for the next test.
    game.reset();
    NetworkInfoState::resetForTests();
    NNetwork::resetForTests();
}

void OverlayFixture::start() {
    GameHarness::Options options;
    options.registerExtra = [](engine::Library& library) { registerOverlayClasses(library); };
    game = std::make_unique<GameHarness>(options);
    // Counts quits instead of letting the app end the test process.
    engine::Application::instance().setQuitHandler([this] { ++quits; });
}

void OverlayFixture::toStartScreen() {
    // A test that had to act between start() and this call keeps the game it already has.
    if (!game) start();
    ASSERT_TRUE(game->toStartScreen());
    // The start-up guard holds preloaderActive for its first seven seconds.
    for (int i = 0; i < 100 && game->root()->preloaderActive.toBool(); ++i) game->advance(100);
    // The wait above gives up after 100 steps of 100 ms, ten seconds in all. A flag still set
    // would keep the resume panel from opening, so the test stops here.
    ASSERT_FALSE(game->root()->preloaderActive.toBool());
    game->frames(2);
    ASSERT_TRUE(musicOn());
}

void OverlayFixture::focus(bool gained) {
    game->focus(gained);
    game->frames(1);
}

bool OverlayFixture::key(std::uint32_t keyCode) {
    engine::KeyboardEvent e(engine::KeyboardEvent::KEY_DOWN, keyCode);
    // Dispatched at once, so the event already carries the listeners' answer and no frame is
    // needed.
    game->stage().dispatchEvent(e);
    return e.isDefaultPrevented();
}

std::shared_ptr<LeaveUi> OverlayFixture::overlay() const { return game->root() ? game->root()->leaveui : nullptr; }

bool OverlayFixture::overlayShown() const {
    auto o = overlay();
    // Existing is not enough: the overlay must also be a direct child of the stage and visible.
    return o && o->parent().get() == &game->stage() && o->visible();
}

// overlayShown() comes first and guards the call on the overlay, which may be null.
bool OverlayFixture::resumePanelShown() const { return overlayShown() && overlay()->resumePanel()->visible(); }

bool OverlayFixture::exitPanelShown() const { return overlayShown() && overlay()->exitPanel()->visible(); }

bool OverlayFixture::musicOn() { return SoundPlayControl::playmusicVar; }

// Counts lines, not occurrences, and matches any part of a line, so a short fragment also finds
// longer messages.
int OverlayFixture::logCount(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : game->logs().lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

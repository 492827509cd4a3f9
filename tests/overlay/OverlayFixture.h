#pragma once
// The whole game on the headless host with the overlay's classes registered, a recorded quit,
// and helpers to look at the overlay, sound and log.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/GameHarness.h"

class LeaveUi;
namespace engine {
class RecordingNetworkState;
}

class OverlayFixture : public ::testing::Test {
protected:
    OverlayFixture();
    ~OverlayFixture() override;

    // Builds the game (after a test has installed what start-up should see).
    void start();
    // Start-up done, the start screen shown with the music playing.
    void toStartScreen();

    // Delivered with the next frame, which this runs.
    void focus(bool gained);
    // A hardware or other key straight to the stage; answers whether its default was cancelled.
    bool key(std::uint32_t keyCode);

    std::shared_ptr<LeaveUi> overlay() const;
    bool overlayShown() const;
    bool resumePanelShown() const;
    bool exitPanelShown() const;
    // The background music plays (what turning sound on and off switches).
    static bool musicOn();
    int logCount(std::string_view fragment) const;

    std::unique_ptr<GameHarness> game;
    int quits = 0;
};

#pragma once
// The colour machine inside the whole game: the root past its preloader, the toenail chain's
// host frame, and the decoration screen on it; the machine opened from the custom-colour
// page's add slot and driven with the pointer like a player would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/display/Geometry.h"
#include "engine/display/MovieClip.h"
#include "tests/support/GameHarness.h"

class Game3;
class Symbol310_518;

class MachineFixture : public ::testing::Test {
protected:
    MachineFixture();
    ~MachineFixture() override;

    // A new decoration screen (as the chain's Next from polish makes one).
    std::shared_ptr<Game3> openDecoration();
    // The item panel's custom-colour page (tab s5).
    void showColourPage();
    // A tap on the add slot of the custom-colour page; false when it shows none.
    bool openMachine();
    std::shared_ptr<Symbol310_518> machine() const;

    // Fits parts 1 to 4 as a player would, from the opening on.
    void assemble();
    // Makes one custom colour from a ready machine: colour k of a family, pattern 1 to 10 or 0
    // for none (the pattern tray closed).
    void mix(int family, int k, int pattern);
    // The steps of a mix, for tests that stop half way.
    void pickSwatch(int family, int k);
    void pickPatternOrClose(int pattern);
    void tapMix();
    void tapRecipeTubes();
    void tapFinish();

    // --- pointer, stage coordinates ---
    void tap(engine::Point p);
    void tapOn(const engine::DisplayObject& o);
    void moveTo(engine::Point p);
    static engine::Point centre(const engine::DisplayObject& o);
    // Child `name` of the machine's tray or part `holder` (`panel1`, `panel2`, …).
    std::shared_ptr<engine::MovieClip> part(std::string_view holder, std::string_view name) const;
    std::shared_ptr<engine::MovieClip> slot(int k) const;

    // The store lists, as numbers.
    std::vector<int> stored(const char* key) const;
    // How often a sound was started since the last clearSounds().
    int played(std::string_view sound);
    void clearSounds();

    GameHarness game;
    std::shared_ptr<Game3> screen;
};

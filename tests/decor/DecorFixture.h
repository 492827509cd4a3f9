#pragma once
// The decoration and result screens on the headless host, without the root: the screen made
// from the library, started and put on the stage, the feet and the design state fresh.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/device/DesktopServices.h"
#include "engine/display/MovieClip.h"
#include "tests/support/GameHarness.h"
#include "tests/support/PointerSteps.h"

class Game3;
class HandSkin;
class ShowSkin;

class DecorFixture : public ::testing::Test {
protected:
    DecorFixture();
    ~DecorFixture() override;

    // The game store the screens read (the same store the root would hold).
    engine::ValueMap& store();
    // Stores `count` custom colours: colour k is chip k, pattern k mod 10 + 1.
    void storeColours(int count);

    std::shared_ptr<Game3> openGame3();
    std::shared_ptr<ShowSkin> openShowSkin();

    // --- pointer (stage coordinates) ---
    void down(double x, double y);
    void move(double x, double y);
    void up(double x, double y);
    // Stage-space centre of a display object.
    static engine::Point centre(const engine::DisplayObject& o);
    void frames(int n) { game.frames(n); }
    void advance(double ms) { game.advance(ms); }

    // The item `btid` + id on the item panel.
    std::shared_ptr<engine::MovieClip> item(int id) const;
    // Presses and releases on the item at once (a clean tap).
    void tapItem(int id);
    // Stickers standing at the screen's top level or in the feet's sticker layer.
    int topLevelStickers() const;
    int layerStickers() const;

    GameHarness game;
    PointerSteps pointer{game.host()};
    std::shared_ptr<Game3> screen;
    std::shared_ptr<ShowSkin> result;
    std::shared_ptr<HandSkin> feet;
    engine::RecordingServices services;
};

#pragma once
// A popup controller at the stage's centre with the real element kinds, the game's clip
// library and the real text measurer, on the headless host; the year is fixed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "src/privacy/CtrlEU.h"
#include "tests/support/GameHarness.h"

class ElementsFixture : public ::testing::Test {
protected:
    static constexpr int YEAR = 2026;

    void SetUp() override;
    void TearDown() override;

    // Runs a description (asserting that it was taken).
    void run(const std::string& description);
    // Runs one popup named "p" built of the given element blocks.
    void popup(const std::string& elements);
    template <class T>
    std::shared_ptr<T> el(const std::string& name) {
        return std::dynamic_pointer_cast<T>(ctrl->element(name));
    }
    // A global value as a number (NaN for null).
    double num(const std::string& name) const;
    // A pointer press and release at a stage point, one frame each.
    void tapAt(double x, double y);
    // At the centre of an object's stage box.
    void tap(const engine::DisplayObject& object);
    void frames(int n);

    std::unique_ptr<GameHarness> game;
    std::shared_ptr<CtrlEU> ctrl;
    int privacyOpened = 0;
    int formsClosed = 0;
};

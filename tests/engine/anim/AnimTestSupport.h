/*
 * Lets animation tests choose exactly which moments in time exist. A test sets the clock through
 * frameAt, which then runs the scheduler and the tweens against that one time. Both services are
 * singletons shared by the tests, so they are reset before and after each one.
 */
#pragma once
// A fake clock installed for each test, clean services, and a property bag
// standing in for a display object.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/core/PropertyTarget.h"

namespace animtest {

class FakeTarget : public engine::PropertyTarget {
public:
    // These six names are fixed; any other is refused by getProperty and setProperty.
    FakeTarget() : values_{{"x", 0}, {"y", 0}, {"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}, {"frame", 1}} {}
    bool getProperty(std::string_view name, double& out) const override {
        auto it = values_.find(name);
        if (it == values_.end()) return false;
        out = it->second;
        return true;
    }
    bool setProperty(std::string_view name, double value) override {
        auto it = values_.find(name);
        if (it == values_.end()) return false;
        it->second = value;
        sets.emplace_back(name);
        return true;
    }
    // The name must be one of the constructor's six, because the lookup result is used unchecked.
    double operator[](std::string_view name) const { return values_.find(name)->second; }
    void set(std::string_view name, double v) { values_.find(name)->second = v; }

    // Names written through setProperty, in order; the test's own set() leaves no entry here.
    std::vector<std::string> sets;

private:
    // The transparent comparator allows lookup by string_view without building a string.
    std::map<std::string, double, std::less<>> values_;
};

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setAppClock(&clock);
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
    }
    void TearDown() override {
        engine::Scheduler::instance().resetForTests();
        engine::Tweens::instance().resetForTests();
        // The clock is a member of this fixture, so the global pointer must be cleared before it
        // is destroyed.
        engine::setAppClock(nullptr);
    }
    // One host frame at clock time ms.
    void frameAt(double ms) {
        clock.set(ms);
        // Due callbacks go first, so a tween started by one is already seen by the update of the
        // same frame.
        engine::Scheduler::instance().runDue();
        engine::Tweens::instance().update();
    }

    engine::ManualClock clock;
};

}  // namespace animtest

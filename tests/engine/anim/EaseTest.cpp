/*
 * Checks the easing curves as plain functions of progress from 0 to 1, without a clock or a tween.
 * Both ends of each listed curve are tested first, then chosen inner points against values worked
 * out separately from the closed formulas. The last tests cover the default curve and the lookup
 * that turns a dotted text name into a curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"

using namespace engine;

namespace {
// Allows for rounding in the powers, roots and sines; the formulas themselves have to agree.
constexpr double kEps = 1e-12;
const double kPi = std::numbers::pi;
}  // namespace

// A curve that missed 0 or 1 would make a tween jump at its start or end. The back and elastic
// curves may leave the range in between, so only the two ends are tested here.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    const std::vector<std::pair<const char*, Ease>> all = {
        {"linear", ease::linear},           {"quadIn", ease::quadIn},
        {"quadOut", ease::quadOut},         {"quadInOut", ease::quadInOut},
        {"cubicIn", ease::cubicIn},         {"cubicOut", ease::cubicOut},
        {"cubicInOut", ease::cubicInOut},   {"quartIn", ease::quartIn},
        {"quartOut", ease::quartOut},       {"quartInOut", ease::quartInOut},
        {"quintIn", ease::quintIn},         {"quintOut", ease::quintOut},
        {"quintInOut", ease::quintInOut},   {"sineIn", ease::sineIn},
        {"sineOut", ease::sineOut},         {"sineInOut", ease::sineInOut},
        {"expoIn", ease::expoIn},           {"expoOut", ease::expoOut},
        {"expoInOut", ease::expoInOut},     {"circIn", ease::circIn},
        {"circOut", ease::circOut},         {"circInOut", ease::circInOut},
        {"backIn", ease::backIn},           {"backOut", ease::backOut},
        {"backInOut", ease::backInOut},     {"elasticIn", ease::elasticIn},
        {"elasticOut", ease::elasticOut},   {"elasticInOut", ease::elasticInOut},
        {"bounceIn", ease::bounceIn},       {"bounceOut", ease::bounceOut},
        {"bounceInOut", ease::bounceInOut},
    };
    for (const auto& [name, fn] : all) {
        EXPECT_NEAR(fn(0), 0, kEps) << name;
        EXPECT_NEAR(fn(1), 1, kEps) << name;
    }
}

TEST(Ease, ClosedFormValuesInTheMiddle) {
    // The customary overshoot constant of the back curves.
    const double s = 1.70158;
    // The in-out form uses a larger overshoot, about 2.595, because each half covers just half the
    // distance.
    const double s2 = s * 1.525;
    struct Case {
        const char* name;
        Ease fn;
        double t;
        double expected;
    };
    // Points are picked to hit each branch of the piecewise curves. For bounceOut at 0.5 the
    // second arc gives 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. bounceIn mirrors it, 1 -
    // 0.765625 = 0.234375, and bounceInOut at 0.25 is half of that, 0.1171875. In the elastic
    // rows, 0.075 and 0.1125 are a quarter of the periods 0.3 and 0.45. backIn at 0.5 is about
    // -0.088, and backOut about 1.088.
    const std::vector<Case> cases = {
        {"linear", ease::linear, 0.25, 0.25},
        {"quadIn", ease::quadIn, 0.25, 0.0625},
        {"quadOut", ease::quadOut, 0.25, 0.4375},
        {"quadInOut first half", ease::quadInOut, 0.25, 0.125},
        {"quadInOut second half", ease::quadInOut, 0.75, 0.875},
        {"cubicIn", ease::cubicIn, 0.5, 0.125},
        {"cubicOut", ease::cubicOut, 0.25, 1 - 0.75 * 0.75 * 0.75},
        {"cubicInOut", ease::cubicInOut, 0.25, 4 * 0.25 * 0.25 * 0.25},
        {"quartOut", ease::quartOut, 0.5, 0.9375},
        {"quintIn", ease::quintIn, 0.5, 0.03125},
        {"quintInOut", ease::quintInOut, 0.75, 1 - 16 * std::pow(0.25, 5)},
        {"sineIn", ease::sineIn, 0.5, 1 - std::cos(kPi / 4)},
        {"sineOut", ease::sineOut, 0.25, std::sin(kPi / 8)},
        {"sineInOut", ease::sineInOut, 0.25, (1 - std::cos(kPi / 4)) / 2},
        {"expoIn", ease::expoIn, 0.5, std::pow(2, -5)},
        {"expoOut", ease::expoOut, 0.25, 1 - std::pow(2, -2.5)},
        {"expoInOut", ease::expoInOut, 0.25, std::pow(2, -5) / 2},
        {"circIn", ease::circIn, 0.5, 1 - std::sqrt(0.75)},
        {"circOut", ease::circOut, 0.5, std::sqrt(0.75)},
        {"backIn dips below zero", ease::backIn, 0.5, 0.25 * ((s + 1) * 0.5 - s)},
        {"backOut overshoots", ease::backOut, 0.5, 0.25 * (-(s + 1) * 0.5 + s) + 1},
        {"backInOut first half", ease::backInOut, 0.25, 0.25 * ((s2 + 1) * 0.5 - s2) / 2},
        {"backInOut second half", ease::backInOut, 0.75, (0.25 * (-(s2 + 1) * 0.5 + s2) + 2) / 2},
        {"elasticIn", ease::elasticIn, 0.5, -std::pow(2, -5) * std::sin((-0.5 - 0.075) * 2 * kPi / 0.3)},
        {"elasticOut", ease::elasticOut, 0.25, 1 + std::pow(2, -2.5) * std::sin((0.25 - 0.075) * 2 * kPi / 0.3)},
        {"elasticInOut", ease::elasticInOut, 0.25, -0.5 * std::pow(2, -5) * std::sin((-0.5 - 0.1125) * 2 * kPi / 0.45)},
        {"bounceOut first arc", ease::bounceOut, 0.25, 7.5625 * 0.0625},
        {"bounceOut second arc", ease::bounceOut, 0.5, 0.765625},
        {"bounceOut last arc", ease::bounceOut, 0.98, 7.5625 * std::pow(0.98 - 2.625 / 2.75, 2) + 0.984375},
        {"bounceIn", ease::bounceIn, 0.5, 0.234375},
        {"bounceInOut", ease::bounceInOut, 0.25, 0.1171875},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.fn(c.t), c.expected, kEps) << c.name;
}

// Compares the function pointers, so another curve with equal values at some points would not
// pass.
TEST(Ease, DefaultIsQuadraticEaseOut) { EXPECT_EQ(defaultEase, &ease::quadOut); }

TEST(Ease, LookupByName) {
    struct Case {
        const char* name;
        Ease expected;
    };
    // Several families share a curve: Regular is the quad family and Strong the quint one, while
    // Linear and None both give the straight line. An unknown family, a name without a method, an
    // empty name, or easeNone on a family such as Back yields nullptr and not the default curve,
    // so a caller can tell that the lookup failed.
    const std::vector<Case> cases = {
        {"Linear.easeNone", ease::linear},
        {"None.easeNone", ease::linear},
        {"Back.easeOut", ease::backOut},
        {"Back.easeInOut", ease::backInOut},
        {"Quad.easeIn", ease::quadIn},
        {"Regular.easeOut", ease::quadOut},
        {"Strong.easeInOut", ease::quintInOut},
        {"Elastic.easeOut", ease::elasticOut},
        {"Bounce.easeIn", ease::bounceIn},
        {"Sine.easeInOut", ease::sineInOut},
        {"Expo.easeOut", ease::expoOut},
        {"Circ.easeIn", ease::circIn},
        {"Back.easeNone", nullptr},
        {"Wobble.easeOut", nullptr},
        {"Back", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(easeByName(c.name), c.expected) << c.name;
}

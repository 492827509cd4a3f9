/*
 * Computes the easing curves and finds them by their names in data. Many of the out and in-out
 * forms are derived from one base curve through two small templates; the others are written out
 * where a direct formula exists. The name lookup splits the text at the first dot, finds the
 * family in a fixed table and picks one of its three curves. Nothing here holds changing state,
 * and most curves do not clamp, so callers must keep t within 0 to 1.
 */
#include "engine/anim/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::ease {

namespace {
constexpr double kBack = 1.70158;
// About 2.595. The in-out curve halves the height of each part, and the larger constant makes up
// for it: the dip is about 0.2 before halving, so the overshoot stays near 10 %.
constexpr double kBackInOut = kBack * 1.525;
constexpr double kTwoPi = 2 * std::numbers::pi;

// In-out from an "in" curve: the first half runs it forward, the second mirrored.
template <double (*In)(double)>
double inOutOf(double t) {
    // With quadIn at t = 0.75: 1 - quadIn(0.5) / 2 = 0.875. Both branches meet at 0.5, provided
    // that In(1) is 1.
    return t < 0.5 ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}
template <double (*In)(double)>
double outOf(double t) {
    // Turns the curve by half a turn: cubicIn at t = 0.5 gives 0.125, so the out form gives 0.875.
    return 1 - In(1 - t);
}
}  // namespace

double linear(double t) { return t; }

double quadIn(double t) { return t * t; }
double quadOut(double t) { return t * (2 - t); }
double quadInOut(double t) { return inOutOf<quadIn>(t); }

double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) { return outOf<cubicIn>(t); }
double cubicInOut(double t) { return inOutOf<cubicIn>(t); }

double quartIn(double t) { return t * t * t * t; }
double quartOut(double t) { return outOf<quartIn>(t); }
double quartInOut(double t) { return inOutOf<quartIn>(t); }

double quintIn(double t) { return t * t * t * t * t; }
double quintOut(double t) { return outOf<quintIn>(t); }
double quintInOut(double t) { return inOutOf<quintIn>(t); }

// In floating point cos(π / 2) is not quite zero, so the end value is returned directly to be
// exactly 1.
double sineIn(double t) { return t >= 1 ? 1 : 1 - std::cos(t * std::numbers::pi / 2); }
double sineOut(double t) { return std::sin(t * std::numbers::pi / 2); }
double sineInOut(double t) { return t >= 1 ? 1 : (1 - std::cos(std::numbers::pi * t)) / 2; }

// Exact at both ends: the pure power curve is 2^-10 off zero at the start.
double expoIn(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : std::pow(2.0, 10 * (t - 1)); }
double expoOut(double t) { return outOf<expoIn>(t); }
double expoInOut(double t) { return inOutOf<expoIn>(t); }

// Beyond t = 1 the root is taken of a negative number and the result is NaN.
double circIn(double t) { return 1 - std::sqrt(1 - t * t); }
double circOut(double t) { return std::sqrt((2 - t) * t); }
double circInOut(double t) { return inOutOf<circIn>(t); }

// Negative at first: at t = 0.5 it is 0.25 × (1.35079 - 1.70158), about -0.088. Properties that
// cannot go below their start value need another curve.
double backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }
double backOut(double t) {
    const double u = t - 1;
    return u * u * ((kBack + 1) * u + kBack) + 1;
}
double backInOut(double t) {
    if (t < 0.5) {
        const double u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
    }
    // Here u runs from -1 to 0. At t = 0.5 the bracket gives -1, so the result is (-1 + 2) / 2 =
    // 0.5, where the first half ends.
    const double u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

namespace {
double elasticInWithPeriod(double t, double period) {
    // Without this the formula would start slightly off zero, at about -0.0005 for a period of
    // 0.3.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double shift = period / 4;  // amplitude 1: the curve starts at phase zero
    const double u = t - 1;
    return -std::pow(2.0, 10 * u) * std::sin((u - shift) * kTwoPi / period);
}
}  // namespace

double elasticIn(double t) { return elasticInWithPeriod(t, 0.3); }
double elasticOut(double t) { return 1 - elasticInWithPeriod(1 - t, 0.3); }
double elasticInOut(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5 ? elasticInWithPeriod(2 * t, 0.45) / 2 : 1 - elasticInWithPeriod(2 - 2 * t, 0.45) / 2;
}

// Four parabolas of equal steepness, where k is 2.75 squared so that the first reaches 1 at t = 1
// / 2.75. The later ones touch 1 at both ends and dip to 1 - 1/4, 1 - 1/16 and 1 - 1/64. At t =
// 0.5 the second applies: t becomes about -0.045 and the result is 0.765625.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}
// outOf is its own inverse, so it also makes the in form from the out form.
double bounceIn(double t) { return outOf<bounceOut>(t); }
double bounceInOut(double t) { return inOutOf<bounceIn>(t); }

}  // namespace engine::ease

namespace engine {

namespace {
struct Family {
    std::string_view name;
    Ease in, out, inOut;
};
const std::array<Family, 14> kFamilies{{
    {"Linear", ease::linear, ease::linear, ease::linear},
    {"None", ease::linear, ease::linear, ease::linear},
    {"Quad", ease::quadIn, ease::quadOut, ease::quadInOut},
    {"Regular", ease::quadIn, ease::quadOut, ease::quadInOut},
    {"Cubic", ease::cubicIn, ease::cubicOut, ease::cubicInOut},
    {"Quart", ease::quartIn, ease::quartOut, ease::quartInOut},
    {"Quint", ease::quintIn, ease::quintOut, ease::quintInOut},
    {"Strong", ease::quintIn, ease::quintOut, ease::quintInOut},
    {"Sine", ease::sineIn, ease::sineOut, ease::sineInOut},
    {"Expo", ease::expoIn, ease::expoOut, ease::expoInOut},
    {"Circ", ease::circIn, ease::circOut, ease::circInOut},
    {"Back", ease::backIn, ease::backOut, ease::backInOut},
    {"Elastic", ease::elasticIn, ease::elasticOut, ease::elasticInOut},
    {"Bounce", ease::bounceIn, ease::bounceOut, ease::bounceInOut},
}};

Ease pick(const Family& f, std::string_view kind) {
    if (kind == "easeIn") return f.in;
    if (kind == "easeOut") return f.out;
    if (kind == "easeInOut") return f.inOut;
    // Only the linear families accept easeNone; "Quad.easeNone" gives null.
    if (kind == "easeNone" && f.in == ease::linear) return ease::linear;
    return nullptr;
}
}  // namespace

// Matching is exact and case-sensitive. "Back.easeOut" splits into "Back" and "easeOut"; a name
// without a dot or with a second one finds nothing.
Ease easeByName(std::string_view name) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return nullptr;
    const auto family = name.substr(0, dot);
    const auto kind = name.substr(dot + 1);
    for (const auto& f : kFamilies)
        if (f.name == family) return pick(f, kind);
    return nullptr;
}

}  // namespace engine

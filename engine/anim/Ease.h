#pragma once
// Easing curves: plain functions from progress t in [0, 1] to eased progress
// (0 at t = 0, 1 at t = 1; back and elastic overshoot in between).

#include <string_view>

namespace engine {

using Ease = double (*)(double t);

namespace ease {

double linear(double t);

double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double circIn(double t);
double circOut(double t);
double circInOut(double t);

// Overshoot 1.70158 (about 10 % past the end).
double backIn(double t);
double backOut(double t);
double backInOut(double t);

// Amplitude 1, period 0.3 (0.45 for in-out).
double elasticIn(double t);
double elasticOut(double t);
double elasticInOut(double t);

double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

}  // namespace ease

// What a tween uses when it is given no ease: quadratic ease-out.
inline constexpr Ease defaultEase = &ease::quadOut;

// Ease by its name in the game's data: "Back.easeOut", "Linear.easeNone",
// "Quad.easeInOut", ... (also "Strong" for quint, "Regular" and "None" as
// the built-in tween names them). Null when the name is unknown.
Ease easeByName(std::string_view name);

}  // namespace engine

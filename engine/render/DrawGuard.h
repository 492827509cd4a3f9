#pragma once
// What may reach Cairo. A draw under a matrix that is singular, nearly so, or not finite,
// or with a non-finite size or value, is skipped for the frame: it draws nothing, as a
// zero-scale object does. Cairo itself accepts nearly singular matrices, but hands their
// inverse to pixman in 16.16 fixed point; past that range the draw fails and the target
// surface is left out of memory for good, so every later frame drawn into it is lost.

#include <string_view>

#include "engine/display/ColorTransform.h"
#include "engine/display/Filters.h"
#include "engine/display/Geometry.h"

namespace engine {

class DrawGuard {
public:
    enum class Kind { Object, Fill, Gradient, Stroke, Bitmap, Picture, Text, Mask, Filter, Count };

    // Below this a transform counts as singular.
    static constexpr double kMinDeterminant = 1e-12;
    // The largest entry of a transform's inverse that is drawn (device pixels to source
    // units); pixman's limit is 32767, half of it keeps rounding well inside.
    static constexpr double kMaxInverse = 16384;
    // Device coordinates beyond this overflow Cairo's 24.8 fixed point (±8388607).
    static constexpr double kMaxCoordinate = 4194304;

    static bool finite(double v);
    static bool finite(const Matrix& m);
    static bool finite(const Rectangle& r);
    static bool finite(const ColorTransform& t);

    // A transform Cairo can draw under: finite, invertible, with an inverse pixman can hold.
    static bool drawable(const Matrix& m);
    // A device-space box within Cairo's coordinate range.
    static bool drawable(const Rectangle& deviceBox);
    // Filters whose sizes and entries are all finite.
    static bool drawable(const FilterList& filters);

    // Records a skipped draw; the first of each kind is logged.
    static void skipped(Kind kind);
    static std::string_view name(Kind kind);
};

}  // namespace engine

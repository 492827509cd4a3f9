/*
 * Tests numbers before they are used for drawing, and logs when something had to be skipped. The
 * finite() overloads only rule out NaN and infinity, while the drawable() ones also apply limits
 * or look inside filters. Only skipped() keeps state: one flag per kind, shared by the whole
 * process.
 */
#include "engine/render/DrawGuard.h"

#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Log.h"

namespace engine {

bool DrawGuard::finite(double v) { return std::isfinite(v); }

bool DrawGuard::finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool DrawGuard::finite(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool DrawGuard::finite(const ColorTransform& t) {
    return std::isfinite(t.redMultiplier) && std::isfinite(t.greenMultiplier) && std::isfinite(t.blueMultiplier) &&
           std::isfinite(t.alphaMultiplier) && std::isfinite(t.redOffset) && std::isfinite(t.greenOffset) &&
           std::isfinite(t.blueOffset) && std::isfinite(t.alphaOffset);
}

bool DrawGuard::drawable(const Matrix& m) {
    if (!finite(m)) return false;
    const double det = m.determinant();
    // Finite entries can still overflow in the product, as 1e200 times 1e200 does. A NaN would
    // pass the size comparison, so it needs the separate test.
    if (!std::isfinite(det) || std::fabs(det) <= kMinDeterminant) return false;
    // These are the sizes of the inverse's entries. Scales of 0.001 and 1 give a determinant of
    // 0.001 and an inverse entry of 1000, which must not exceed kMaxInverse.
    return std::fabs(m.d / det) <= kMaxInverse && std::fabs(m.b / det) <= kMaxInverse &&
           std::fabs(m.c / det) <= kMaxInverse && std::fabs(m.a / det) <= kMaxInverse;
}

bool DrawGuard::drawable(const Rectangle& r) {
    // The far edges are tested too, since a small x with a huge width would otherwise pass.
    return finite(r) && std::fabs(r.x) <= kMaxCoordinate && std::fabs(r.y) <= kMaxCoordinate &&
           std::fabs(r.right()) <= kMaxCoordinate && std::fabs(r.bottom()) <= kMaxCoordinate;
}

// One bad filter rejects the whole list, and an empty list passes. A new filter type without
// alpha, blur and strength fields needs its own branch to compile.
bool DrawGuard::drawable(const FilterList& filters) {
    for (const BitmapFilter& filter : filters) {
        bool ok = std::visit(
            [](const auto& f) {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, ColorMatrixFilter>) {
                    for (double v : f.matrix)
                        if (!std::isfinite(v)) return false;
                    return true;
                } else {
                    bool ok = std::isfinite(f.alpha) && std::isfinite(f.blurX) && std::isfinite(f.blurY) &&
                              std::isfinite(f.strength);
                    if constexpr (std::is_same_v<F, DropShadowFilter>)
                        ok = ok && std::isfinite(f.distance) && std::isfinite(f.angle);
                    return ok;
                }
            },
            filter);
        if (!ok) return false;
    }
    return true;
}

std::string_view DrawGuard::name(Kind kind) {
    // Indexed by the value of Kind, so the order here must follow the enum.
    static constexpr std::array<std::string_view, static_cast<size_t>(Kind::Count)> names{
        "object", "fill", "gradient", "stroke", "bitmap", "picture", "text", "mask", "filter"};
    return names[static_cast<size_t>(kind)];
}

void DrawGuard::skipped(Kind kind) {
    // A tween through zero scale would otherwise log every frame.
    static std::array<std::atomic<bool>, static_cast<size_t>(Kind::Count)> logged{};
    // exchange() sets the flag and returns its old value in one step, so only one caller per kind
    // logs, even across threads.
    if (logged[static_cast<size_t>(kind)].exchange(true)) return;
    log("[render] skipped a degenerate " + std::string(name(kind)) +
        " (singular or non-finite transform, size or value); later ones are skipped quietly");
}

}  // namespace engine

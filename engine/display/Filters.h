#pragma once
// Bitmap filters as plain data; the renderer applies them to an object's drawn pixels.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace engine {

// 4 rows (R, G, B, A out) × 5 entries (R, G, B, A in multipliers, then an offset in 0–255).
struct ColorMatrixFilter {
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrixFilter&) const = default;
};

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

struct DropShadowFilter {
    double distance = 4, angle = 45;  // angle in degrees
    std::uint32_t color = 0x000000;
    double alpha = 1, blurX = 4, blurY = 4, strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, hideObject = false;
    bool operator==(const DropShadowFilter&) const = default;
};

using BitmapFilter = std::variant<ColorMatrixFilter, GlowFilter, DropShadowFilter>;
using FilterList = std::vector<BitmapFilter>;

}  // namespace engine

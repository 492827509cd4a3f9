#pragma once
// The tint strip: its child `drawSp` is filled with a rainbow gradient when the strip is made,
// and getColor reads the colour under the pointer from it.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class BitmapData;
}

class ColorPath : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "ColorPath";
    static constexpr double WIDTH = 380;
    static constexpr double HEIGHT = 150;
    static constexpr std::array<double, 7> RATIOS{0, 42, 84, 126, 168, 210, 255};
    static constexpr std::array<std::uint32_t, 7> COLORS{0x000000, 0xF00000, 0xFFFF00, 0x00FFFF,
                                                         0x0000FF, 0x6600FF, 0xFFFFFF};

    void childrenReady() override;

    // The 24-bit colour of `drawSp` under the pointer, in drawSp's own coordinates; 0 (black)
    // outside the drawing.
    std::uint32_t getColor();
    // The same at a point of drawSp's own space.
    std::uint32_t colorAt(double x, double y);

private:
    std::shared_ptr<engine::BitmapData> picture_;  // drawSp drawn once: the gradient never changes
    std::uint64_t pictureRevision_ = 0;

    void drawGradient();
};

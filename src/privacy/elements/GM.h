#pragma once
// Colour operations of the popup elements: the tint that multiplies an object's channels
// by the parts of a colour (white leaves it as drawn, black turns it black).

#include <cstdint>
#include <string_view>

#include "engine/display/ColorTransform.h"

namespace engine {
class DisplayObject;
}

class GM {
public:
    struct RGB {
        std::uint32_t r = 0, g = 0, b = 0;
    };

    // Red bits 16-23, green 8-15, blue 0-7.
    static RGB HEXtoRGB(std::uint32_t hex);
    // A colour text as an unsigned 24-bit number: "#" counts as "0x"; decimal or hexadecimal
    // after "0x"; an unreadable text is 0.
    static std::uint32_t colorHex(std::string_view text);
    // Keeps the offsets and alpha of `ct` and sets its multipliers to the channels / 255,
    // rounded to hundredths.
    static void setColor(engine::ColorTransform& ct, const RGB& rgb);
    static void setColorHex(engine::DisplayObject& object, std::uint32_t hex);
};

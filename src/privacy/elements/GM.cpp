/*
 * Turns colour text into a number, the number into channels, and the channels into multipliers on
 * an object's colour transform.
 */
#include "src/privacy/elements/GM.h"

#include <cmath>
#include <string>

#include "engine/display/DisplayObject.h"
#include "src/privacy/PopupValue.h"

GM::RGB GM::HEXtoRGB(std::uint32_t hex) { return {(hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF}; }

std::uint32_t GM::colorHex(std::string_view text) {
    std::string t(text);
    if (auto first = t.find_first_not_of(" \t"); first != std::string::npos && t[first] == '#')
        t.replace(first, 1, "0x");
    const double d = PopupValue::parseNumber(t);
    // The upper bound is 2^64: converting a negative, non-finite or larger double to a 64-bit
    // unsigned integer is undefined, so such values give 0 first.
    if (!std::isfinite(d) || d < 0 || d >= 18446744073709551616.0) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(d) & 0xFFFFFF);
}

void GM::setColor(engine::ColorTransform& ct, const RGB& rgb) {
    // Rounds to hundredths: 128 gives 50.2 percent, rounded to 50, so 0.5.
    auto part = [](std::uint32_t c) { return std::round(c * 100.0 / 255.0) / 100.0; };
    ct.redMultiplier = part(rgb.r);
    ct.greenMultiplier = part(rgb.g);
    ct.blueMultiplier = part(rgb.b);
}

void GM::setColorHex(engine::DisplayObject& object, std::uint32_t hex) {
    // Starting from the object's present transform keeps its offsets and alpha.
    engine::ColorTransform ct = object.colorTransform();
    setColor(ct, HEXtoRGB(hex));
    object.setColorTransform(ct);
}

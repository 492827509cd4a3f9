/*
 * Lets tests state expected colours as plain channel values, by undoing cairo's premultiplied
 * alpha on each pixel read.
 */
#pragma once
// Small helpers shared by the render tests: the game's fonts, pixel reads.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "engine/render/Fonts.h"

namespace engine::test {

inline void useGameFonts() { Fonts::init(std::string(VAY_SOURCE_DIR) + "/assets"); }

struct Rgba {
    int r, g, b, a;  // un-premultiplied
};

inline std::uint32_t rawPixel(cairo_surface_t* s, int x, int y) {
    // Cairo may hold back drawing, so it has to be flushed before the memory is read.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
    return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

inline Rgba pixel(cairo_surface_t* s, int x, int y) {
    std::uint32_t p = rawPixel(s, x, y);
    int a = p >> 24;
    // Without alpha there is no colour to recover, and the division below would be by zero.
    if (a == 0) return {0, 0, 0, 0};
    // Adding a / 2 rounds to the nearest value instead of down.
    auto un = [a](int v) { return (v * 255 + a / 2) / a; };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

}  // namespace engine::test

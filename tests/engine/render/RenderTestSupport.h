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

// What the window's surface went through before draws were checked: a gradient sampled
// through a nearly singular matrix, which leaves the surface out of memory for good.
inline void breakWithAnUncheckedGradient(cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1e-4, 0, 0, 1e-4, 100, 100);
    cairo_set_matrix(cr, &m);
    cairo_pattern_t* p = cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
    cairo_matrix_t box;
    cairo_matrix_init_scale(&box, 1638.4 / 120, 1638.4 / 120);
    cairo_pattern_set_matrix(p, &box);
    cairo_rectangle(cr, 0, 0, 120, 60);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
}

}  // namespace engine::test

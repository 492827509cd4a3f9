#pragma once
// Whether every pixel of an ARGB32 image surface is fully opaque (what is under it never shows).

#include <cairo.h>

#include <cstdint>

namespace engine {

inline bool surfaceOpaque(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) return true;
    cairo_surface_flush(surface);
    const unsigned char* px = cairo_image_surface_get_data(surface);
    if (!px) return false;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(px + y * stride);
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < w; ++x) all &= row[x];
        if ((all >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace engine

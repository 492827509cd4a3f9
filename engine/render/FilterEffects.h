#pragma once
// Bitmap filters and colour transforms on Cairo ARGB32 (premultiplied) image surfaces.
// Sizes (blur, distance) are in the surface's pixels; the caller scales them.

#include <cairo.h>

#include "engine/display/ColorTransform.h"
#include "engine/display/Filters.h"

namespace engine {

class FilterEffects {
public:
    // Colour matrix on un-premultiplied values, offsets in 0–255. In place.
    static void applyColorMatrix(cairo_surface_t* surface, const ColorMatrixFilter& filter);
    // Multipliers and offsets per channel on un-premultiplied values. In place.
    static void applyColorTransform(cairo_surface_t* surface, const ColorTransform& transform);

    // Separable box blur of all four channels, `passes` times. In place.
    static void boxBlur(cairo_surface_t* surface, double blurX, double blurY, int passes);

    // Glow and drop shadow replace the surface's pixels with the filtered result; the
    // surface must already have room for the spread (see spread()).
    static void applyGlow(cairo_surface_t* surface, const GlowFilter& filter, double scale = 1);
    static void applyDropShadow(cairo_surface_t* surface, const DropShadowFilter& filter, double scale = 1);
    static void apply(cairo_surface_t* surface, const BitmapFilter& filter, double scale = 1);

    // How far a filter's result can reach outside the drawn pixels, per side, in pixels.
    struct Spread {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    static Spread spread(const BitmapFilter& filter, double scale = 1);
    static Spread spread(const FilterList& filters, double scale = 1);
};

}  // namespace engine

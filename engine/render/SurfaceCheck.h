#pragma once
// Status checks for the surfaces the renderer and the hosts keep. Cairo puts a surface (or
// the context drawing into it) into an error state for good when a draw fails; every later
// draw is then silently dropped. Owners check after drawing and make the surface again.

#include <cairo.h>

#include <string_view>

namespace engine {

class SurfaceCheck {
public:
    enum class Kind { Frame, Bitmap, Picture, Mask, Filter, Vector, Tint, Count };

    // The first error of `surface` and, when given, of `cr` (success when neither has one).
    static cairo_status_t status(cairo_surface_t* surface, cairo_t* cr = nullptr);
    // Whether `surface` and, when given, `cr` came through without error. The first failure
    // of each kind is logged.
    static bool healthy(cairo_surface_t* surface, cairo_t* cr, Kind kind);
    // Counts a failure found another way; the first of each kind is logged.
    static void report(Kind kind, cairo_status_t status);
    // How many failures were seen, all kinds together (tests read it).
    static unsigned long failures();
    static std::string_view name(Kind kind);
};

}  // namespace engine

#pragma once
// Owning handles for the Cairo, Pango and GLib objects the renderer keeps.

#include <cairo.h>
#include <glib-object.h>

#include <memory>

namespace engine {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct GObjectDeleter {
    void operator()(void* o) const { g_object_unref(o); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// Shared ownership of a surface (cached rasters handed to several users).
using SharedSurface = std::shared_ptr<cairo_surface_t>;
inline SharedSurface shareSurface(cairo_surface_t* s) { return SharedSurface(s, SurfaceDeleter{}); }

inline SurfacePtr makeImageSurface(int width, int height) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width < 1 ? 1 : width, height < 1 ? 1 : height));
}

}  // namespace engine

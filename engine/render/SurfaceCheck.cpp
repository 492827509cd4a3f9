/*
 * Turns Cairo's error states into a yes or no for the owner of a surface, and keeps a running
 * tally of failures. A check reads the surface and then its context; an error goes on to be
 * reported, which always raises the shared counter but writes to the log once per kind.
 */
#include "engine/render/SurfaceCheck.h"

#include <array>
#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<unsigned long> failureCount{0};
}

std::string_view SurfaceCheck::name(Kind kind) {
    // Entries follow the order of Kind, since the enum value is the index; Count itself is out of
    // range.
    static constexpr std::array<std::string_view, static_cast<size_t>(Kind::Count)> names{
        "frame", "bitmap", "picture raster", "mask", "filter", "vector cache", "tint"};
    return names[static_cast<size_t>(kind)];
}

cairo_status_t SurfaceCheck::status(cairo_surface_t* surface, cairo_t* cr) {
    cairo_status_t s = surface ? cairo_surface_status(surface) : CAIRO_STATUS_NULL_POINTER;
    if (s == CAIRO_STATUS_SUCCESS && cr) s = cairo_status(cr);
    return s;
}

bool SurfaceCheck::healthy(cairo_surface_t* surface, cairo_t* cr, Kind kind) {
    const cairo_status_t status = SurfaceCheck::status(surface, cr);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    report(kind, status);
    return false;
}

void SurfaceCheck::report(Kind kind, cairo_status_t status) {
    ++failureCount;
    static std::array<std::atomic<bool>, static_cast<size_t>(Kind::Count)> logged{};
    // exchange returns the old flag, so even with racing threads one caller logs.
    if (!logged[static_cast<size_t>(kind)].exchange(true))
        log("[render] " + std::string(name(kind)) + " surface failed (" + cairo_status_to_string(status) +
            "); thrown away and made again");
}

unsigned long SurfaceCheck::failures() { return failureCount; }

}  // namespace engine

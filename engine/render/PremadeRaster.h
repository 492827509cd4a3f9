#pragma once
// A picture rasterised ahead of time (at build time) so that showing it costs a file mapping
// instead of an SVG render: the preloader's backdrop must be on screen before anything else
// is ready. The file records the digest of the SVG it was drawn from; a raster whose SVG has
// changed since (or that is damaged, or of another layout) is not used.
//
// Layout, native byte order: a header of kHeaderBytes (magic, version, width, height, stride,
// flags, the drawn scale, the intrinsic box, the SVG's SHA-256 in hex), then the ARGB32
// premultiplied pixels row by row, so the pixels can be used where they are mapped.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/display/Geometry.h"
#include "engine/render/CairoHandles.h"

namespace engine {

struct PremadeRaster {
    static constexpr std::size_t kHeaderBytes = 4096;  // one page: the pixels start page-aligned
    static constexpr int kMaxSide = 8192;

    SharedSurface surface;
    double scale = 1;
    Rectangle box;
    bool opaque = false;

    // The raster file for `svgFile` drawn at `scale` (with `box` its intrinsic box).
    static bool write(const std::filesystem::path& target, const std::filesystem::path& svgFile,
                      cairo_surface_t* surface, double scale, const Rectangle& box, bool opaque,
                      std::string* error = nullptr);
    // The raster in `file` when it was drawn from `svgFile` as it is now; nothing otherwise.
    static std::optional<PremadeRaster> read(const std::filesystem::path& file, const std::filesystem::path& svgFile);
};

}  // namespace engine

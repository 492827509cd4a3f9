#pragma once
// SVG pictures rasterised through librsvg once per (picture, quantised scale) and kept:
// drawing a picture is then a bitmap blit, never an SVG render per frame.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/display/Geometry.h"
#include "engine/render/CairoHandles.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

class PictureCache {
public:
    // A picture drawn at `scale`: pixel (0, 0) is the intrinsic box's top-left corner.
    struct Raster {
        SharedSurface surface;
        double scale = 1;  // the quantised scale it was drawn at
        Rectangle box;     // the intrinsic box, in picture units
        bool opaque = false;  // every pixel fully opaque
        // The cache's own record of when it was last drawn (see markDrawn).
        mutable std::uint64_t lastUse = 0, frame = 0;
    };
    // A raster a drawer keeps between frames to skip the look-up by name; it stays valid while
    // held, but once the cache lets it go (over budget) a weak hold sees it expire.
    using Held = std::shared_ptr<const Raster>;

    // Enough for every picture of the busiest screen at the window's size.
    static constexpr std::size_t kDefaultBudget = 48u << 20;

    explicit PictureCache(std::size_t byteBudget = kDefaultBudget);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The folder that relative picture paths are read from (assets/pictures) when they are
    // not found as given; ".svg" may be left off there.
    void setRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }

    // The picture's intrinsic box (0, 0, width, height) in pixels; empty when it can't be read.
    std::optional<Rectangle> intrinsicBox(const std::string& path);

    // The cached raster for drawing at `scale` (≥ the asked scale, by at most one step);
    // rasterised on the first request. Null when the picture can't be read.
    const Raster* raster(const std::string& path, double scale);
    // raster(), shared, for a drawer to keep.
    Held hold(const std::string& path, double scale);
    // A kept raster drawn again: it counts as recently drawn, like a call of raster().
    void markDrawn(const Raster& r) {
        r.lastUse = ++clock_;
        r.frame = frame_;
    }

    // The raster `raster(path, scale)` would give when it is already made; null otherwise.
    // Nothing is rasterised and nothing counts as drawn.
    const Raster* cached(const std::string& path, double scale) const;

    // Alpha (0–255) of the picture at a point of its intrinsic box, read from a cached
    // raster (one at scale 1 is made when none is cached). 0 outside or when unreadable.
    int alphaAt(const std::string& path, double x, double y);

    // Scales are rounded up to steps of 2^(1/4), so a tween of scale reuses a few rasters.
    static double quantize(double scale);
    // The step a scale falls in: two scales share a raster when their steps are equal.
    static int level(double scale);

    // A new frame starts: what it draws is kept even past the budget until it ends, so a
    // frame never rasterises a picture twice; older rasters go least recently drawn first.
    void beginFrame() { ++frame_; }

    // Parsed documents of pictures with no raster kept are let go; their boxes stay known, and
    // rasterising one again parses it again.
    void releaseDocuments();
    // Documents held parsed.
    std::size_t documentCount() const;

    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t rasterCount() const { return rasters_.size(); }
    // How many SVG renders ran (tests check that drawing again does not render again).
    std::uint64_t renderCount() const { return renders_; }
    void clear();

private:
    struct Document {
        RsvgHandle* handle = nullptr;  // null when unreadable or let go
        bool unreadable = false;
        Rectangle box;
    };
    struct Entry {
        std::shared_ptr<Raster> raster;
        std::size_t bytes = 0;
    };

    Document* document(const std::string& path);
    std::string resolve(const std::string& path) const;
    void evictOver(std::size_t budget);

    std::string root_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0, renders_ = 0, frame_ = 0;
    std::map<std::string, Document> documents_;
    std::map<std::pair<std::string, int>, Entry> rasters_;
};

}  // namespace engine

#pragma once
// SVG pictures rasterised through librsvg once per (picture, scale) and kept: drawing a
// picture is then a bitmap blit, never an SVG render per frame. A picture at rest is drawn
// from a raster made at its exact scale; one whose scale is animating from rasters at steps
// of 2^(1/4), so a tween reuses a few. Rasters can be asked for ahead of need: a worker thread
// makes them while frames go on, and whoever needs one that is still being made waits for it,
// so what is drawn never depends on the worker's speed.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/render/CairoHandles.h"
#include "engine/render/PremadeRaster.h"

typedef struct _RsvgHandle RsvgHandle;

namespace engine {

class PictureCache {
public:
    // A picture drawn at `scale`: pixel (0, 0) is the intrinsic box's top-left corner.
    struct Raster {
        SharedSurface surface;
        double scale = 1;  // the scale it was drawn at (a very large one is drawn smaller)
        bool exact = false;  // made at the asked scale rather than at a step above it
        double asked = 1;    // the scale asked for: exactScale() or quantize() of the request
        double scaleY = 1, askedY = 1;  // the same upright: an exact raster may be stretched
        Rectangle box;     // the intrinsic box, in picture units
        bool opaque = false;  // every pixel fully opaque
        // The cache's own record of when it was last drawn (see markDrawn).
        mutable std::uint64_t lastUse = 0, frame = 0;
        mutable bool drawn = false;  // made ahead and not drawn yet: false
        bool soon = false;           // made ahead for an urgent ask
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
    // A folder of rasters made ahead of time (PremadeRaster), named after the picture's path
    // under root() with ".raster" added. One that matches its SVG is taken in place of the
    // first render of that picture at its scale.
    void setPremadeRoot(std::string root) { premadeRoot_ = std::move(root); }

    // The picture's intrinsic box (0, 0, width, height) in pixels; empty when it can't be read.
    std::optional<Rectangle> intrinsicBox(const std::string& path);

    // The cached raster for drawing at `scale` (≥ the asked scale, by at most one step);
    // rasterised on the first request. Null when the picture can't be read.
    const Raster* raster(const std::string& path, double scale);
    // raster(), shared, for a drawer to keep.
    Held hold(const std::string& path, double scale);
    // The raster made at `scale` itself (rounded to 1/65536), for a picture at rest; with
    // `scaleY` (not 0) stretched to that scale upright.
    Held holdExact(const std::string& path, double scale, double scaleY = 0);
    // Has the worker make the raster hold() (or, with `exact`, holdExact()) would give, unless
    // it is made or on its way. Only as much as fits the budget beside what the last
    // kRecentFrames frames drew is asked for (an urgent one may push out all but what the last
    // frame drew and what was made ahead for other urgent asks within the last kRecentFrames
    // frames); the rest is left to be made when drawn.
    // An `urgent` one (needed within a few frames) goes before those asked for in case.
    void prefetch(const std::string& path, double scale, bool exact, bool urgent = false, double scaleY = 0);
    // Whether that raster is asked for and not yet taken into the cache.
    bool pending(const std::string& path, double scale, bool exact, double scaleY = 0) const;
    // Takes what the worker has finished into the cache (beginFrame does it too).
    void collect();
    // Waits until the worker has made everything asked for, then collects it.
    void settle();
    // A kept raster drawn again: it counts as recently drawn, like a call of raster().
    void markDrawn(const Raster& r) {
        r.lastUse = ++clock_;
        r.frame = frame_;
        r.drawn = true;
    }

    // The raster `raster(path, scale)` would give when it is already made; null otherwise.
    // Nothing is rasterised and nothing counts as drawn.
    const Raster* cached(const std::string& path, double scale) const;
    const Raster* cachedExact(const std::string& path, double scale, double scaleY = 0) const;
    // holdExact() when that raster is already made (it counts as drawn); null otherwise, and
    // nothing is rasterised.
    Held heldExact(const std::string& path, double scale, double scaleY = 0);

    // Alpha (0–255) of the picture at a point of its intrinsic box, read from a cached
    // raster (one at scale 1 is made when none is cached). 0 outside or when unreadable.
    int alphaAt(const std::string& path, double x, double y);

    // Scales are rounded up to steps of 2^(1/4), so a tween of scale reuses a few rasters.
    static constexpr double kStep = 1.189207115002721;  // 2^(1/4)
    static double quantize(double scale);
    // The step a scale falls in: two scales share a raster when their steps are equal.
    static int level(double scale);
    // The scale of a step: quantize() gives the step a scale falls in.
    static double stepScale(int level);
    // The scale an exact raster is made at: `scale` clamped and rounded to 1/65536.
    static double exactScale(double scale);
    // Rasters drawn within this many frames are never pushed out to make room for a prefetch.
    static constexpr std::uint64_t kRecentFrames = 30;

    // A new frame starts: what it draws is kept even past the budget until it ends, so a
    // frame never rasterises a picture twice; older rasters go least recently drawn first.
    void beginFrame() {
        ++frame_;
        collect();
    }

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
    // How many times prefetch() was called.
    std::uint64_t askCount() const { return asks_; }
    // How many of them the worker ran.
    std::uint64_t prefetchCount() const { return prefetched_; }
    // Counts rasters let go, and rasters made ahead that found no room: while it stands still,
    // whatever was made ahead is still kept, and nothing has made room for more.
    std::uint64_t lossCount() const { return losses_; }
    void clear();

private:
    // A picture's box; the handle is opened when it is first drawn here.
    struct Document {
        RsvgHandle* handle = nullptr;  // null when unreadable or let go
        Rectangle box;
        bool readable = false;
    };
    struct Entry {
        std::shared_ptr<Raster> raster;
        std::size_t bytes = 0;
    };
    // (path, exact, step, stepY): a stepped raster's step is its level, an exact one's its
    // scale in 1/65536, and stepY its upright scale when stretched (else 0).
    using Key = std::tuple<std::string, bool, std::int64_t, std::int64_t>;
    struct Job;
    struct Worker;

    struct Premade {
        std::optional<PremadeRaster> raster;  // until the cache takes it
        std::optional<Rectangle> box;
    };

    // Null when the picture can't be read.
    Document* document(const std::string& path, bool withHandle);
    // The premade raster of a picture, looked for once per path; null when there is none.
    Premade* premade(const std::string& path);
    std::string resolve(const std::string& path) const;
    void evictOver(std::size_t budget);
    // Room for `bytes` more by letting go rasters not drawn in the last kRecentFrames frames
    // (urgent: the last frame, then those made ahead in case and not drawn yet); false when
    // there is none.
    bool makeRoomForPrefetch(std::size_t bytes, bool urgent);
    using Rasters = std::map<Key, Entry>;
    // The raster to let go first to make room for an ask (urgent or in case); end() when
    // everything must stay.
    Rasters::iterator leastNeeded(bool urgent);
    // Drops a raster from the cache; the memory is freed by a worker (handOverLetGo) when
    // there is one.
    void letGo(Rasters::iterator it);
    void handOverLetGo();
    static Key keyOf(const std::string& path, double scale, bool exact, double scaleY = 0);
    Held holdKey(const Key& key, const std::string& path, double scale, bool exact, double scaleY);
    // Keeps a raster just drawn (letting older ones go to stay in the budget) and hands it out.
    Held adopt(const Key& key, std::shared_ptr<Raster> raster, std::size_t bytes);
    std::shared_ptr<Job> takeJob(const Key& key);

    std::string root_, premadeRoot_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t asks_ = 0;
    std::uint64_t clock_ = 0, renders_ = 0, frame_ = 0, prefetched_ = 0, losses_ = 0;
    std::map<std::string, Document> documents_;
    std::map<std::string, Premade> premade_;
    Rasters rasters_;
    std::vector<std::shared_ptr<Raster>> letGo_;
    // Asked of the worker and not yet collected, with the bytes they will take.
    std::map<Key, std::shared_ptr<Job>> jobs_;
    std::size_t jobBytes_ = 0;
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine

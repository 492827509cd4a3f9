#pragma once
// Draws a display tree (the stage or any subtree) into Cairo ARGB32 surfaces at any scale.
//
// Flash semantics: an object's alpha (clamped to 0–1) and colour transform multiply down
// the tree and tint each leaf, not a group; masks cut; filters work on the object's drawn
// pixels, rendered off-screen and cached until the object's content changes. Pictures come
// from the PictureCache at their on-screen scale, text from ShapedText layouts kept per field.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/BitmapData.h"
#include "engine/display/ColorTransform.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/Graphics.h"
#include "engine/render/CairoHandles.h"
#include "engine/render/FramePlan.h"
#include "engine/render/PictureCache.h"
#include "engine/render/ShapedText.h"

namespace engine {

class Bitmap;
class MovieClip;
class Picture;
class Stage;
class TextField;

class Renderer {
public:
    explicit Renderer(PictureCache& pictures);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `root`'s subtree into `cr`. `toDevice` maps the root's parent space to the
    // device; with `ignoreRootTransform` it maps the root's own space instead, and the
    // root's own transform, alpha, colour transform, visibility, filters and mask are not
    // used (as BitmapData.draw does). `smoothing` forces bilinear sampling of bitmaps.
    void draw(cairo_t* cr, const DisplayObject& root, const Matrix& toDevice, const ColorTransform& colorTransform = {},
              bool ignoreRootTransform = false, bool smoothing = false);

    // Fills `target` with the background and draws the stage scaled to the target's size.
    // False when the target or the drawing ended in a Cairo error (the frame is incomplete).
    bool renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0xFFFFFF);
    // renderStage into a target that keeps the last frame: only when the stage changed (its
    // revision), the target or the background did since the last frame drawn, and then only
    // the areas where what shows differs. Returns whether it drew. A frame that failed does not
    // count as drawn: the next call draws a whole frame again.
    bool renderIfChanged(const Stage& stage, cairo_surface_t* target, std::uint32_t background = 0xFFFFFF);
    // The first error the last frame drawn met (success when none).
    cairo_status_t lastFrameStatus() const { return lastFrameStatus_; }
    // The device area the last renderIfChanged that drew changed (the whole target after a
    // full frame).
    FramePlan::Box lastChangedArea() const { return lastArea_; }
    // The next renderIfChanged draws a whole frame (the target's pixels are not the last frame's,
    // e.g. it was made again).
    void forgetFrame() { drewOnce_ = false; }
    // Leaves wholly under an opaque leaf drawn after them are left out of stage frames (on by
    // default; off draws every leaf, for comparing).
    void setSkipCovered(bool on) { skipCovered_ = on; }
    // Frames drawn by renderStage (skipped ones excluded).
    std::uint64_t framesDrawn() const { return frames_; }
    // Frames renderIfChanged put together from the kept frame under a fade (see drawVeiled).
    std::uint64_t veiledFrames() const { return veiledFrames_; }

    // BitmapData.draw: `source`'s subtree, ignoring its own transform, into the pixels.
    void drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                      const ColorTransform* colorTransform, bool smoothing);
    // The whole stage frozen into an opaque bitmap of the stage's size.
    std::shared_ptr<BitmapData> snapshot(const Stage& stage, std::uint32_t background = 0xFFFFFF);

    // Filter sizes (blur, distance) are stage pixels; they are multiplied by this when a frame
    // is drawn larger or smaller than the stage. renderStage sets it from the target's size.
    void setFilterScale(double s) { filterScale_ = s; }

    // How many filtered results were computed (a still frame must not add to it).
    std::uint64_t filterRenders() const { return filterRenders_; }
    // How many vector drawings were rasterised into the cache.
    std::uint64_t vectorRenders() const { return vectorRenders_; }
    // How many gradient patterns were built.
    std::uint64_t gradientBuilds() const { return gradientBuilds_; }
    // How many masked results were composited to be kept.
    std::uint64_t maskComposites() const { return maskComposites_; }
    // How many resampled copies of pictures were made to be kept at their place.
    std::uint64_t placedCopies() const { return placedCopies_; }
    // How many times a text field's text was laid out.
    std::uint64_t textLayouts() const { return textLayouts_; }
    // Drops cache entries whose objects are gone or off every stage, lets go of parsed pictures
    // with no raster kept, and hands freed memory back to the system. Stage frames collect now
    // and then (keeping freed memory), and after a large removal from the stage (a screen leaving).
    void collectGarbage();
    // Bytes of the surfaces kept between frames (vector drawings, filtered results, bitmaps,
    // tinted copies); the pictures' rasters are the picture cache's.
    std::size_t keptBytes() const;

    static bool writePng(cairo_surface_t* surface, const std::string& path);

    // A picture whose scale (or an ancestor's) changed lately is drawn from stepped rasters, so a
    // tween reuses a few; kSettleTicks after the last change the worker is asked for its exact
    // raster, and kUpgradeTicks later it is drawn from that one. Both follow the display tree's
    // clock, so every renderer draws a picture from the same raster at the same tick.
    static constexpr std::uint64_t kSettleTicks = 3, kUpgradeTicks = 3;

    // Has the picture cache's worker make, ahead of need, the rasters `obj` (with its hidden
    // children and the pictures of every frame of its clips) will be drawn from when it shows
    // where it stands, on a stage drawn as the last stage frame was; an object off stage
    // counts as a child of the stage. Clips drawn in stage frames get this for their frames.
    // Asked again, it asks again for what the cache has let go since. With `soon` (it shows
    // within a few frames), what it shows first (its clips' spans within kFramesAhead of their
    // frames) goes before anything asked for in case. The layouts of its text fields are made
    // here and now (loading their fonts), and kept for as long as the fields live, on the stage
    // or off it (it is to show again). While it stays off the stage its rasters are asked for
    // again whenever the cache lets rasters go.
    void prefetch(const DisplayObject& obj, bool soon = false);
    // prefetch() of `obj` for where it will stand next rather than where it stands now:
    // `toStage` is the matrix it will be drawn with, to the stage.
    void prefetchAs(const DisplayObject& obj, const Matrix& toStage, bool soon = false);
    // A clip seen moving from frame to frame has the pictures of the spans beginning within
    // this many frames ahead of it made first.
    static constexpr int kFramesAhead = 20;

private:
    struct PathOp {
        enum Kind : std::uint8_t { Move, Line, Cubic, Close } kind;
        double p[6];
        int stroke;  // index into strokes_, −1 for none
    };
    struct StrokeStyle {
        double thickness;
        std::uint32_t color;
        double alpha;
    };
    // Who a cache entry belongs to: objects are checked through a weak reference so a new
    // object at a freed address never picks up an old entry.
    struct Owner {
        std::weak_ptr<const EventDispatcher> weak;
        const DisplayObject* object = nullptr;  // valid while `weak` is
        bool shared = false;
        void set(const DisplayObject& obj);
        bool is(const DisplayObject& obj) const;
        // Gone, or alive off every stage (a screen that left, held by someone): nothing of it shows.
        bool unused() const;
        // Not gone (alive on a stage or off every stage).
        bool alive() const { return !shared || !weak.expired(); }
    };
    struct TextEntry {
        Owner owner;
        std::unique_ptr<ShapedText> shaped;
        std::uint64_t revision = 0, generation = 0;
        bool ahead = false;  // laid out by prefetch() off the stage: kept off the stage too
    };
    struct BitmapEntry {
        std::weak_ptr<BitmapData> owner;
        const void* pixels = nullptr;
        int width = 0, height = 0;
        std::uint64_t revision = 0;
        SurfacePtr surface;
    };
    // A picture's file, intrinsic box and raster, kept so drawing it again looks nothing up by name.
    struct PictureEntry {
        Owner owner;
        std::string file;
        Rectangle intrinsic;
        double scale = 0;  // last drawn at (which way a tween goes)
        double headingX = 0, headingY = 0;  // the exact scales the running tween was asked to end at
        std::weak_ptr<const PictureCache::Raster> raster;
    };
    struct Awaiting {
        std::uint64_t restAt = 0, exactAt = 0;
        std::string file;
        double scale = 1, scaleY = 0;  // the exact raster's (see PictureCache::holdExact)
        bool asked = false;
        FramePlan::Box box;
    };
    // The scale a clip's frames were last asked for at; the frame it was last seen at, and the
    // last frame whose spans were asked for ahead of it.
    struct ClipMark {
        Owner owner;
        double scale = 0;
        int frame = 0, ahead = 0;
    };
    // The scales an object waiting to show (see FramePlan::waiting) was last asked for at.
    struct WaitMark {
        Owner owner;
        double scale = 0, scaleY = 0;
        std::uint64_t losses = 0;  // the picture cache's loss count then
    };
    struct TintEntry {
        cairo_surface_t* source = nullptr;
        std::uint64_t revision = 0;
        ColorTransform transform;
        SharedSurface keepSource;
        SurfacePtr tinted;
    };
    struct VectorEntry {
        Owner owner;
        std::uint64_t revision = 0, version = 0;
        ColorTransform transform;  // alpha multiplier left out: it is painted with
        double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        int x0 = 0, y0 = 0;
        SurfacePtr surface;
    };
    // A masked object's composited result, kept for the whole device.
    struct MaskEntry {
        Owner owner;
        std::uint64_t key = 0;   // of the result kept
        std::uint64_t seen = 0;  // of the last result drawn
        std::uint64_t version = 0;
        double tx = 0, ty = 0;
        bool clipped = false;
        int x0 = 0, y0 = 0;
        SurfacePtr surface;
    };
    // The gradient patterns of a drawing drawn live, kept while it and its tint stay the same.
    struct GradientEntry {
        Owner owner;
        std::uint64_t revision = 0;
        ColorTransform transform;
        std::vector<std::pair<const gfx::BeginGradientFill*, PatternPtr>> patterns;
    };
    struct PlacedEntry {
        Owner owner;
        std::uint64_t key = 0, seen = 0, seenFrame = 0, frame = 0;
        double tx = 0, ty = 0;
        int x0 = 0, y0 = 0;
        SurfacePtr surface;
    };
    struct FilterEntry {
        Owner owner;
        std::uint64_t version = 0;
        std::uint64_t contentKey = 0;
        FilterList filters;
        ColorTransform inner;
        double a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0, scale = 0;
        bool clipped = false;
        int x0 = 0, y0 = 0;
        SurfacePtr surface;
    };

    void drawNode(cairo_t* cr, const DisplayObject& obj, const Matrix& parentToDevice, const ColorTransform& parentCt);
    void drawMasked(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& ct);
    // The content drawn through its mask (`area`: the mask's box as drawn) into `cr`.
    void compositeMasked(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const Matrix& maskM,
                         const ColorTransform& ct, const Rectangle& area);
    // Puts down the kept result of a masked object, making it when it is due; false when the
    // object is to be composited into the frame directly.
    bool keptMask(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const Matrix& maskM, const ColorTransform& ct,
                  const Rectangle& area);
    std::uint64_t maskKey(const DisplayObject& obj, const Matrix& m, const Matrix& maskM,
                          const ColorTransform& ct) const;
    void drawFiltered(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& parentCt);
    void drawContent(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& ct);
    // Large vector drawings are kept as bitmaps; small ones are drawn live.
    void drawGraphics(cairo_t* cr, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                      const ColorTransform& ct);
    void drawGraphicsLive(cairo_t* cr, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                          const ColorTransform& ct);
    // The pattern of a gradient fill of the drawing being drawn live, tinted by `ct`.
    cairo_pattern_t* gradientPattern(const gfx::BeginGradientFill& grad, const cairo_matrix_t& toGradient,
                                     const ColorTransform& ct);
    void drawBitmap(cairo_t* cr, const Bitmap& bmp, const Matrix& m, const ColorTransform& ct);
    void drawPicture(cairo_t* cr, const Picture& pic, const Matrix& m, const ColorTransform& ct);
    void drawText(cairo_t* cr, const TextField& field, const Matrix& m, const ColorTransform& ct);
    // The field's kept layout, laid out again when its text, styles or fonts changed.
    TextEntry& textEntry(const TextField& field);
    // Paints a surface whose pixel space maps to the device through `m`, tinted by `ct`.
    void paintSurface(cairo_t* cr, cairo_surface_t* surface, const Matrix& m, const ColorTransform& ct,
                      cairo_filter_t filter, const void* tintKey, std::uint64_t revision, SharedSurface keep = {},
                      bool opaque = false, const DisplayObject* placeOwner = nullptr);
    // In a stage frame, a large surface resampled the same way twice running is kept resampled
    // at its place on the device (`placeOwner`'s copy) and put down pixel for pixel; false when
    // it is to be resampled into the frame.
    bool paintPlaced(cairo_t* cr, const DisplayObject& owner, cairo_surface_t* source, const Matrix& m,
                     const ColorTransform& tint, std::uint64_t revision, double alpha);
    void flushPath(cairo_t* cr, const Matrix& m, const ColorTransform& ct, const GraphicsCommand* fill);
    bool culled(cairo_t* cr, const Rectangle& local, const Matrix& m) const;
    // Whether the scale `obj` is drawn at has been still long enough for exact rasters.
    static bool atRest(const DisplayObject& obj);
    // `soon` as for prefetch(); with `texts`, the text fields' layouts are made too (here, not
    // by the worker).
    void prefetchTree(const DisplayObject& obj, const Matrix& m, bool soon, bool texts = false);
    // Asked for by prefetch(), every frame's pictures are asked for even when they were at this
    // scale; `soon` as there.
    void prefetchFrames(const MovieClip& clip, const Matrix& m, bool asked = false, bool soon = false);
    // Has the worker make the rasters of what `plan` found waiting to show, once for each
    // scale an object waits at.
    void prefetchWaiting(const FramePlan& plan);
    // Whether `obj` is to be asked for at `m` now (exact when `still`, else its step): the first
    // time at that scale, and again once the picture cache has let rasters go. Remembered per
    // object, so a picture waiting or covered frame after frame is not looked up by name each
    // frame.
    bool askNow(const DisplayObject& obj, const Matrix& m, bool still);
    // Asks the worker for the exact rasters of pictures that came to rest; gives the device
    // areas (within w × h) of those now due to be drawn from them.
    std::vector<FramePlan::Box> awaitRest(int w, int h);
    // Stage frames: draws `plan`'s frame in `areas` of the target (all of it when null).
    cairo_status_t drawStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background,
                             const Matrix& toDevice, const FramePlan& plan, const std::vector<FramePlan::Box>* areas);
    // A fade: the leaf drawn over all others when it is one translucent solid rectangle that
    // covers the whole w × h device, with the matrix and tint its parent hands down; null when
    // the top leaf is anything else.
    const DisplayObject* veilOf(const Stage& stage, const Matrix& toDevice, int w, int h, Matrix& parentM,
                                ColorTransform& parentCt) const;
    // renderIfChanged under a fade: the frame without the fade is kept in under_ (only what
    // changed there is drawn again) and the target made of it with the fade laid over.
    cairo_status_t drawVeiled(const Stage& stage, cairo_surface_t* target, std::uint32_t background,
                              const Matrix& toDevice, const DisplayObject& veil, const Matrix& veilParentM,
                              const ColorTransform& veilParentCt, bool sameTarget,
                              const std::vector<FramePlan::Box>& due);
    // Whether under_ is kept from the last frame for a target like `target`; else it is made
    // anew (null when it can't be).
    bool keepUnder(cairo_surface_t* target);
    // The fade drawn over all of the target, as the walk draws it.
    cairo_status_t drawVeil(cairo_surface_t* target, const DisplayObject& veil, const Matrix& parentM,
                            const ColorTransform& parentCt);
    // The target made the kept frame under_ with the premultiplied pixel `fade` laid over it.
    void overUnder(cairo_surface_t* target, std::uint32_t fade) const;
    // Copies the kept frame under the fade into the target.
    cairo_status_t copyUnder(cairo_surface_t* target) const;
    // The part of a leaf that surely hides what is under it; nothing while its raster is unmade.
    std::optional<FramePlan::Box> coverOf(const DisplayObject& leaf, const Matrix& m, const ColorTransform& ct);
    // The scale a picture's raster is asked for when drawn through `m`.
    static double pictureScale(const Picture& pic, const Rectangle& intrinsic, const Matrix& m);
    // How a picture's raster maps to the device when drawn through `m`.
    static Matrix pictureToDevice(const Picture& pic, const Rectangle& intrinsic, const PictureCache::Raster& raster,
                                  const Matrix& m);
    // `toDevice` put at whole pixels when it only moves the raster (`whole` says so).
    static Matrix snapped(const Matrix& toDevice, bool& whole);
    bool skipped(const DisplayObject& leaf) const {
        return activePlan_ && (activePlan_->hidden(&leaf) || (onTopFrom_ && activePlan_->leafBefore(&leaf, onTopFrom_)));
    }
    // After a stage frame: collects now and then, and after a large removal from the stage.
    void collectAfterFrame(const Stage& stage);
    // collectGarbage, handing freed pages back to the system or not.
    void collect(bool returnPages);
    std::uint64_t contentKey(const DisplayObject& obj) const;

    PictureCache& pictures_;
    Rectangle clip_;  // device area being drawn
    bool forceSmoothing_ = false;
    bool inBitmapDraw_ = false;
    double filterScale_ = 1;
    std::uint64_t frames_ = 0, filterRenders_ = 0;
    std::unordered_map<const void*, Awaiting> awaiting_;
    std::unordered_map<const void*, ClipMark> clipMarks_;
    std::unordered_map<const void*, WaitMark> waitMarks_;
    // Pictures needed soon found while a stage frame is drawn: asked for once the frame has
    // marked what it shows, so making room for them never pushes out what is on show.
    struct SoonAsk {
        std::string file;
        Matrix m;
        bool still;
    };
    std::vector<SoonAsk> soonAsks_;
    bool deferSoon_ = false;
    void askSoon();
    // Counts the rasters of the pictures `obj` shows as drawn by this frame (`leaf`: a leaf of
    // the frame's plan, whose insides are walked only when it is composited whole).
    void markShown(const DisplayObject& obj, bool leaf);
    // Objects made ready by prefetch(), with the cache's loss count when last asked for.
    std::unordered_map<const void*, WaitMark> preparedMarks_;
    Matrix lastToDevice_;
    std::uint64_t lastRevision_ = 0;
    cairo_surface_t* lastTarget_ = nullptr;
    const Stage* lastStage_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    std::uint32_t lastBackground_ = 0;
    std::uint64_t departuresSeen_ = 0;
    bool drewOnce_ = false;
    cairo_status_t lastFrameStatus_ = CAIRO_STATUS_SUCCESS;
    bool skipCovered_ = true;
    FramePlan::CoverTest coverTest_;
    FramePlan planned_, drawnPlan_;  // this frame's and the last drawn frame's
    const FramePlan* activePlan_ = nullptr;
    // While a frame draws only the leaves added on top of the last frame's: the first of them.
    std::size_t onTopFrom_ = 0;
    // While drawing a stage frame in parts: the whole device, which filtered results are made for.
    const Rectangle* filterArea_ = nullptr;
    FramePlan::Box lastArea_;
    // The frame under a fade, as the last frame drawn showed it without the fade (valid while
    // underVeil_ is that fade and the target is the one drawn last).
    SurfacePtr under_;
    Owner underVeil_;
    bool underValid_ = false;
    const DisplayObject* veilSkip_ = nullptr;  // left out while drawing under_
    std::uint64_t veiledFrames_ = 0;

    // Reused between frames so replaying paths does not allocate.
    std::vector<PathOp> ops_;
    std::vector<StrokeStyle> strokes_;

    std::unordered_map<const void*, TextEntry> texts_;
    std::unordered_map<const void*, BitmapEntry> bitmaps_;
    std::unordered_map<const void*, TintEntry> tints_;
    std::unordered_map<const void*, PictureEntry> pictureEntries_;
    std::unordered_map<const void*, FilterEntry> filtered_;
    std::unordered_map<const void*, VectorEntry> vectors_;
    std::unordered_map<const void*, MaskEntry> masks_;
    std::unordered_map<const void*, GradientEntry> gradients_;
    std::unordered_map<const void*, PlacedEntry> placed_;
    std::uint64_t vectorRenders_ = 0, maskComposites_ = 0, gradientBuilds_ = 0, textLayouts_ = 0, placedCopies_ = 0;
    // The drawing drawLive is drawing, for the patterns it keeps.
    const DisplayObject* liveOwner_ = nullptr;
    const Graphics* liveGraphics_ = nullptr;
    // Pictures a draw asked for that could not be drawn (a result holding them is unfinished).
    std::uint64_t missingPictures_ = 0;
};

}  // namespace engine

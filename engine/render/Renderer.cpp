#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/display/Bitmap.h"
#include "engine/display/Graphics.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/DrawGuard.h"
#include "engine/render/FilterEffects.h"
#include "engine/render/PangoTextMeasurer.h"
#include "engine/render/SurfaceCheck.h"
#include "engine/render/SurfaceOpacity.h"

namespace engine {

namespace {

using Kind = DrawGuard::Kind;

constexpr double kKappa = 0.5522847498307936;  // cubic control distance for a quarter ellipse

// Cairo takes xx, yx, xy, yy in that order, so x' = a·x + c·y + tx and y' = b·x + d·y + ty.
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

// Replaces the current matrix instead of multiplying into it, so callers must pass the complete
// mapping to the target.
void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
}

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

struct Rgba {
    double r, g, b, a;
};

// Channels and offsets are in 0–255 and the result in 0–1, not premultiplied. A channel of 128
// with multiplier 0.5 and offset 32 gives 96 / 255 ≈ 0.38. Alpha is scaled up to 255 first so that
// its offset has the same unit.
Rgba tint(std::uint32_t rgb, double alpha, const ColorTransform& t) {
    auto ch = [](double v, double mul, double off) { return clamp01((v * mul + off) / 255.0); };
    return {ch((rgb >> 16) & 0xFF, t.redMultiplier, t.redOffset),
            ch((rgb >> 8) & 0xFF, t.greenMultiplier, t.greenOffset), ch(rgb & 0xFF, t.blueMultiplier, t.blueOffset),
            ch(clamp01(alpha) * 255, t.alphaMultiplier, t.alphaOffset)};
}

// When this holds, a surface can be painted with one constant alpha and needs no tinted copy.
bool alphaOnly(const ColorTransform& t) {
    return t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 && t.redOffset == 0 &&
           t.greenOffset == 0 && t.blueOffset == 0 && t.alphaOffset == 0;
}

// Tests what becomes of an opaque pixel: multiplier 0.5 with offset −128 gives −0.5, so there is
// nothing to draw.
bool invisible(const ColorTransform& t) { return 255 * t.alphaMultiplier + t.alphaOffset <= 0; }

// A whole-pixel move and nothing else: a surface drawn through it lands pixel for pixel.
bool pixelExact(const Matrix& m) {
    constexpr double kEps = 1e-9;
    return std::fabs(m.a - 1) < kEps && std::fabs(m.d - 1) < kEps && std::fabs(m.b) < kEps && std::fabs(m.c) < kEps &&
           std::fabs(m.tx - std::round(m.tx)) < kEps && std::fabs(m.ty - std::round(m.ty)) < kEps &&
           std::fabs(m.tx) < 1e8 && std::fabs(m.ty) < 1e8;
}

// One solid rectangle: cheaper filled live than kept, and its cover is known from its edges.
const gfx::Rect* solidRect(const Graphics& g) {
    const auto& cmds = g.commands();
    if (cmds.size() < 2 || cmds.size() > 3) return nullptr;
    auto* fill = std::get_if<gfx::BeginFill>(&cmds[0]);
    auto* rect = std::get_if<gfx::Rect>(&cmds[1]);
    if (!fill || !rect || (cmds.size() == 3 && !std::holds_alternative<gfx::EndFill>(cmds[2]))) return nullptr;
    return rect;
}

// The result depends on the order of the values, so the same children in another order give
// another key.
inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0x100000001B3ull;
}

// Below the lower bound a live fill costs less than keeping a bitmap; above the upper bound the
// drawing is a huge backdrop mostly off-screen, drawn live within the clip.
bool keptAsBitmap(double deviceArea, const ColorTransform& ct) {
    constexpr double kMinArea = 64 * 64, kMaxArea = 2048.0 * 2048.0;
    return deviceArea >= kMinArea && deviceArea <= kMaxArea && ct.alphaOffset == 0;
}

// The first pixel of an image surface as stored (premultiplied).
std::uint32_t firstPixel(cairo_surface_t* s) {
    cairo_surface_flush(s);
    return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
}

// Ends drawing into `target` with `cr`: the context's or the surface's error, once the
// context is gone and the pixels are flushed.
cairo_status_t endDrawing(cairo_surface_t* target, ContextPtr& cr) {
    const cairo_status_t status = SurfaceCheck::status(target, cr.get());
    cr.reset();
    cairo_surface_flush(target);
    return status;
}

// At most this many separate areas of a kept frame are drawn again; more are merged.
constexpr std::size_t kMaxAreas = 4;

// A kept resampled copy of a picture not drawn for this many frames is let go.
constexpr std::uint64_t kPlacedFrames = 256;

// Flash's gradient box spans −819.2…819.2 in gradient space.
constexpr double kGradientHalf = 819.2;

// A gradient whose stops are all finite and whose box, as drawn, Cairo can sample. A box
// collapsed to nothing is fine: it is drawn in its last colour.
bool gradientDrawable(const gfx::BeginGradientFill& g, const Matrix& m) {
    for (double v : g.alphas)
        if (!DrawGuard::finite(v)) return false;
    for (double v : g.ratios)
        if (!DrawGuard::finite(v)) return false;
    if (!DrawGuard::finite(g.matrix)) return false;
    if (g.matrix.determinant() == 0) return true;
    return DrawGuard::drawable(g.matrix.then(m));
}

}  // namespace

void Renderer::Owner::set(const DisplayObject& obj) {
    weak = obj.weak_from_this();
    object = &obj;
    shared = !weak.expired();
}

bool Renderer::Owner::unused() const {
    if (!shared) return false;
    auto alive = weak.lock();
    return !alive || !object->stageRaw();
}

// The caches are keyed by address, and a new object can land where a dead one was. The weak
// pointer tells them apart; for an owner that was never shared only the entry's other checks are
// left. The cast brings both pointers to the same base class before they are compared.
bool Renderer::Owner::is(const DisplayObject& obj) const {
    if (!shared) return true;
    auto p = weak.lock();
    return p && p.get() == static_cast<const EventDispatcher*>(&obj);
}

Renderer::Renderer(PictureCache& pictures) : pictures_(pictures) {
    coverTest_ = [this](const DisplayObject& leaf, const Matrix& m, const ColorTransform& ct) {
        return coverOf(leaf, m, ct);
    };
}
Renderer::~Renderer() = default;

namespace {
// The scale a picture of its own size is drawn at through `m`.
double scaleThrough(const Matrix& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// The scales a picture's exact raster is made at through `m`, its box stretched (fx, fy) from
// its intrinsic one: upright, one a side (a raster stretched alike is then put down pixel for
// pixel); turned, the larger for both (y 0).
struct ExactScales {
    double x, y;
};
ExactScales exactScales(const Matrix& m, double fx = 1, double fy = 1) {
    const double sx = std::hypot(m.a, m.b) * fx, sy = std::hypot(m.c, m.d) * fy;
    if (m.b == 0 && m.c == 0 && sx > 0 && sy > 0) return {sx, sy};
    return {std::max(sx, sy), 0};
}

// Asks for the exact raster of a picture at rest, or the stepped one of a moving picture.
void prefetchThrough(PictureCache& pictures, const std::string& file, const Matrix& m, bool still,
                     bool urgent = false) {
    if (!still) {
        pictures.prefetch(file, scaleThrough(m), false, urgent);
        return;
    }
    const ExactScales es = exactScales(m);
    pictures.prefetch(file, es.x, true, urgent, es.y);
}
}  // namespace

bool Renderer::atRest(const DisplayObject& obj) {
    const std::uint64_t changed = obj.scaleStillSince();
    return changed == 0 || DisplayObject::clock() >= changed + kSettleTicks + kUpgradeTicks;
}

// --- entry points ---------------------------------------------------------------------

void Renderer::draw(cairo_t* cr, const DisplayObject& root, const Matrix& toDevice, const ColorTransform& ct,
                    bool ignoreRootTransform, bool smoothing) {
    if (ignoreRootTransform && (!DrawGuard::drawable(toDevice) || !DrawGuard::finite(ct))) {
        if (toDevice.determinant() != 0) DrawGuard::skipped(Kind::Object);
        return;
    }
    bool savedSmoothing = forceSmoothing_;
    Rectangle savedClip = clip_;
    forceSmoothing_ = smoothing;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    clip_ = {x1, y1, x2 - x1, y2 - y1};
    if (ignoreRootTransform)
        drawContent(cr, root, toDevice, ct);
    else
        drawNode(cr, root, toDevice, ct);
    cairo_restore(cr);
    forceSmoothing_ = savedSmoothing;
    clip_ = savedClip;
}

bool Renderer::renderStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    double sx = stage.stageWidth() > 0 ? w / stage.stageWidth() : 1;
    double sy = stage.stageHeight() > 0 ? h / stage.stageHeight() : 1;
    filterScale_ = std::sqrt(sx * sy);
    awaitRest(w, h);  // all of the frame is drawn
    pictures_.beginFrame();
    const Matrix toDevice = Matrix::scaling(sx, sy);
    lastToDevice_ = toDevice;
    FramePlan plan;
    plan.build(stage, toDevice, w, h, filterScale_, coverTest_);
    prefetchWaiting(plan);
    lastFrameStatus_ = drawStage(stage, target, background, toDevice, plan, nullptr);
    askSoon();
    ++frames_;
    collectAfterFrame(stage);
    return lastFrameStatus_ == CAIRO_STATUS_SUCCESS;
}

void Renderer::markShown(const DisplayObject& obj, bool leaf) {
    if (auto it = pictureEntries_.find(&obj); it != pictureEntries_.end()) {
        if (auto raster = it->second.raster.lock()) pictures_.markDrawn(*raster);
        return;
    }
    // A masked or filtered object is one leaf, often put down from its kept composite: the
    // pictures inside it show all the same.
    if (leaf && obj.filters().empty() && !obj.mask()) return;
    if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
        if (auto state = button->currentStateObject()) markShown(*state, false);
    } else if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj)) {
        for (const auto& child : container->children())
            if (child->visible() && !child->isMask()) markShown(*child, false);
    }
}

void Renderer::askSoon() {
    for (const SoonAsk& a : soonAsks_) prefetchThrough(pictures_, a.file, a.m, a.still, true);
    soonAsks_.clear();
}

cairo_status_t Renderer::drawStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background,
                                   const Matrix& toDevice, const FramePlan& plan,
                                   const std::vector<FramePlan::Box>* areas) {
    deferSoon_ = true;
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const Rectangle device{0, 0, double(w), double(h)};
    ContextPtr cr(cairo_create(target));
    Rgba bg = tint(background, 1, {});
    filterArea_ = &device;
    activePlan_ = skipCovered_ ? &plan : nullptr;
    // Under a leaf that hides the whole device the background never shows; leaves added on top
    // are drawn over the last frame.
    const bool backdrop = !(activePlan_ && (plan.coversDevice() || onTopFrom_));
    auto pass = [&] {
        if (backdrop) {
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr.get(), bg.r, bg.g, bg.b);
            cairo_paint(cr.get());
        }
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        draw(cr.get(), stage, toDevice);
    };
    if (!areas) {
        pass();
    } else {
        for (const FramePlan::Box& b : *areas) {
            cairo_save(cr.get());
            cairo_rectangle(cr.get(), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
            cairo_clip(cr.get());
            pass();
            cairo_restore(cr.get());
        }
    }
    activePlan_ = nullptr;
    filterArea_ = nullptr;
    deferSoon_ = false;
    return endDrawing(target, cr);
}

bool Renderer::renderIfChanged(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const std::vector<FramePlan::Box> due = awaitRest(w, h);
    if (drewOnce_ && &stage == lastStage_ && stage.revision() == lastRevision_ && target == lastTarget_ &&
        w == lastW_ && h == lastH_ && background == lastBackground_ && due.empty())
        return false;
    const bool sameTarget = drewOnce_ && target == lastTarget_ && &stage == lastStage_ && w == lastW_ && h == lastH_ &&
                            background == lastBackground_;
    drewOnce_ = true;
    lastStage_ = &stage;
    lastRevision_ = stage.revision();
    lastTarget_ = target;
    lastW_ = w;
    lastH_ = h;
    lastBackground_ = background;

    double sx = stage.stageWidth() > 0 ? w / stage.stageWidth() : 1;
    double sy = stage.stageHeight() > 0 ? h / stage.stageHeight() : 1;
    filterScale_ = std::sqrt(sx * sy);
    const Matrix toDevice = Matrix::scaling(sx, sy);
    lastToDevice_ = toDevice;
    planned_.build(stage, toDevice, w, h, filterScale_, coverTest_, sameTarget ? &drawnPlan_ : nullptr);
    prefetchWaiting(planned_);
    auto finish = [&](const std::vector<FramePlan::Box>* areas) {
        // A frame that failed leaves the target's pixels unknown: the next one is drawn whole.
        if (lastFrameStatus_ != CAIRO_STATUS_SUCCESS) drewOnce_ = false;
        // Pictures on show count as drawn though only some areas were: the cache keeps them first.
        planned_.eachShown([this](const DisplayObject* leaf) { markShown(*leaf, true); });
        askSoon();
        lastArea_ = {0, 0, w, h};
        if (areas) {
            lastArea_ = {};
            for (const FramePlan::Box& b : *areas) lastArea_ = lastArea_.unite(b);
        }
        std::swap(planned_, drawnPlan_);
        ++frames_;
        collectAfterFrame(stage);
        return true;
    };
    Matrix veilM;
    ColorTransform veilCt;
    if (const DisplayObject* veil = veilOf(stage, toDevice, w, h, veilM, veilCt)) {
        const bool kept = keepUnder(target);
        // Without room for the frame under it, a fade is drawn as any other leaf.
        if (under_) {
            lastFrameStatus_ =
                drawVeiled(stage, target, background, toDevice, *veil, veilM, veilCt, sameTarget && kept, due);
            return finish(nullptr);
        }
    }
    // A fade the last frame showed and this one doesn't: the frame kept under it is put back,
    // then only what changed since is drawn.
    const DisplayObject* lifted = nullptr;
    if (sameTarget && underValid_ && under_ && !planned_.has(underVeil_.object)) lifted = underVeil_.object;
    underValid_ = false;
    bool whole = !sameTarget;
    std::vector<FramePlan::Box> areas;
    // Only leaves added over everything the last frame drew (an overlay opening): they alone are
    // drawn, over the last frame's pixels, however much of the device they cover.
    const std::size_t onTop =
        !whole && !lifted && skipCovered_ && due.empty() ? planned_.addedOnTop(drawnPlan_) : 0;
    if (onTop) {
        areas = planned_.shownBoxesFrom(planned_.leafCount() - onTop);
        FramePlan::mergeBoxes(areas, kMaxAreas);
    } else if (!whole) {
        areas = planned_.changedSince(drawnPlan_, kMaxAreas, whole, lifted);
    }
    if (!whole && !due.empty()) {
        // Pictures that came to rest are drawn again with their exact rasters.
        areas.insert(areas.end(), due.begin(), due.end());
        FramePlan::mergeBoxes(areas, kMaxAreas);
    }
    if (!whole && areas.empty() && !lifted) {
        // Something changed that shows nowhere (off stage, under a cover): the frame stands.
        under_.reset();
        std::swap(planned_, drawnPlan_);
        return false;
    }
    pictures_.beginFrame();
    std::vector<FramePlan::Box> drawn = areas;
    if (lifted && !whole) drawn.assign(1, FramePlan::Box{0, 0, w, h});  // all of it shows anew
    lastFrameStatus_ = lifted && !whole ? copyUnder(target) : CAIRO_STATUS_SUCCESS;
    under_.reset();
    onTopFrom_ = onTop ? planned_.leafCount() - onTop : 0;
    if (lastFrameStatus_ == CAIRO_STATUS_SUCCESS && (whole || !areas.empty()))
        lastFrameStatus_ = drawStage(stage, target, background, toDevice, planned_, whole ? nullptr : &areas);
    onTopFrom_ = 0;
    return finish(whole ? nullptr : &drawn);
}

const DisplayObject* Renderer::veilOf(const Stage& stage, const Matrix& toDevice, int w, int h, Matrix& parentM,
                                      ColorTransform& parentCt) const {
    const DisplayObject* top = planned_.topLeaf();
    if (!top || !top->filters().empty() || top->mask()) return nullptr;
    const Graphics* g = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(top)) g = &sprite->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(top)) g = &shape->graphics();
    const gfx::Rect* rect = g ? solidRect(*g) : nullptr;
    if (!rect) return nullptr;
    // Its place and tint as the walk from the stage down hands them on.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* p = top->parentRaw(); p; p = p->parentRaw()) {
        if (!p->filters().empty() || p->mask() || dynamic_cast<const SimpleButton*>(p)) return nullptr;
        chain.push_back(p);
    }
    if (chain.empty() || chain.back() != static_cast<const DisplayObject*>(&stage)) return nullptr;
    Matrix m = toDevice;
    ColorTransform ct;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        m = (*it)->localMatrix().then(m);
        ColorTransform own = (*it)->colorTransform();
        own.alphaMultiplier *= clamp01((*it)->alpha());
        ct = ct.concat(own);
    }
    const Matrix lm = top->localMatrix().then(m);
    ColorTransform own = top->colorTransform();
    own.alphaMultiplier *= clamp01(top->alpha());
    const ColorTransform lct = ct.concat(own);
    if (lm.b != 0 || lm.c != 0 || !DrawGuard::drawable(lm) || !DrawGuard::finite(lct)) return nullptr;
    const Rectangle r = lm.applyBox({rect->x, rect->y, rect->width, rect->height});
    if (!DrawGuard::finite(r) || r.x > 0 || r.y > 0 || r.right() < w || r.bottom() < h) return nullptr;
    const gfx::BeginFill& fill = std::get<gfx::BeginFill>(g->commands()[0]);
    if (!DrawGuard::finite(fill.alpha)) return nullptr;
    const double a = tint(fill.color, fill.alpha, lct).a;
    if (!(a > 0 && a < 1)) return nullptr;
    parentM = m;
    parentCt = ct;
    return top;
}

cairo_status_t Renderer::drawVeiled(const Stage& stage, cairo_surface_t* target, std::uint32_t background,
                                    const Matrix& toDevice, const DisplayObject& veil, const Matrix& veilParentM,
                                    const ColorTransform& veilParentCt, bool sameTarget,
                                    const std::vector<FramePlan::Box>& due) {
    // What lies under the fade is drawn again only where it changed since the last frame.
    bool whole = !(sameTarget && underValid_ && underVeil_.is(veil));
    std::vector<FramePlan::Box> areas;
    if (!whole) areas = planned_.changedSince(drawnPlan_, kMaxAreas, whole, &veil);
    if (!whole && !due.empty()) {
        areas.insert(areas.end(), due.begin(), due.end());
        FramePlan::mergeBoxes(areas, kMaxAreas);
    }
    underVeil_.set(veil);
    pictures_.beginFrame();
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (whole || !areas.empty()) {
        veilSkip_ = &veil;
        status = drawStage(stage, under_.get(), background, toDevice, planned_, whole ? nullptr : &areas);
        veilSkip_ = nullptr;
    }
    underValid_ = status == CAIRO_STATUS_SUCCESS;
    if (status != CAIRO_STATUS_SUCCESS) return status;
    ++veiledFrames_;
    // The fade's own pixel, drawn as the walk draws it over a clear one, is laid over the kept
    // frame in one pass.
    if (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32) {
        SurfacePtr dot = makeImageSurface(1, 1);
        drawVeil(dot.get(), veil, veilParentM, veilParentCt);
        if (SurfaceCheck::status(dot.get()) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(target);
            overUnder(target, firstPixel(dot.get()));
            cairo_surface_mark_dirty(target);
            return SurfaceCheck::status(target);
        }
    }
    status = copyUnder(target);
    if (status != CAIRO_STATUS_SUCCESS) return status;
    return drawVeil(target, veil, veilParentM, veilParentCt);
}

cairo_status_t Renderer::drawVeil(cairo_surface_t* target, const DisplayObject& veil, const Matrix& parentM,
                                  const ColorTransform& parentCt) {
    const Rectangle device{0, 0, double(cairo_image_surface_get_width(target)),
                           double(cairo_image_surface_get_height(target))};
    ContextPtr cr(cairo_create(target));
    const Rectangle savedClip = clip_;
    clip_ = device;
    filterArea_ = &device;
    activePlan_ = skipCovered_ ? &planned_ : nullptr;
    drawNode(cr.get(), veil, parentM, parentCt);
    activePlan_ = nullptr;
    filterArea_ = nullptr;
    clip_ = savedClip;
    return endDrawing(target, cr);
}

void Renderer::overUnder(cairo_surface_t* target, std::uint32_t fade) const {
    // Each channel: fade + kept × (255 − fade's alpha) / 255, rounded as the fill rounds it.
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target), keptStride = cairo_image_surface_get_stride(under_.get());
    unsigned char* out = cairo_image_surface_get_data(target);
    const unsigned char* kept = cairo_image_surface_get_data(under_.get());
    const std::uint32_t ia = 255 - (fade >> 24);
    auto blend = [&](std::uint32_t d) {
        std::uint32_t r = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t t = ((d >> shift) & 0xFF) * ia + 0x80;
            const std::uint32_t v = std::min<std::uint32_t>(255, ((t * 0x101) >> 16) + ((fade >> shift) & 0xFF));
            r |= v << shift;
        }
        return r;
    };
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(kept + std::ptrdiff_t(y) * keptStride);
        auto* to = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * stride);
        int x = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128(), inverse = _mm_set1_epi16(static_cast<short>(ia));
        const __m128i half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x101);
        const __m128i add = _mm_set1_epi32(static_cast<int>(fade));
        for (; x + 4 <= w; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
            lo = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(lo, inverse), half), spread);
            hi = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(hi, inverse), half), spread);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_adds_epu8(_mm_packus_epi16(lo, hi), add));
        }
#endif
        for (; x < w; ++x) to[x] = blend(from[x]);
    }
}

bool Renderer::keepUnder(cairo_surface_t* target) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (under_ && cairo_image_surface_get_width(under_.get()) == w &&
        cairo_image_surface_get_height(under_.get()) == h && cairo_image_surface_get_format(under_.get()) == format)
        return true;
    under_.reset(cairo_image_surface_create(format, w, h));
    if (!SurfaceCheck::healthy(under_.get(), nullptr, SurfaceCheck::Kind::Frame)) under_.reset();
    underValid_ = false;
    return false;
}

cairo_status_t Renderer::copyUnder(cairo_surface_t* target) const {
    ContextPtr cr(cairo_create(target));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), under_.get(), 0, 0);
    cairo_paint(cr.get());
    return endDrawing(target, cr);
}

std::vector<FramePlan::Box> Renderer::awaitRest(int w, int h) {
    std::vector<FramePlan::Box> due;
    if (awaiting_.empty()) return due;
    const std::uint64_t now = DisplayObject::clock();
    for (auto it = awaiting_.begin(); it != awaiting_.end();) {
        Awaiting& a = it->second;
        if (now >= a.restAt && !a.asked) {
            pictures_.prefetch(a.file, a.scale, true, true, a.scaleY);
            a.asked = true;
        }
        if (now < a.exactAt) {
            ++it;
            continue;
        }
        const FramePlan::Box b{std::max(0, a.box.x0), std::max(0, a.box.y0), std::min(w, a.box.x1), std::min(h, a.box.y1)};
        if (!b.empty() && std::none_of(due.begin(), due.end(), [&](const FramePlan::Box& d) { return b.inside(d); }))
            due.push_back(b);
        it = awaiting_.erase(it);
    }
    return due;
}

void Renderer::drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                            const ColorTransform* colorTransform, bool smoothing) {
    if (target.width() <= 0 || target.height() <= 0 || target.pixels().empty()) return;
    // A draw that fails part-way leaves some of it drawn: it starts again from these pixels.
    const std::vector<std::uint32_t> before = target.pixels();
    double savedScale = filterScale_;
    filterScale_ = 1;
    const bool savedInDraw = inBitmapDraw_;
    inBitmapDraw_ = true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()),
                                                               CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                                               target.stride()));
        bool ok;
        {
            ContextPtr cr(cairo_create(surface.get()));
            draw(cr.get(), source, matrix, colorTransform ? *colorTransform : ColorTransform{}, true, smoothing);
            ok = SurfaceCheck::healthy(surface.get(), cr.get(), SurfaceCheck::Kind::Bitmap);
        }
        cairo_surface_flush(surface.get());
        surface.reset();
        if (ok) break;
        std::copy(before.begin(), before.end(), target.pixels().begin());
    }
    filterScale_ = savedScale;
    inBitmapDraw_ = savedInDraw;
    target.markChanged();
}

// One pixel per stage unit whatever the window size, with fractional sizes rounded to the nearest
// pixel. The bitmap is opaque and starts out filled with the background.
std::shared_ptr<BitmapData> Renderer::snapshot(const Stage& stage, std::uint32_t background) {
    auto bmp = std::make_shared<BitmapData>(static_cast<int>(std::lround(stage.stageWidth())),
                                            static_cast<int>(std::lround(stage.stageHeight())), false,
                                            0xFF000000u | background);
    drawToBitmap(*bmp, stage, Matrix{}, nullptr, false);
    return bmp;
}

bool Renderer::writePng(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::size_t Renderer::keptBytes() const {
    auto bytes = [](cairo_surface_t* s) -> std::size_t {
        return s ? static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s) : 0;
    };
    std::size_t total = 0;
    for (const auto& [key, e] : vectors_) total += bytes(e.surface.get());
    for (const auto& [key, e] : filtered_) total += bytes(e.surface.get());
    for (const auto& [key, e] : bitmaps_) total += bytes(e.surface.get());
    for (const auto& [key, e] : tints_) total += bytes(e.tinted.get());
    return total;
}

void Renderer::collectAfterFrame(const Stage& stage) {
    // A new stage counts from zero.
    if (stage.departures() < departuresSeen_) departuresSeen_ = 0;
    if (stage.departures() != departuresSeen_) {
        departuresSeen_ = stage.departures();
        collect(true);
    } else if (frames_ % 256 == 0) {
        // Pages handed back are faulted in again by the next surfaces made there: only a screen
        // change, which makes its own surfaces anyway, pays for that.
        collect(false);
    }
}

void Renderer::collectGarbage() { collect(true); }

void Renderer::collect(bool returnPages) {
    // What is off the stage is made again if it comes back, as a screen coming back is.
    std::erase_if(texts_, [](const auto& kv) {
        return kv.second.owner.unused() && !(kv.second.ahead && kv.second.owner.alive());
    });
    std::erase_if(filtered_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(vectors_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(pictureEntries_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(clipMarks_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(waitMarks_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(masks_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(gradients_, [](const auto& kv) { return kv.second.owner.unused(); });
    // Copies of pictures not drawn for a while go, as well as those of pictures that are gone.
    std::erase_if(placed_, [this](const auto& kv) {
        return kv.second.owner.unused() || frames_ - kv.second.frame > kPlacedFrames;
    });
    std::erase_if(bitmaps_, [](const auto& kv) { return kv.second.owner.expired(); });
    // Tinted copies are cheap to make again and may belong to objects that are gone.
    tints_.clear();
    pictures_.releaseDocuments();
    // Rasters the workers finished are taken in (within the budget) rather than held beside it.
    if (returnPages) pictures_.collect();
#ifdef __GLIBC__
    // Freed surfaces sit in the middle of the heap; without this the process keeps their pages.
    if (returnPages) malloc_trim(0);
#else
    (void)returnPages;
#endif
}

// --- the walk -------------------------------------------------------------------------

void Renderer::drawNode(cairo_t* cr, const DisplayObject& obj, const Matrix& parentToDevice,
                        const ColorTransform& parentCt) {
    if (!obj.visible() || obj.isMask() || &obj == veilSkip_) return;
    // Under an opaque leaf: left out whole, unless only a sprite's own drawing is covered.
    if (skipped(obj) && (!obj.filters().empty() || obj.mask() || !dynamic_cast<const DisplayObjectContainer*>(&obj))) {
        // What a cover hides now (a screen behind the fade) shows soon: its raster is made ahead.
        if (auto* pic = dynamic_cast<const Picture*>(&obj); pic && obj.filters().empty() && !obj.mask()) {
            const Matrix m = obj.localMatrix().then(parentToDevice);
            const bool still = atRest(obj);
            if (askNow(obj, m, still)) prefetchThrough(pictures_, pic->file().string(), m, still);
        }
        return;
    }
    // A container whose leaves all lie outside the area being drawn is not walked.
    if (activePlan_)
        if (const FramePlan::Box* b = activePlan_->subtreeBox(&obj))
            if (b->empty() || b->x1 <= clip_.x || b->y1 <= clip_.y || b->x0 >= clip_.right() || b->y0 >= clip_.bottom())
                return;
    Matrix m = obj.localMatrix().then(parentToDevice);
    if (!DrawGuard::drawable(m) || !DrawGuard::finite(obj.alpha()) || !DrawGuard::finite(obj.colorTransform())) {
        // Exactly zero scale is an ordinary sight (a tween's start); only the odd cases are logged.
        if (m.determinant() != 0) DrawGuard::skipped(Kind::Object);
        return;
    }
    if (!obj.filters().empty()) {
        if (!DrawGuard::drawable(obj.filters())) {
            DrawGuard::skipped(Kind::Filter);
            return;
        }
        drawFiltered(cr, obj, m, parentCt);
        return;
    }
    ColorTransform own = obj.colorTransform();
    own.alphaMultiplier *= clamp01(obj.alpha());
    ColorTransform ct = parentCt.concat(own);
    if (invisible(ct)) return;
    if (obj.mask())
        drawMasked(cr, obj, m, ct);
    else
        drawContent(cr, obj, m, ct);
}

void Renderer::drawContent(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& ct) {
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) {
        if (!inBitmapDraw_)
            if (auto* clip = dynamic_cast<const MovieClip*>(sprite)) prefetchFrames(*clip, m);
        if (!skipped(obj)) drawGraphics(cr, obj, sprite->graphics(), m, ct);
    } else if (auto* shape = dynamic_cast<const Shape*>(&obj)) {
        drawGraphics(cr, obj, shape->graphics(), m, ct);
        return;
    } else if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        drawBitmap(cr, *bmp, m, ct);
        return;
    } else if (auto* pic = dynamic_cast<const Picture*>(&obj)) {
        drawPicture(cr, *pic, m, ct);
        return;
    } else if (auto* field = dynamic_cast<const TextField*>(&obj)) {
        drawText(cr, *field, m, ct);
        return;
    } else if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
        if (auto state = button->currentStateObject()) drawNode(cr, *state, m, ct);
        return;
    }
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj))
        for (const auto& child : container->children()) drawNode(cr, *child, m, ct);
}

// --- pictures asked for ahead of need ---------------------------------------------------

void Renderer::prefetch(const DisplayObject& obj, bool soon) {
    prefetchTree(obj, obj.concatenatedMatrix().then(lastToDevice_), soon, true);
    // Off the stage, it is asked for again whenever the cache lets rasters go (see prefetchWaiting).
    WaitMark& mark = preparedMarks_[&obj];
    mark.owner.set(obj);
    mark.losses = pictures_.lossCount();
}

void Renderer::prefetchAs(const DisplayObject& obj, const Matrix& toStage, bool soon) {
    prefetchTree(obj, toStage.then(lastToDevice_), soon, true);
}

void Renderer::prefetchTree(const DisplayObject& obj, const Matrix& m, bool soon, bool texts) {
    if (auto* pic = dynamic_cast<const Picture*>(&obj)) {
        // A picture's box is its intrinsic box: no need to read the file here.
        prefetchThrough(pictures_, pic->file().string(), m, true, soon);
        return;
    }
    if (auto* field = dynamic_cast<const TextField*>(&obj)) {
        if (!texts || field->text().empty()) return;
        TextEntry& e = textEntry(*field);
        e.shaped->numLines();  // laid out now
        e.ahead = e.ahead || !obj.stageRaw();
        return;
    }
    if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
        if (auto state = button->currentStateObject()) prefetchTree(*state, state->localMatrix().then(m), soon, texts);
        return;
    }
    if (auto* clip = dynamic_cast<const MovieClip*>(&obj)) prefetchFrames(*clip, m, true, soon);
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj))
        for (const auto& child : container->children())
            prefetchTree(*child, child->localMatrix().then(m), soon, texts);
}

void Renderer::prefetchFrames(const MovieClip& clip, const Matrix& m, bool asked, bool soon) {
    const auto& def = clip.definition();
    if (!def || def->totalFrames <= 1) return;
    // Once for each scale the clip shows at: exact at rest, the steps while its scale moves.
    const bool still = atRest(clip);
    const double scale = still ? PictureCache::exactScale(scaleThrough(m)) : -PictureCache::quantize(scaleThrough(m));
    ClipMark& mark = clipMarks_[&clip];
    const bool seen = mark.owner.is(clip) && mark.scale == scale;
    if (!seen) mark = {};
    auto ask = [&](const Placement& p, bool urgent) {
        if (p.content.kind != PlacedContent::Kind::Picture || p.content.picture.empty()) return;
        Matrix local = Matrix::scaling(p.scaleX, p.scaleY);
        if (p.rotation != 0) local = local.then(Matrix::rotationDeg(p.rotation));
        if (urgent && deferSoon_)
            soonAsks_.push_back({p.content.picture, local.then(m), still});
        else
            prefetchThrough(pictures_, p.content.picture, local.then(m), still, urgent);
    };
    // A clip worked frame by frame (a stage grown by rubbing, a counter) soon shows what begins
    // in the next frames: that goes first. As each span begins, all of that is asked for again,
    // in case the cache let it go; between, only what comes into reach. Asked for as showing
    // soon, what the clip shows now is among it. Urgent ones go to the front of the line, so
    // the nearest is asked last.
    const int frame = clip.currentFrame();
    if (soon || (seen && mark.frame != frame)) {
        int from = frame < mark.frame ? frame : std::max(frame, mark.ahead);
        if (!soon)
            for (const Placement& p : def->placements)
                if (p.firstFrame > mark.frame && p.firstFrame <= frame) from = frame;
        mark.ahead = frame + kFramesAhead;
        for (auto p = def->placements.rbegin(); p != def->placements.rend(); ++p)
            if (p->firstFrame <= mark.ahead && (p->firstFrame > from || (soon && p->lastFrame >= frame))) ask(*p, true);
    }
    mark.frame = frame;
    if (seen && !asked) return;
    mark.owner.set(clip);
    mark.scale = scale;
    // While its scale moves, the frames it may show some day are not made at every step it
    // passes (a hidden skin tone, say): they are asked for once it rests, at its exact scale.
    if (!still && !asked) return;
    for (const Placement& p : def->placements) ask(p, false);
}

bool Renderer::askNow(const DisplayObject& obj, const Matrix& m, bool still) {
    const ExactScales es = exactScales(m);
    const double scale = still ? PictureCache::exactScale(es.x) : -PictureCache::quantize(scaleThrough(m));
    const double scaleY = still && es.y != 0 ? PictureCache::exactScale(es.y) : 0;
    const std::uint64_t losses = pictures_.lossCount();
    WaitMark& mark = waitMarks_[&obj];
    if (mark.owner.is(obj) && mark.scale == scale && mark.scaleY == scaleY && mark.losses == losses) return false;
    mark.owner.set(obj);
    mark.scale = scale;
    mark.scaleY = scaleY;
    mark.losses = losses;
    return true;
}

void Renderer::prefetchWaiting(const FramePlan& plan) {
    // Off the device now, but a slide away from the frame: its pictures are made while it
    // waits, so the frame it slides in on draws no SVG. Asked
    // again only when its scale changes or the cache let something go (it may have been one of
    // them, or there is room now for one that did not fit); one whose scale is moving is left
    // to the steps it will be drawn from.
    const std::uint64_t losses = pictures_.lossCount();
    for (const FramePlan::Waiting& w : plan.waiting()) {
        if (!atRest(*w.obj) || !askNow(*w.obj, w.toDevice, true)) continue;
        // Its clips' frames too, though asked for before (prefetchTree asks them all): what was
        // made may be what went.
        prefetchTree(*w.obj, w.toDevice, false);
    }
    // What was made ready off the stage (an overlay) waits too.
    for (auto it = preparedMarks_.begin(); it != preparedMarks_.end();) {
        WaitMark& mark = it->second;
        if (!mark.owner.alive()) {
            it = preparedMarks_.erase(it);
            continue;
        }
        const DisplayObject& obj = *mark.owner.object;
        if (mark.losses != losses && !obj.stageRaw()) {
            mark.losses = losses;
            prefetchTree(obj, obj.concatenatedMatrix().then(lastToDevice_), false);
        }
        ++it;
    }
}

// Works on the bounding box of the transformed rectangle, so a rotated object may be kept although
// it misses the clip, but not the other way round. clip_ must belong to the surface being drawn
// on.
bool Renderer::culled(cairo_t*, const Rectangle& local, const Matrix& m) const {
    Rectangle box = m.applyBox(local);
    // Antialiased edges reach a pixel beyond the box.
    box = {box.x - 1, box.y - 1, box.width + 2, box.height + 2};
    return !box.intersects(clip_);
}

// --- masks and filters ----------------------------------------------------------------

void Renderer::drawMasked(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& ct) {
    const DisplayObject& mask = *obj.mask();
    // The mask keeps its own place on the stage, whatever is drawn around the masked object.
    const Matrix maskM = mask.concatenatedMatrix().then(obj.concatenatedMatrix().inverted()).then(m);
    // Nothing shows outside the mask: its box (within what is being drawn) bounds both groups.
    const Rectangle area = mask.boundsThrough(maskM);
    if (!DrawGuard::finite(area)) {
        compositeMasked(cr, obj, m, maskM, ct, area);
        return;
    }
    const double ax0 = std::max(std::floor(area.x) - 1, std::floor(clip_.x)),
                 ay0 = std::max(std::floor(area.y) - 1, std::floor(clip_.y));
    const double ax1 = std::min(std::ceil(area.right()) + 1, std::ceil(clip_.right())),
                 ay1 = std::min(std::ceil(area.bottom()) + 1, std::ceil(clip_.bottom()));
    if (!(ax1 > ax0 && ay1 > ay0)) return;
    // In a stage frame, a result seen twice unchanged is kept for the whole device and put down
    // again while neither the content nor the mask changes.
    if (filterArea_ && keptMask(cr, obj, m, maskM, ct, area)) return;
    compositeMasked(cr, obj, m, maskM, ct, area);
}

std::uint64_t Renderer::maskKey(const DisplayObject& obj, const Matrix& m, const Matrix& maskM,
                                const ColorTransform& ct) const {
    std::uint64_t h = mix(contentKey(obj), contentKey(*obj.mask()));
    auto add = [&h](double v) { h = mix(h, std::bit_cast<std::uint64_t>(v)); };
    for (double v : {m.a, m.b, m.c, m.d, maskM.a, maskM.b, maskM.c, maskM.d, maskM.tx - m.tx, maskM.ty - m.ty,
                     m.tx - std::floor(m.tx), m.ty - std::floor(m.ty), filterScale_})
        add(v);
    for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                     ct.greenOffset, ct.blueOffset, ct.alphaOffset})
        add(v);
    return mix(h, TextMeasurer::generation());
}

bool Renderer::keptMask(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const Matrix& maskM,
                        const ColorTransform& ct, const Rectangle& area) {
    const Rectangle& device = *filterArea_;
    int x0 = static_cast<int>(std::floor(area.x)) - 1, y0 = static_cast<int>(std::floor(area.y)) - 1;
    int x1 = static_cast<int>(std::ceil(area.right())) + 1, y1 = static_cast<int>(std::ceil(area.bottom())) + 1;
    const int dx0 = static_cast<int>(std::floor(device.x)), dy0 = static_cast<int>(std::floor(device.y));
    const int dx1 = static_cast<int>(std::ceil(device.right())), dy1 = static_cast<int>(std::ceil(device.bottom()));
    const bool clipped = x0 < dx0 || y0 < dy0 || x1 > dx1 || y1 > dy1;
    x0 = std::max(x0, dx0);
    y0 = std::max(y0, dy0);
    x1 = std::min(x1, dx1);
    y1 = std::min(y1, dy1);
    if (x1 <= x0 || y1 <= y0) return false;

    const std::uint64_t key = maskKey(obj, m, maskM, ct);
    auto [at, added] = masks_.try_emplace(&obj);
    MaskEntry& e = at->second;
    const bool fresh = added || !e.owner.is(obj);
    if (fresh) e = {};
    const bool samePlace = e.tx == m.tx && e.ty == m.ty;
    bool reuse = e.surface && e.key == key && (samePlace || (!clipped && !e.clipped));
    bool unfinished = false;
    if (!reuse) {
        e.surface.reset();
        // Seen for the first time: drawn straight into the frame, as content that changes every
        // frame would be; kept from the second time on. One drawn whole the first time it is
        // drawn at all (with the screen it opens on) is kept at once: making the result then
        // costs what drawing it straight would, and its first change draws only what changed.
        const bool whole = clip_.x <= x0 && clip_.y <= y0 && clip_.right() >= x1 && clip_.bottom() >= y1;
        if (fresh && whole) {
            e.owner.set(obj);
            e.seen = key;
        }
        if (e.seen != key || !e.owner.shared) {
            e.owner.set(obj);
            e.seen = key;
            return false;
        }
        const int w = x1 - x0, h = y1 - y0;
        SurfacePtr surface = makeImageSurface(w, h);
        const std::uint64_t missingBefore = missingPictures_;
        bool ok;
        {
            ContextPtr off(cairo_create(surface.get()));
            const Rectangle savedClip = clip_;
            const Rectangle* savedArea = std::exchange(filterArea_, nullptr);
            clip_ = {0, 0, double(w), double(h)};
            const Matrix shift = Matrix::translation(-x0, -y0);
            compositeMasked(off.get(), obj, m.then(shift), maskM.then(shift), ct,
                            Rectangle{area.x - x0, area.y - y0, area.width, area.height});
            clip_ = savedClip;
            filterArea_ = savedArea;
            ok = SurfaceCheck::healthy(surface.get(), off.get(), SurfaceCheck::Kind::Mask);
        }
        if (!ok) {
            masks_.erase(&obj);
            return false;
        }
        cairo_surface_flush(surface.get());
        e.key = key;
        e.tx = m.tx;
        e.ty = m.ty;
        e.clipped = clipped;
        e.x0 = x0;
        e.y0 = y0;
        e.version = ++maskComposites_;
        e.surface = std::move(surface);
        // A picture not ready yet leaves the result unfinished: shown once, not kept.
        unfinished = missingPictures_ != missingBefore;
    }
    const int shiftX = static_cast<int>(std::lround(m.tx - e.tx)), shiftY = static_cast<int>(std::lround(m.ty - e.ty));
    paintSurface(cr, e.surface.get(), Matrix::translation(e.x0 + shiftX, e.y0 + shiftY), ColorTransform{},
                 CAIRO_FILTER_NEAREST, &obj, e.version);
    if (unfinished) masks_.erase(&obj);
    return true;
}

void Renderer::compositeMasked(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const Matrix& maskM,
                               const ColorTransform& ct, const Rectangle& area) {
    const DisplayObject& mask = *obj.mask();
    const double ax0 = std::max(std::floor(area.x) - 1, std::floor(clip_.x)),
                 ay0 = std::max(std::floor(area.y) - 1, std::floor(clip_.y));
    const double ax1 = std::min(std::ceil(area.right()) + 1, std::ceil(clip_.right())),
                 ay1 = std::min(std::ceil(area.bottom()) + 1, std::ceil(clip_.bottom()));
    if (!(ax1 > ax0 && ay1 > ay0)) return;
    const Rectangle savedClip = clip_;
    clip_ = {ax0, ay0, ax1 - ax0, ay1 - ay0};
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, ax0, ay0, ax1 - ax0, ay1 - ay0);
    cairo_clip(cr);
    cairo_push_group(cr);
    drawContent(cr, obj, m, ct);
    cairo_identity_matrix(cr);
    bool ok = SurfaceCheck::healthy(cairo_get_group_target(cr), nullptr, SurfaceCheck::Kind::Mask);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    // A mask that cannot be drawn covers nothing, so the object shows nothing either.
    if (DrawGuard::drawable(maskM))
        drawContent(cr, mask, maskM, ColorTransform{});
    else if (maskM.determinant() != 0)
        DrawGuard::skipped(Kind::Mask);
    cairo_identity_matrix(cr);
    ok = SurfaceCheck::healthy(cairo_get_group_target(cr), nullptr, SurfaceCheck::Kind::Mask) && ok;
    cairo_pattern_t* coverage = cairo_pop_group(cr);
    // A group that failed is not composited (its error would pass on to the frame).
    if (ok) {
        cairo_set_source(cr, content);
        cairo_mask(cr, coverage);
    }
    cairo_pattern_destroy(coverage);
    cairo_pattern_destroy(content);
    cairo_restore(cr);
    clip_ = savedClip;
}

// Builds the key from revisions and addresses without reading pixels. Children are not walked
// recursively: a change deeper down is seen only through the child's own revision.
std::uint64_t Renderer::contentKey(const DisplayObject& obj) const {
    // Everything that changes the object's drawn pixels except its own transform and alpha,
    // which the cached result is simply drawn with.
    std::uint64_t h = 0xCBF29CE484222325ull;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) h = mix(h, sprite->graphics().revision());
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) h = mix(h, shape->graphics().revision());
    if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        // The address goes in as well as the revision, since two bitmaps can have equal revisions.
        h = mix(h, reinterpret_cast<std::uintptr_t>(bmp->bitmapData().get()));
        h = mix(h, bmp->bitmapData() ? bmp->bitmapData()->revision() : 0);
        h = mix(h, bmp->smoothing());
    }
    if (auto* field = dynamic_cast<const TextField*>(&obj)) {
        h = mix(h, field->layoutRevision());
        // Takes in a change of text measurer, which drawText also treats as a reason to shape
        // again.
        h = mix(h, TextMeasurer::generation());
        // Packs two flags into one value from 0 to 3, so swapping border for background changes
        // the key.
        h = mix(h, field->background() * 2 + field->border());
        h = mix(h, field->backgroundColor());
    }
    if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
        auto state = button->currentStateObject();
        h = mix(h, reinterpret_cast<std::uintptr_t>(state.get()));
        h = mix(h, state ? state->revision() : 0);
    }
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj)) {
        h = mix(h, container->children().size());
        for (const auto& child : container->children()) {
            h = mix(h, reinterpret_cast<std::uintptr_t>(child.get()));
            h = mix(h, child->revision());
        }
    }
    if (obj.mask()) h = mix(h, obj.mask()->revision());
    return h;
}

void Renderer::drawFiltered(cairo_t* cr, const DisplayObject& obj, const Matrix& m, const ColorTransform& parentCt) {
    // The object's own colour transform goes into the filtered pixels; its alpha and the
    // ancestors' transforms apply to the result, glow and shadow included.
    const ColorTransform inner = obj.colorTransform();
    ColorTransform outer = parentCt;
    outer.alphaMultiplier *= clamp01(obj.alpha());
    if (invisible(outer)) return;

    Rectangle b = obj.boundsThrough(m);
    if (!DrawGuard::finite(b)) {
        DrawGuard::skipped(Kind::Filter);
        return;
    }
    if (b.isEmpty()) return;
    FilterEffects::Spread sp = FilterEffects::spread(obj.filters(), filterScale_);
    int x0 = static_cast<int>(std::floor(b.x)) - sp.left, y0 = static_cast<int>(std::floor(b.y)) - sp.top;
    int x1 = static_cast<int>(std::ceil(b.right())) + sp.right,
        y1 = static_cast<int>(std::ceil(b.bottom())) + sp.bottom;
    // Never larger than the visible area plus what the filters can pull in from outside it.
    // (A stage frame drawn in parts still makes the result for the whole device, to keep it.)
    const Rectangle& visible = filterArea_ ? *filterArea_ : clip_;
    int cx0 = static_cast<int>(std::floor(visible.x)) - sp.left - sp.right;
    int cy0 = static_cast<int>(std::floor(visible.y)) - sp.top - sp.bottom;
    int cx1 = static_cast<int>(std::ceil(visible.right())) + sp.left + sp.right;
    int cy1 = static_cast<int>(std::ceil(visible.bottom())) + sp.top + sp.bottom;
    bool clipped = x0 < cx0 || y0 < cy0 || x1 > cx1 || y1 > cy1;
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1);
    y1 = std::min(y1, cy1);
    if (x1 <= x0 || y1 <= y0) return;

    std::uint64_t key = contentKey(obj);
    FilterEntry& e = filtered_[&obj];
    bool sameShape = e.a == m.a && e.b == m.b && e.c == m.c && e.d == m.d && e.scale == filterScale_;
    bool samePlace = e.tx == m.tx && e.ty == m.ty;
    bool reuse = e.surface && e.owner.is(obj) && e.contentKey == key && e.filters == obj.filters() &&
                 e.inner == inner && sameShape && (samePlace || (!clipped && !e.clipped));
    int shiftX = 0, shiftY = 0;
    if (reuse) {
        // Moved only: the same pixels, put down at the nearest whole pixel.
        shiftX = static_cast<int>(std::lround(m.tx - e.tx));
        shiftY = static_cast<int>(std::lround(m.ty - e.ty));
    } else {
        int w = x1 - x0, h = y1 - y0;
        SurfacePtr surface;
        // A scratch surface that fails is made again once; after that the object is left out.
        for (int attempt = 0; attempt < 2 && !surface; ++attempt) {
            surface = makeImageSurface(w, h);
            ContextPtr off(cairo_create(surface.get()));
            Rectangle savedClip = clip_;
            const Rectangle* savedArea = std::exchange(filterArea_, nullptr);
            clip_ = {0, 0, double(w), double(h)};
            Matrix local = m.then(Matrix::translation(-x0, -y0));
            if (obj.mask())
                drawMasked(off.get(), obj, local, inner);
            else
                drawContent(off.get(), obj, local, inner);
            clip_ = savedClip;
            filterArea_ = savedArea;
            if (!SurfaceCheck::healthy(surface.get(), off.get(), SurfaceCheck::Kind::Filter)) surface.reset();
        }
        if (!surface) {
            filtered_.erase(&obj);
            return;
        }
        cairo_surface_flush(surface.get());
        for (const BitmapFilter& f : obj.filters()) FilterEffects::apply(surface.get(), f, filterScale_);
        e.owner.set(obj);
        e.version = ++filterRenders_;
        e.contentKey = key;
        e.filters = obj.filters();
        e.inner = inner;
        e.a = m.a, e.b = m.b, e.c = m.c, e.d = m.d, e.tx = m.tx, e.ty = m.ty, e.scale = filterScale_;
        e.clipped = clipped;
        e.x0 = x0;
        e.y0 = y0;
        e.surface = std::move(surface);
    }
    paintSurface(cr, e.surface.get(), Matrix::translation(e.x0 + shiftX, e.y0 + shiftY), outer, CAIRO_FILTER_NEAREST,
                 &obj, e.version);
}

// --- leaves ---------------------------------------------------------------------------

void Renderer::paintSurface(cairo_t* cr, cairo_surface_t* surface, const Matrix& m, const ColorTransform& ct,
                            cairo_filter_t filter, const void* tintKey, std::uint64_t revision, SharedSurface keep,
                            bool opaque, const DisplayObject* placeOwner) {
    cairo_surface_t* source = surface;
    double alpha = 1;
    if (alphaOnly(ct)) {
        alpha = clamp01(ct.alphaMultiplier);
    } else {
        TintEntry& t = tints_[tintKey];
        if (!t.tinted || t.source != surface || t.revision != revision || !(t.transform == ct)) {
            int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
            if (!t.tinted || cairo_image_surface_get_width(t.tinted.get()) != w ||
                cairo_image_surface_get_height(t.tinted.get()) != h)
                t.tinted = makeImageSurface(w, h);
            ContextPtr copy(cairo_create(t.tinted.get()));
            cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(copy.get(), surface, 0, 0);
            cairo_paint(copy.get());
            const bool ok = SurfaceCheck::healthy(t.tinted.get(), copy.get(), SurfaceCheck::Kind::Tint);
            copy.reset();
            if (!ok) {
                tints_.erase(tintKey);
                return;
            }
            FilterEffects::applyColorTransform(t.tinted.get(), ct);
            t.source = surface;
            t.revision = revision;
            t.transform = ct;
            t.keepSource = std::move(keep);
        }
        source = t.tinted.get();
    }
    if (alpha <= 0) return;
    if (placeOwner && filter == CAIRO_FILTER_BILINEAR && filterArea_ && !pixelExact(m) &&
        paintPlaced(cr, *placeOwner, source, m, alphaOnly(ct) ? ColorTransform{} : ct, revision, alpha))
        return;
    cairo_save(cr);
    setMatrix(cr, m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr);
    cairo_pattern_set_filter(p, filter);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    if (alpha >= 1 && opaque && source == surface && pixelExact(m)) {
        // Every pixel replaces what is under it: a copy, not a blend.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
        cairo_fill(cr);
    } else if (alpha >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

bool Renderer::paintPlaced(cairo_t* cr, const DisplayObject& owner, cairo_surface_t* source, const Matrix& m,
                           const ColorTransform& tint, std::uint64_t revision, double alpha) {
    // Below this many device pixels resampling costs less than keeping a copy.
    constexpr double kMinArea = 32 * 32;
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    const Rectangle box = m.applyBox({0, 0, double(w), double(h)});
    if (!DrawGuard::finite(box) || box.width * box.height < kMinArea) return false;
    // Sampling reaches half a pixel past the box; a copy is kept only of what lies on the device.
    const Rectangle& device = *filterArea_;
    double x0 = std::floor(box.x) - 1, y0 = std::floor(box.y) - 1;
    double x1 = std::ceil(box.right()) + 1, y1 = std::ceil(box.bottom()) + 1;
    const bool clipped = x0 < device.x || y0 < device.y || x1 > device.right() || y1 > device.bottom();
    x0 = std::max(x0, std::floor(device.x));
    y0 = std::max(y0, std::floor(device.y));
    x1 = std::min(x1, std::ceil(device.right()));
    y1 = std::min(y1, std::ceil(device.bottom()));
    if (x1 <= x0 || y1 <= y0) return false;

    std::uint64_t key = mix(reinterpret_cast<std::uintptr_t>(source), revision);
    for (double v : {m.a, m.b, m.c, m.d, m.tx - std::floor(m.tx), m.ty - std::floor(m.ty), tint.redMultiplier,
                     tint.greenMultiplier, tint.blueMultiplier, tint.alphaMultiplier, tint.redOffset, tint.greenOffset,
                     tint.blueOffset, tint.alphaOffset})
        key = mix(key, std::bit_cast<std::uint64_t>(v));
    PlacedEntry& e = placed_[&owner];
    if (!e.owner.is(owner)) e = {};
    // A copy cut by the device's edge holds only that place.
    if (clipped) key = mix(mix(key, std::bit_cast<std::uint64_t>(m.tx)), std::bit_cast<std::uint64_t>(m.ty));
    if (!e.surface || e.key != key) {
        e.surface.reset();
        // Drawn the same way in two frames running before a copy is made: what changes every
        // frame (a scale tween) is resampled straight into the frame, however many of the
        // frame's areas it shows in.
        if (e.seen != key || !e.owner.shared) {
            e.owner.set(owner);
            e.seen = key;
            e.seenFrame = frames_;
            return false;
        }
        if (e.seenFrame == frames_) return false;
        const int pw = static_cast<int>(x1 - x0), ph = static_cast<int>(y1 - y0);
        SurfacePtr copy = makeImageSurface(pw, ph);
        bool ok;
        {
            ContextPtr c(cairo_create(copy.get()));
            setMatrix(c.get(), m.then(Matrix::translation(-x0, -y0)));
            cairo_set_source_surface(c.get(), source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(c.get()), CAIRO_FILTER_BILINEAR);
            cairo_pattern_set_extend(cairo_get_source(c.get()), CAIRO_EXTEND_NONE);
            cairo_set_operator(c.get(), CAIRO_OPERATOR_SOURCE);
            cairo_paint(c.get());
            ok = SurfaceCheck::healthy(copy.get(), c.get(), SurfaceCheck::Kind::Tint);
        }
        if (!ok) {
            placed_.erase(&owner);
            return false;
        }
        cairo_surface_flush(copy.get());
        ++placedCopies_;
        e.key = key;
        e.tx = m.tx;
        e.ty = m.ty;
        e.x0 = static_cast<int>(x0);
        e.y0 = static_cast<int>(y0);
        e.surface = std::move(copy);
    }
    e.frame = frames_;
    // The same sub-pixel phase: a move by whole pixels moves the copy.
    const double px = e.x0 + std::round(m.tx - e.tx), py = e.y0 + std::round(m.ty - e.ty);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, e.surface.get(), px, py);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
}

void Renderer::drawBitmap(cairo_t* cr, const Bitmap& bmp, const Matrix& m, const ColorTransform& ct) {
    const std::shared_ptr<BitmapData>& data = bmp.bitmapData();
    if (!data || data->width() <= 0 || data->height() <= 0 || data->pixels().empty()) return;
    if (!DrawGuard::drawable(m)) {
        DrawGuard::skipped(Kind::Bitmap);
        return;
    }
    if (culled(cr, data->rect(), m)) return;
    BitmapEntry& e = bitmaps_[data.get()];
    if (!e.surface || e.owner.lock() != data || e.pixels != data->data() || e.width != data->width() ||
        e.height != data->height()) {
        e.owner = data;
        e.pixels = data->data();
        e.width = data->width();
        e.height = data->height();
        e.surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data->data()),
                                                            CAIRO_FORMAT_ARGB32, e.width, e.height, data->stride()));
        e.revision = data->revision();
        if (!SurfaceCheck::healthy(e.surface.get(), nullptr, SurfaceCheck::Kind::Bitmap)) {
            bitmaps_.erase(data.get());
            return;
        }
    } else if (e.revision != data->revision()) {
        cairo_surface_mark_dirty(e.surface.get());
        e.revision = data->revision();
    }
    cairo_filter_t filter = (bmp.smoothing() || forceSmoothing_) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
    paintSurface(cr, e.surface.get(), m, ct, filter, data.get(), data->revision());
}

void Renderer::drawPicture(cairo_t* cr, const Picture& pic, const Matrix& m, const ColorTransform& ct) {
    const Rectangle& box = pic.box();
    if (!DrawGuard::finite(box)) {
        DrawGuard::skipped(Kind::Picture);
        return;
    }
    if (box.isEmpty() || culled(cr, box, m)) return;
    PictureEntry& e = pictureEntries_[&pic];
    const std::string file = pic.file().string();
    if (e.intrinsic.isEmpty() || !e.owner.is(pic) || e.file != pic.file().native()) {
        std::optional<Rectangle> intrinsic = pictures_.intrinsicBox(file);
        if (!intrinsic || intrinsic->isEmpty()) return;
        e = PictureEntry{};
        e.owner.set(pic);
        e.file = pic.file().native();
        e.intrinsic = *intrinsic;
    }
    const double scale = pictureScale(pic, e.intrinsic, m);
    const std::uint64_t changed = pic.scaleStillSince();
    // A BitmapData.draw is made once: always from the exact raster.
    const bool still = inBitmapDraw_ || atRest(pic);
    PictureCache::Held raster = e.raster.lock();
    const ExactScales exact = exactScales(m, box.width / e.intrinsic.width, box.height / e.intrinsic.height);
    if (still) {
        e.headingX = e.headingY = 0;
        const double ax = PictureCache::exactScale(exact.x), ay = exact.y != 0 ? PictureCache::exactScale(exact.y) : ax;
        if (!raster || raster->asked != ax || raster->askedY != ay) raster = pictures_.holdExact(file, exact.x, exact.y);
    } else {
        // Moving, it is drawn from a step. When it needs another raster, or stands where its
        // tween ends, and the raster for where it stands was made ahead (a sticker put down on
        // the zoomed feet, the feet's zoom at its end), that is drawn as it is. A step still in
        // use is kept otherwise, so a raster coming in mid-move changes nothing until it rests.
        const double ax = PictureCache::exactScale(exact.x), ay = exact.y != 0 ? PictureCache::exactScale(exact.y) : ax;
        // The raster held is the exact one made at (x, y).
        auto exactAt = [&](double x, double y) {
            return raster && raster->exact && raster->asked == x && raster->askedY == y;
        };
        const bool fits = raster && raster->askedY == raster->asked && raster->asked == PictureCache::quantize(scale);
        const bool atEnd = ax == e.headingX && (exact.y != 0 ? ay == e.headingY : e.headingY == 0);
        // Heading up to a known end, the scales of the step the end lies in, up to the end, are
        // drawn from the end's own raster: the step above the end is never made.
        const Point heading = pic.scaleHeadingFactor();
        const double restY = e.headingY != 0 ? e.headingY : e.headingX;
        const bool lastStep = (heading.x != 1 || heading.y != 1) && e.headingX != 0 && exact.x <= e.headingX &&
                              (exact.y == 0 || exact.y <= restY) &&
                              PictureCache::level(scale) == PictureCache::level(std::max(e.headingX, restY));
        if (lastStep) {
            if (!exactAt(e.headingX, restY)) raster = pictures_.holdExact(file, e.headingX, e.headingY);
        } else if (!exactAt(ax, ay) && (!fits || atEnd)) {
            if (PictureCache::Held made = pictures_.heldExact(file, exact.x, exact.y))
                raster = std::move(made);
            else if (!fits)
                raster = pictures_.hold(file, scale);
        }
        // Where a tween takes the scale is known from its start: each step it passes and the
        // exact raster it rests at are asked for then, nearest first.
        if (heading.x != 1 || heading.y != 1) {
            const double along = std::max(heading.x, heading.y);
            const double endX = PictureCache::exactScale(exact.x * (exact.y != 0 ? heading.x : along));
            const double endY = exact.y != 0 ? PictureCache::exactScale(exact.y * heading.y) : 0;
            if (endX != e.headingX || endY != e.headingY) {
                e.headingX = endX;
                e.headingY = endY;
                const int from = PictureCache::level(scale), to = PictureCache::level(scale * along);
                // Heading up, the end's raster stands in for the step it lies in (see above).
                const int last = to > from ? to - 1 : to;
                for (int l = from; l != last;) {
                    l += to > from ? 1 : -1;
                    pictures_.prefetch(file, PictureCache::stepScale(l), false, true);
                }
                pictures_.prefetch(file, endX, true, true, endY);
            }
        } else if (e.scale > 0 && scale != e.scale && e.headingX == 0) {
            // Otherwise (no end known) the step the tween is heading for is made ahead.
            const double ahead = scale > e.scale ? PictureCache::kStep : 1 / PictureCache::kStep;
            pictures_.prefetch(file, PictureCache::quantize(scale) * ahead, false, true);
        }
        if (exactAt(ax, ay)) {
            // Drawn as it will be at rest: nothing to draw again once it settles.
            awaiting_.erase(&pic);
        } else {
            const Rectangle device = m.applyBox(box);
            Awaiting& a = awaiting_[&pic];
            a = Awaiting{changed + kSettleTicks, changed + kSettleTicks + kUpgradeTicks, file, exact.x, exact.y, false,
                         {static_cast<int>(std::floor(device.x)) - 1, static_cast<int>(std::floor(device.y)) - 1,
                          static_cast<int>(std::ceil(device.right())) + 1,
                          static_cast<int>(std::ceil(device.bottom())) + 1}};
        }
    }
    e.scale = scale;
    if (!raster) {
        ++missingPictures_;
        return;
    }
    pictures_.markDrawn(*raster);
    e.raster = raster;
    SharedSurface keep = raster->surface;
    bool whole = false;
    const Matrix toDevice = snapped(pictureToDevice(pic, e.intrinsic, *raster, m), whole);
    if (!DrawGuard::drawable(toDevice)) {
        DrawGuard::skipped(Kind::Picture);
        return;
    }
    paintSurface(cr, keep.get(), toDevice, ct, whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR, &pic,
                 reinterpret_cast<std::uintptr_t>(keep.get()), keep, raster->opaque, &pic);
}

std::optional<FramePlan::Box> Renderer::coverOf(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct) {
    const FramePlan::Box none{};
    // Only an upright leaf drawn at full opacity hides what is under it.
    if (m.b != 0 || m.c != 0 || ct.alphaMultiplier < 1 || ct.alphaOffset < 0) return none;
    // A surface drawn pixel for pixel hides its whole box.
    auto exact = [](const Matrix& toDevice, cairo_surface_t* s) {
        const int x = static_cast<int>(std::lround(toDevice.tx)), y = static_cast<int>(std::lround(toDevice.ty));
        return FramePlan::Box{x, y, x + cairo_image_surface_get_width(s), y + cairo_image_surface_get_height(s)};
    };
    // Whole pixels inside the box, less one for sampled edges.
    auto inner = [&](const Rectangle& local) {
        Rectangle r = m.applyBox(local);
        return FramePlan::Box{static_cast<int>(std::ceil(r.x)) + 1, static_cast<int>(std::ceil(r.y)) + 1,
                              static_cast<int>(std::floor(r.right())) - 1,
                              static_cast<int>(std::floor(r.bottom())) - 1};
    };
    if (auto* pic = dynamic_cast<const Picture*>(&obj)) {
        const std::string file = pic->file().string();
        std::optional<Rectangle> intrinsic = pictures_.intrinsicBox(file);
        if (!intrinsic || intrinsic->isEmpty()) return none;
        const double scale = pictureScale(*pic, *intrinsic, m);
        const ExactScales es =
            exactScales(m, pic->box().width / intrinsic->width, pic->box().height / intrinsic->height);
        const PictureCache::Raster* raster = pictures_.cachedExact(file, es.x, es.y);
        if (!raster) raster = pictures_.cached(file, scale);
        if (!raster) return std::nullopt;
        if (!raster->opaque) return none;
        bool whole = false;
        const Matrix toDevice = snapped(pictureToDevice(*pic, *intrinsic, *raster, m), whole);
        return pixelExact(toDevice) ? exact(toDevice, raster->surface.get()) : inner(pic->box());
    }
    if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        const auto& data = bmp->bitmapData();
        if (!data || data->transparent()) return none;
        if (pixelExact(m))
            return FramePlan::Box{static_cast<int>(std::lround(m.tx)), static_cast<int>(std::lround(m.ty)),
                                  static_cast<int>(std::lround(m.tx)) + data->width(),
                                  static_cast<int>(std::lround(m.ty)) + data->height()};
        return inner(data->rect());
    }
    const Graphics* g = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) g = &sprite->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) g = &shape->graphics();
    if (!g || g->empty()) return none;
    // One solid rectangle: the pixels wholly inside its edges.
    if (const gfx::Rect* rect = solidRect(*g)) {
        if (std::get<gfx::BeginFill>(g->commands()[0]).alpha < 1) return none;
        const Rectangle r = m.applyBox({rect->x, rect->y, rect->width, rect->height});
        if (!DrawGuard::finite(r) || !DrawGuard::drawable(r)) return none;
        return FramePlan::Box{static_cast<int>(std::ceil(r.x - 1e-9)), static_cast<int>(std::ceil(r.y - 1e-9)),
                              static_cast<int>(std::floor(r.right() + 1e-9)),
                              static_cast<int>(std::floor(r.bottom() + 1e-9))};
    }
    // A drawing kept as an opaque bitmap (one drawn live is never known to be opaque).
    const Rectangle box = m.applyBox(g->bounds());
    if (!keptAsBitmap(box.width * box.height, ct)) return none;
    auto it = vectors_.find(g);
    if (it == vectors_.end() || !it->second.surface || !it->second.owner.is(obj) ||
        it->second.revision != g->revision() || it->second.a != m.a || it->second.d != m.d)
        return std::nullopt;
    const VectorEntry& e = it->second;
    if (cairo_image_surface_get_format(e.surface.get()) != CAIRO_FORMAT_RGB24) return none;
    // Kept without alpha and put down at whole pixels: all of it hides what is under it.
    return exact(Matrix::translation(e.x0 + std::lround(m.tx - e.tx), e.y0 + std::lround(m.ty - e.ty)),
                 e.surface.get());
}

Matrix Renderer::snapped(const Matrix& toDevice, bool& whole) {
    // A raster made at the scale it shows at is copied at whole pixels, nothing resampled.
    constexpr double kSame = 1e-4;
    whole = toDevice.b == 0 && toDevice.c == 0 && std::fabs(toDevice.a - 1) < kSame &&
            std::fabs(toDevice.d - 1) < kSame && std::fabs(toDevice.tx) < 1e8 && std::fabs(toDevice.ty) < 1e8;
    return whole ? Matrix::translation(std::round(toDevice.tx), std::round(toDevice.ty)) : toDevice;
}

Matrix Renderer::pictureToDevice(const Picture& pic, const Rectangle& intrinsic, const PictureCache::Raster& raster,
                                 const Matrix& m) {
    const Rectangle& box = pic.box();
    const double fx = box.width / intrinsic.width, fy = box.height / intrinsic.height;
    return Matrix::scaling(fx / raster.scale, fy / raster.scaleY)
        .then(Matrix::translation(box.x - intrinsic.x * fx, box.y - intrinsic.y * fy))
        .then(m);
}

double Renderer::pictureScale(const Picture& pic, const Rectangle& intrinsic, const Matrix& m) {
    const Rectangle& box = pic.box();
    const double fx = box.width / intrinsic.width, fy = box.height / intrinsic.height;
    return std::max(std::hypot(m.a, m.b) * fx, std::hypot(m.c, m.d) * fy);
}

void Renderer::drawText(cairo_t* cr, const TextField& field, const Matrix& m, const ColorTransform& ct) {
    const double w = field.boxWidth(), h = field.boxHeight();
    if (!DrawGuard::finite(w) || !DrawGuard::finite(h)) {
        DrawGuard::skipped(Kind::Text);
        return;
    }
    if (culled(cr, {0, -h, w, 3 * h}, m)) return;
    setMatrix(cr, m);
    if (field.background()) {
        Rgba c = tint(field.backgroundColor(), 1, ct);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    }
    if (field.border()) {
        Rgba c = tint(0x000000, 1, ct);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
        cairo_stroke(cr);
    }
    if (field.text().empty()) return;

    TextEntry& e = textEntry(field);
    cairo_save(cr);
    // A field shows only what lies across its box; above and below it keeps some room,
    // since marks of Thai, Devanagari or Arabic can reach past the line's box.
    cairo_rectangle(cr, 0, -h, w, 3 * h);
    cairo_clip(cr);
    cairo_translate(cr, TextField::kGutter, TextField::kGutter);
    e.shaped->draw(cr, ct);
    cairo_restore(cr);
}

Renderer::TextEntry& Renderer::textEntry(const TextField& field) {
    TextEntry& e = texts_[&field];
    if (!e.shaped || !e.owner.is(field)) {
        e.shaped = std::make_unique<ShapedText>();
        e.owner.set(field);
        e.revision = e.generation = 0;
        e.ahead = false;
    }
    if (e.revision != field.layoutRevision() || e.generation != TextMeasurer::generation()) {
        const double inner = std::max(0.0, field.boxWidth() - 2 * TextField::kGutter);
        const std::vector<TextRun>* runs = &field.runs();
        std::vector<TextRun> fallback;
        if (runs->empty()) {
            fallback.push_back({0, 0, field.defaultTextFormat().resolved()});
            runs = &fallback;
        }
        TextLayoutRequest request{field.text(), runs, field.multiline(), field.wordWrap(), inner};
        PangoTextMeasurer::configure(*e.shaped, request, inner);
        e.revision = field.layoutRevision();
        e.generation = TextMeasurer::generation();
        ++textLayouts_;
    }
    return e;
}

// --- vector drawing -------------------------------------------------------------------

void Renderer::flushPath(cairo_t* cr, const Matrix& m, const ColorTransform& ct, const GraphicsCommand* fill) {
    if (ops_.empty()) return;
    auto replay = [&](const PathOp& op) {
        switch (op.kind) {
            case PathOp::Move:
                cairo_move_to(cr, op.p[0], op.p[1]);
                break;
            case PathOp::Line:
                cairo_line_to(cr, op.p[0], op.p[1]);
                break;
            case PathOp::Cubic:
                cairo_curve_to(cr, op.p[0], op.p[1], op.p[2], op.p[3], op.p[4], op.p[5]);
                break;
            case PathOp::Close:
                cairo_close_path(cr);
                break;
        }
    };
    // A path with a non-finite point, or reaching past Cairo's coordinate range, is skipped.
    auto pathDrawable = [&]() {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool first = true;
        for (const PathOp& op : ops_) {
            const int n = op.kind == PathOp::Cubic ? 6 : op.kind == PathOp::Close ? 0 : 2;
            for (int i = 0; i < n; i += 2) {
                const double x = op.p[i], y = op.p[i + 1];
                if (!DrawGuard::finite(x) || !DrawGuard::finite(y)) return false;
                if (first || x < x0) x0 = x;
                if (first || x > x1) x1 = x;
                if (first || y < y0) y0 = y;
                if (first || y > y1) y1 = y;
                first = false;
            }
        }
        for (Point q : {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x0, y1}), m.apply({x1, y1})})
            if (!DrawGuard::drawable(Rectangle{q.x, q.y, 0, 0})) return false;
        return true;
    };
    if (!pathDrawable()) {
        DrawGuard::skipped(fill ? Kind::Fill : Kind::Stroke);
        ops_.clear();
        return;
    }
    setMatrix(cr, m);

    if (fill) {
        bool painted = false;
        cairo_new_path(cr);
        for (const PathOp& op : ops_) replay(op);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (auto* solid = std::get_if<gfx::BeginFill>(fill)) {
            Rgba c = tint(solid->color, solid->alpha, ct);
            if (!DrawGuard::finite(solid->alpha)) {
                DrawGuard::skipped(Kind::Fill);
            } else if (c.a > 0) {
                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                cairo_fill_preserve(cr);
            }
            painted = true;
        } else if (auto* grad = std::get_if<gfx::BeginGradientFill>(fill)) {
            cairo_matrix_t pm = toCairo(grad->matrix);
            if (!gradientDrawable(*grad, m)) {
                DrawGuard::skipped(Kind::Gradient);
            } else if (!grad->colors.empty() && cairo_matrix_invert(&pm) == CAIRO_STATUS_SUCCESS) {
                cairo_set_source(cr, gradientPattern(*grad, pm, ct));
                cairo_fill_preserve(cr);
                painted = true;
            } else if (!grad->colors.empty()) {
                // A collapsed gradient box: the last colour covers the fill, as Flash shows it.
                Rgba c = tint(grad->colors.back(), grad->alphas.empty() ? 1 : grad->alphas.back(), ct);
                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                cairo_fill_preserve(cr);
                painted = true;
            }
        }
        (void)painted;
        cairo_new_path(cr);
    }

    // Strokes: the segments drawn under each line style, in order.
    int active = -1;
    bool open = false;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    auto strokeNow = [&]() {
        if (!open || active < 0) return;
        const StrokeStyle& s = strokes_[active];
        Rgba c = tint(s.color, s.alpha, ct);
        if (!DrawGuard::finite(s.alpha)) {
            DrawGuard::skipped(Kind::Stroke);
        } else if (c.a > 0) {
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (s.thickness <= 0) {
                // Hairline: one device pixel whatever the scale.
                cairo_identity_matrix(cr);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                setMatrix(cr, m);
            } else {
                cairo_set_line_width(cr, std::min(255.0, s.thickness));
                cairo_stroke(cr);
            }
        }
        cairo_new_path(cr);
        open = false;
    };
    for (const PathOp& op : ops_) {
        if (op.kind == PathOp::Move) {
            cx = sx = op.p[0];
            cy = sy = op.p[1];
            continue;
        }
        if (op.stroke < 0) {
            strokeNow();
        } else {
            if (!open || op.stroke != active) {
                strokeNow();
                active = op.stroke;
                cairo_new_path(cr);
                cairo_move_to(cr, cx, cy);
                open = true;
            }
            if (op.kind == PathOp::Close)
                cairo_line_to(cr, sx, sy);
            else
                replay(op);
        }
        if (op.kind == PathOp::Close) {
            cx = sx;
            cy = sy;
        } else if (op.kind == PathOp::Line) {
            cx = op.p[0];
            cy = op.p[1];
        } else {
            cx = op.p[4];
            cy = op.p[5];
        }
    }
    strokeNow();
    ops_.clear();
}

cairo_pattern_t* Renderer::gradientPattern(const gfx::BeginGradientFill& grad, const cairo_matrix_t& toGradient,
                                           const ColorTransform& ct) {
    // Built once per drawing, colour transform and fill; a drawing changed or tinted otherwise
    // builds its patterns again.
    GradientEntry& e = gradients_[liveGraphics_];
    if (!e.owner.is(*liveOwner_) || e.revision != liveGraphics_->revision() || !(e.transform == ct)) {
        e.owner.set(*liveOwner_);
        e.revision = liveGraphics_->revision();
        e.transform = ct;
        e.patterns.clear();
    }
    for (const auto& [fill, pattern] : e.patterns)
        if (fill == &grad) return pattern.get();
    PatternPtr pattern(grad.type == GradientType::Radial
                           ? cairo_pattern_create_radial(0, 0, 0, 0, 0, kGradientHalf)
                           : cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0));
    for (std::size_t i = 0; i < grad.colors.size(); ++i) {
        double alpha = i < grad.alphas.size() ? grad.alphas[i] : 1;
        double ratio = i < grad.ratios.size() ? grad.ratios[i] : 255.0 * i / (grad.colors.size() - 1);
        Rgba c = tint(grad.colors[i], alpha, ct);
        cairo_pattern_add_color_stop_rgba(pattern.get(), clamp01(ratio / 255.0), c.r, c.g, c.b, c.a);
    }
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_matrix(pattern.get(), &toGradient);
    ++gradientBuilds_;
    e.patterns.emplace_back(&grad, std::move(pattern));
    return e.patterns.back().second.get();
}

void Renderer::drawGraphics(cairo_t* cr, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                            const ColorTransform& ct) {
    if (g.empty() || invisible(ct)) return;
    if (culled(cr, g.bounds(), m)) return;
    Rectangle box = m.applyBox(g.bounds());
    double area = box.width * box.height;
    // An upright solid rectangle fills faster than a kept copy of it blends (a full-stage fade).
    const bool upright = m.b == 0 && m.c == 0;
    if (!keptAsBitmap(area, ct) || (upright && solidRect(g))) {
        drawGraphicsLive(cr, owner, g, m, ct);
        return;
    }
    ColorTransform key = ct;
    key.alphaMultiplier = 1;
    VectorEntry& e = vectors_[&g];
    bool reuse = e.surface && e.owner.is(owner) && e.revision == g.revision() && e.transform == key && e.a == m.a &&
                 e.b == m.b && e.c == m.c && e.d == m.d;
    if (!reuse) {
        // Two pixels of margin for antialiased edges.
        int x0 = static_cast<int>(std::floor(box.x)) - 2, y0 = static_cast<int>(std::floor(box.y)) - 2;
        int x1 = static_cast<int>(std::ceil(box.right())) + 2, y1 = static_cast<int>(std::ceil(box.bottom())) + 2;
        SurfacePtr surface = makeImageSurface(x1 - x0, y1 - y0);
        bool ok;
        {
            ContextPtr off(cairo_create(surface.get()));
            drawGraphicsLive(off.get(), owner, g, m.then(Matrix::translation(-x0, -y0)), key);
            ok = SurfaceCheck::healthy(surface.get(), off.get(), SurfaceCheck::Kind::Vector);
        }
        if (!ok) {
            // Not kept: drawn live into the frame instead.
            vectors_.erase(&g);
            drawGraphicsLive(cr, owner, g, m, ct);
            return;
        }
        cairo_surface_flush(surface.get());
        // A fully opaque drawing (a backdrop) is kept without alpha, so it is copied rather
        // than blended when drawn.
        const int w = x1 - x0, h = y1 - y0;
        if (surfaceOpaque(surface.get())) {
            SurfacePtr rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
            ContextPtr copy(cairo_create(rgb.get()));
            cairo_set_source_surface(copy.get(), surface.get(), 0, 0);
            cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
            cairo_paint(copy.get());
            if (SurfaceCheck::healthy(rgb.get(), copy.get(), SurfaceCheck::Kind::Vector)) surface = std::move(rgb);
            copy.reset();
        }
        e.owner.set(owner);
        e.revision = g.revision();
        e.version = ++vectorRenders_;
        e.transform = key;
        e.a = m.a, e.b = m.b, e.c = m.c, e.d = m.d, e.tx = m.tx, e.ty = m.ty;
        e.x0 = x0;
        e.y0 = y0;
        e.surface = std::move(surface);
    }
    // Moved only: the same pixels, put down at the nearest whole pixel.
    int shiftX = static_cast<int>(std::lround(m.tx - e.tx)), shiftY = static_cast<int>(std::lround(m.ty - e.ty));
    ColorTransform alpha;
    alpha.alphaMultiplier = ct.alphaMultiplier;
    paintSurface(cr, e.surface.get(), Matrix::translation(e.x0 + shiftX, e.y0 + shiftY), alpha, CAIRO_FILTER_NEAREST,
                 &g, e.version);
}

void Renderer::drawGraphicsLive(cairo_t* cr, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                                const ColorTransform& ct) {
    liveOwner_ = &owner;
    liveGraphics_ = &g;
    cairo_save(cr);
    ops_.clear();
    strokes_.clear();
    const GraphicsCommand* fill = nullptr;
    int stroke = -1;
    double px = 0, py = 0;  // the pen
    auto start = [&]() {
        if (ops_.empty()) ops_.push_back({PathOp::Move, {px, py}, -1});
    };
    auto moveTo = [&](double x, double y) {
        ops_.push_back({PathOp::Move, {x, y}, -1});
        px = x;
        py = y;
    };
    auto lineTo = [&](double x, double y) {
        start();
        ops_.push_back({PathOp::Line, {x, y}, stroke});
        px = x;
        py = y;
    };
    auto cubicTo = [&](double c1x, double c1y, double c2x, double c2y, double x, double y) {
        start();
        ops_.push_back({PathOp::Cubic, {c1x, c1y, c2x, c2y, x, y}, stroke});
        px = x;
        py = y;
    };
    auto close = [&]() { ops_.push_back({PathOp::Close, {}, stroke}); };
    // A rounded box with corner radii rx, ry, as four lines and four quarter ellipses.
    auto roundBox = [&](double x, double y, double w, double h, double rx, double ry) {
        rx = std::min(std::fabs(rx), std::fabs(w) / 2);
        ry = std::min(std::fabs(ry), std::fabs(h) / 2);
        double kx = rx * kKappa, ky = ry * kKappa;
        moveTo(x + rx, y);
        lineTo(x + w - rx, y);
        cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
        lineTo(x + w, y + h - ry);
        cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
        lineTo(x + rx, y + h);
        cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
        lineTo(x, y + ry);
        cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
        close();
    };

    for (const GraphicsCommand& cmd : g.commands()) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, gfx::BeginFill> || std::is_same_v<C, gfx::BeginGradientFill>) {
                    flushPath(cr, m, ct, fill);
                    fill = &cmd;
                } else if constexpr (std::is_same_v<C, gfx::EndFill>) {
                    flushPath(cr, m, ct, fill);
                    fill = nullptr;
                } else if constexpr (std::is_same_v<C, gfx::LineStyle>) {
                    if (std::isnan(c.thickness)) {
                        stroke = -1;
                    } else {
                        strokes_.push_back({c.thickness, c.color, c.alpha});
                        stroke = static_cast<int>(strokes_.size()) - 1;
                    }
                } else if constexpr (std::is_same_v<C, gfx::MoveTo>) {
                    moveTo(c.x, c.y);
                } else if constexpr (std::is_same_v<C, gfx::LineTo>) {
                    lineTo(c.x, c.y);
                } else if constexpr (std::is_same_v<C, gfx::CurveTo>) {
                    // Quadratic to cubic: control points two thirds of the way to the quadratic one.
                    double x0 = px, y0 = py;
                    cubicTo(x0 + 2.0 / 3 * (c.controlX - x0), y0 + 2.0 / 3 * (c.controlY - y0),
                            c.anchorX + 2.0 / 3 * (c.controlX - c.anchorX),
                            c.anchorY + 2.0 / 3 * (c.controlY - c.anchorY), c.anchorX, c.anchorY);
                } else if constexpr (std::is_same_v<C, gfx::CubicCurveTo>) {
                    cubicTo(c.control1X, c.control1Y, c.control2X, c.control2Y, c.anchorX, c.anchorY);
                } else if constexpr (std::is_same_v<C, gfx::Rect>) {
                    moveTo(c.x, c.y);
                    lineTo(c.x + c.width, c.y);
                    lineTo(c.x + c.width, c.y + c.height);
                    lineTo(c.x, c.y + c.height);
                    close();
                    px = c.x;
                    py = c.y;
                } else if constexpr (std::is_same_v<C, gfx::RoundRect>) {
                    roundBox(c.x, c.y, c.width, c.height, c.ellipseWidth / 2, c.ellipseHeight / 2);
                } else if constexpr (std::is_same_v<C, gfx::Circle>) {
                    roundBox(c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius, c.radius, c.radius);
                } else if constexpr (std::is_same_v<C, gfx::Ellipse>) {
                    roundBox(c.x, c.y, c.width, c.height, c.width / 2, c.height / 2);
                }
            },
            cmd);
    }
    flushPath(cr, m, ct, fill);
    cairo_restore(cr);
}

}  // namespace engine

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/display/Bitmap.h"
#include "engine/display/Graphics.h"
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

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
}

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

struct Rgba {
    double r, g, b, a;
};

Rgba tint(std::uint32_t rgb, double alpha, const ColorTransform& t) {
    auto ch = [](double v, double mul, double off) { return clamp01((v * mul + off) / 255.0); };
    return {ch((rgb >> 16) & 0xFF, t.redMultiplier, t.redOffset),
            ch((rgb >> 8) & 0xFF, t.greenMultiplier, t.greenOffset), ch(rgb & 0xFF, t.blueMultiplier, t.blueOffset),
            ch(clamp01(alpha) * 255, t.alphaMultiplier, t.alphaOffset)};
}

bool alphaOnly(const ColorTransform& t) {
    return t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 && t.redOffset == 0 &&
           t.greenOffset == 0 && t.blueOffset == 0 && t.alphaOffset == 0;
}

bool invisible(const ColorTransform& t) { return 255 * t.alphaMultiplier + t.alphaOffset <= 0; }

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0x100000001B3ull;
}

// Below the lower bound a live fill costs less than keeping a bitmap; above the upper bound the
// drawing is a huge backdrop mostly off-screen, drawn live within the clip.
bool keptAsBitmap(double deviceArea, const ColorTransform& ct) {
    constexpr double kMinArea = 64 * 64, kMaxArea = 2048.0 * 2048.0;
    return deviceArea >= kMinArea && deviceArea <= kMaxArea && ct.alphaOffset == 0;
}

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
    pictures_.beginFrame();
    const Matrix toDevice = Matrix::scaling(sx, sy);
    FramePlan plan;
    plan.build(stage, toDevice, w, h, filterScale_, coverTest_);
    lastFrameStatus_ = drawStage(stage, target, background, toDevice, plan, nullptr);
    ++frames_;
    collectAfterFrame(stage);
    return lastFrameStatus_ == CAIRO_STATUS_SUCCESS;
}

cairo_status_t Renderer::drawStage(const Stage& stage, cairo_surface_t* target, std::uint32_t background,
                         const Matrix& toDevice, const FramePlan& plan, const std::vector<FramePlan::Box>* areas) {
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    const Rectangle device{0, 0, double(w), double(h)};
    ContextPtr cr(cairo_create(target));
    Rgba bg = tint(background, 1, {});
    filterArea_ = &device;
    activePlan_ = skipCovered_ ? &plan : nullptr;
    auto pass = [&] {
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgb(cr.get(), bg.r, bg.g, bg.b);
        cairo_paint(cr.get());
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
    const cairo_status_t status = SurfaceCheck::status(target, cr.get());
    cr.reset();
    cairo_surface_flush(target);
    return status;
}

bool Renderer::renderIfChanged(const Stage& stage, cairo_surface_t* target, std::uint32_t background) {
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    if (drewOnce_ && &stage == lastStage_ && stage.revision() == lastRevision_ && target == lastTarget_ &&
        w == lastW_ && h == lastH_ && background == lastBackground_)
        return false;
    const bool sameTarget = drewOnce_ && target == lastTarget_ && &stage == lastStage_ && w == lastW_ &&
                            h == lastH_ && background == lastBackground_;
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
    planned_.build(stage, toDevice, w, h, filterScale_, coverTest_, sameTarget ? &drawnPlan_ : nullptr);
    // At most this many separate areas are drawn; more are merged.
    constexpr std::size_t kMaxAreas = 4;
    bool whole = !sameTarget;
    std::vector<FramePlan::Box> areas;
    if (!whole) areas = planned_.changedSince(drawnPlan_, kMaxAreas, whole);
    if (!whole && areas.empty()) {
        // Something changed that shows nowhere (off stage, under a cover): the frame stands.
        std::swap(planned_, drawnPlan_);
        return false;
    }
    pictures_.beginFrame();
    lastFrameStatus_ = drawStage(stage, target, background, toDevice, planned_, whole ? nullptr : &areas);
    // A frame that failed leaves the target's pixels unknown: the next one is drawn whole.
    if (lastFrameStatus_ != CAIRO_STATUS_SUCCESS) drewOnce_ = false;
    // Pictures on show count as drawn though only some areas were: the cache keeps them first.
    planned_.eachShown([this](const DisplayObject* leaf) {
        auto it = pictureEntries_.find(leaf);
        if (it == pictureEntries_.end()) return;
        if (auto raster = it->second.raster.lock()) pictures_.markDrawn(*raster);
    });
    lastArea_ = {0, 0, w, h};
    if (!whole) {
        lastArea_ = {};
        for (const FramePlan::Box& b : areas) lastArea_ = lastArea_.unite(b);
    }
    std::swap(planned_, drawnPlan_);
    ++frames_;
    collectAfterFrame(stage);
    return true;
}

void Renderer::drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                            const ColorTransform* colorTransform, bool smoothing) {
    if (target.width() <= 0 || target.height() <= 0 || target.pixels().empty()) return;
    // A draw that fails part-way leaves some of it drawn: it starts again from these pixels.
    const std::vector<std::uint32_t> before = target.pixels();
    double savedScale = filterScale_;
    filterScale_ = 1;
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
    target.markChanged();
}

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
    std::erase_if(texts_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(filtered_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(vectors_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(pictureEntries_, [](const auto& kv) { return kv.second.owner.unused(); });
    std::erase_if(bitmaps_, [](const auto& kv) { return kv.second.owner.expired(); });
    // Tinted copies are cheap to make again and may belong to objects that are gone.
    tints_.clear();
    pictures_.releaseDocuments();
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
    if (!obj.visible() || obj.isMask()) return;
    // Under an opaque leaf: left out whole, unless only a sprite's own drawing is covered.
    if (skipped(obj) && (!obj.filters().empty() || obj.mask() || !dynamic_cast<const DisplayObjectContainer*>(&obj)))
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
    Matrix maskM = mask.concatenatedMatrix().then(obj.concatenatedMatrix().inverted()).then(m);
    // Nothing shows outside the mask: its box (within what is being drawn) bounds both groups.
    Rectangle area = mask.boundsThrough(maskM);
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

std::uint64_t Renderer::contentKey(const DisplayObject& obj) const {
    // Everything that changes the object's drawn pixels except its own transform and alpha,
    // which the cached result is simply drawn with.
    std::uint64_t h = 0xCBF29CE484222325ull;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) h = mix(h, sprite->graphics().revision());
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) h = mix(h, shape->graphics().revision());
    if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        h = mix(h, reinterpret_cast<std::uintptr_t>(bmp->bitmapData().get()));
        h = mix(h, bmp->bitmapData() ? bmp->bitmapData()->revision() : 0);
        h = mix(h, bmp->smoothing());
    }
    if (auto* field = dynamic_cast<const TextField*>(&obj)) {
        h = mix(h, field->layoutRevision());
        h = mix(h, TextMeasurer::generation());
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
                            cairo_filter_t filter, const void* tintKey, std::uint64_t revision, SharedSurface keep) {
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
    cairo_save(cr);
    setMatrix(cr, m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr);
    cairo_pattern_set_filter(p, filter);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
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
    PictureCache::Held raster;
    if (!e.intrinsic.isEmpty() && e.owner.is(pic) && e.file == pic.file().native() &&
        PictureCache::level(pictureScale(pic, e.intrinsic, m)) == e.level) {
        raster = e.raster.lock();
        if (raster) pictures_.markDrawn(*raster);
    }
    if (!raster) {
        const std::string file = pic.file().string();
        std::optional<Rectangle> intrinsic = pictures_.intrinsicBox(file);
        if (!intrinsic || intrinsic->isEmpty()) return;
        const double scale = pictureScale(pic, *intrinsic, m);
        raster = pictures_.hold(file, scale);
        if (!raster) return;
        e.owner.set(pic);
        e.file = pic.file().native();
        e.intrinsic = *intrinsic;
        e.level = PictureCache::level(scale);
        e.raster = raster;
    }
    const Rectangle& intrinsic = e.intrinsic;
    double fx = box.width / intrinsic.width, fy = box.height / intrinsic.height;
    SharedSurface keep = raster->surface;
    Matrix toDevice = Matrix::scaling(fx / raster->scale, fy / raster->scale)
                          .then(Matrix::translation(box.x - intrinsic.x * fx, box.y - intrinsic.y * fy))
                          .then(m);
    if (!DrawGuard::drawable(toDevice)) {
        DrawGuard::skipped(Kind::Picture);
        return;
    }
    paintSurface(cr, keep.get(), toDevice, ct, CAIRO_FILTER_BILINEAR, &pic,
                 reinterpret_cast<std::uintptr_t>(keep.get()), keep);
}

std::optional<FramePlan::Box> Renderer::coverOf(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct) {
    const FramePlan::Box none{};
    // Only an upright leaf drawn at full opacity hides what is under it.
    if (m.b != 0 || m.c != 0 || ct.alphaMultiplier < 1 || ct.alphaOffset < 0) return none;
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
        const PictureCache::Raster* raster = pictures_.cached(file, pictureScale(*pic, *intrinsic, m));
        if (!raster) return std::nullopt;
        return raster->opaque ? inner(pic->box()) : none;
    }
    if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
        const auto& data = bmp->bitmapData();
        return data && !data->transparent() ? inner(data->rect()) : none;
    }
    const Graphics* g = nullptr;
    if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) g = &sprite->graphics();
    if (auto* shape = dynamic_cast<const Shape*>(&obj)) g = &shape->graphics();
    if (!g || g->empty()) return none;
    // One solid rectangle.
    const auto& cmds = g->commands();
    if (cmds.size() >= 2 && cmds.size() <= 3) {
        auto* fill = std::get_if<gfx::BeginFill>(&cmds[0]);
        auto* rect = std::get_if<gfx::Rect>(&cmds[1]);
        if (fill && rect && fill->alpha >= 1 && (cmds.size() == 2 || std::holds_alternative<gfx::EndFill>(cmds[2])))
            return inner({rect->x, rect->y, rect->width, rect->height});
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
    const int x = e.x0 + static_cast<int>(std::lround(m.tx - e.tx)),
              y = e.y0 + static_cast<int>(std::lround(m.ty - e.ty));
    return FramePlan::Box{x + 1, y + 1, x + cairo_image_surface_get_width(e.surface.get()) - 1,
                          y + cairo_image_surface_get_height(e.surface.get()) - 1};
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

    TextEntry& e = texts_[&field];
    if (!e.shaped || !e.owner.is(field)) {
        e.shaped = std::make_unique<ShapedText>();
        e.owner.set(field);
        e.revision = e.generation = 0;
    }
    if (e.revision != field.layoutRevision() || e.generation != TextMeasurer::generation()) {
        const double inner = std::max(0.0, w - 2 * TextField::kGutter);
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
    }
    cairo_save(cr);
    // A field shows only what lies across its box; above and below it keeps some room,
    // since marks of Thai, Devanagari or Arabic can reach past the line's box.
    cairo_rectangle(cr, 0, -h, w, 3 * h);
    cairo_clip(cr);
    cairo_translate(cr, TextField::kGutter, TextField::kGutter);
    e.shaped->draw(cr, ct);
    cairo_restore(cr);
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
                PatternPtr pattern(grad->type == GradientType::Radial
                                       ? cairo_pattern_create_radial(0, 0, 0, 0, 0, kGradientHalf)
                                       : cairo_pattern_create_linear(-kGradientHalf, 0, kGradientHalf, 0));
                for (std::size_t i = 0; i < grad->colors.size(); ++i) {
                    double alpha = i < grad->alphas.size() ? grad->alphas[i] : 1;
                    double ratio = i < grad->ratios.size() ? grad->ratios[i] : 255.0 * i / (grad->colors.size() - 1);
                    Rgba c = tint(grad->colors[i], alpha, ct);
                    cairo_pattern_add_color_stop_rgba(pattern.get(), clamp01(ratio / 255.0), c.r, c.g, c.b, c.a);
                }
                cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
                cairo_pattern_set_matrix(pattern.get(), &pm);
                cairo_set_source(cr, pattern.get());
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

void Renderer::drawGraphics(cairo_t* cr, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                            const ColorTransform& ct) {
    if (g.empty() || invisible(ct)) return;
    if (culled(cr, g.bounds(), m)) return;
    Rectangle box = m.applyBox(g.bounds());
    double area = box.width * box.height;
    if (!keptAsBitmap(area, ct)) {
        drawGraphicsLive(cr, g, m, ct);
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
            drawGraphicsLive(off.get(), g, m.then(Matrix::translation(-x0, -y0)), key);
            ok = SurfaceCheck::healthy(surface.get(), off.get(), SurfaceCheck::Kind::Vector);
        }
        if (!ok) {
            // Not kept: drawn live into the frame instead.
            vectors_.erase(&g);
            drawGraphicsLive(cr, g, m, ct);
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

void Renderer::drawGraphicsLive(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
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

/*
 * Times a headless host's frames as tick plus render, and estimates the least drawing work the
 * same screen needs. The host's frame wrapper feeds both: while recording it stores one duration
 * per frame and, at intervals, the boxes that frame shows. Those boxes come from a walk of the
 * display tree in paint order, then a pass from the top down that drops what opaque boxes bury.
 * Replaying the boxes with plain cairo fills gives the floor. Taking samples or floors empties the
 * recorder's store, so each batch is read out before the next recording starts.
 */
#include "bench/ScreenFrames.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "engine/display/Bitmap.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Render.h"
#include "engine/render/SurfaceOpacity.h"

namespace bench {

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 768;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

// Boxes that merely share an edge do not overlap: spans 0 to 10 and 10 to 20 give x0 = x1 = 10,
// and the default Rectangle comes back.
Rectangle intersect(const Rectangle& a, const Rectangle& b) {
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A rotated or skewed shape leaves the corners of its bounding box bare, so such a box must not
// count as a cover. Quarter turns are refused too, which at worst keeps a leaf that could have
// been dropped.
bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0; }

// A solid, fully opaque fill of rectangles only: it hides what is under its box.
bool opaqueGraphics(const Graphics& g) {
    bool filled = false;
    for (const GraphicsCommand& cmd : g.commands()) {
        if (auto* f = std::get_if<gfx::BeginFill>(&cmd)) {
            if (f->alpha < 1) return false;
            filled = true;
        } else if (!std::holds_alternative<gfx::Rect>(cmd) && !std::holds_alternative<gfx::EndFill>(cmd)) {
            return false;
        }
    }
    // Without a solid fill among the commands, rectangles alone do not make the graphics a cover.
    return filled;
}

// The answer is remembered per file for the life of the process. A picture that cannot be held is
// remembered as not opaque and is not tried again.
bool opaquePicture(const Picture& pic) {
    static std::unordered_map<std::string, bool> known;
    // A cache of its own, keeping one raster at a time: the game's cache (its budget, what it
    // lets go) is what the frames measured use, and the floor must not change it.
    static PictureCache probe(0);
    const std::string file = pic.file().string();
    auto it = known.find(file);
    if (it != known.end()) return it->second;
    if (probe.root().empty()) probe.setRoot(Render::pictures().root());
    bool opaque = false;
    if (PictureCache::Held r = probe.hold(file, 1)) opaque = surfaceOpaque(r->surface.get());
    known.emplace(file, opaque);
    return opaque;
}

struct Walker {
    std::vector<LeafBox> out;

    // Rounds a box to pixels in one of two directions. With x from 10.4 to 20.6, a see-through
    // leaf grows to 10..21, all it may touch, while an opaque one shrinks to 11..20, all it fully
    // covers. An opaque sliver from 10.2 to 10.9 has no whole pixel, so it is demoted to
    // see-through and keeps 10..11. The inward case needs no clamping because the clip starts as
    // the frame and only shrinks.
    void leaf(Rectangle box, const Rectangle& clip, bool opaque) {
        box = intersect(box, clip);
        int x0 = std::max(0, int(std::floor(box.x))), y0 = std::max(0, int(std::floor(box.y)));
        int x1 = std::min(kW, int(std::ceil(box.right()))), y1 = std::min(kH, int(std::ceil(box.bottom())));
        if (x1 <= x0 || y1 <= y0) return;
        // Only whole pixels inside an opaque box are surely covered.
        if (opaque) {
            opaque = std::ceil(box.x) < std::floor(box.right()) && std::ceil(box.y) < std::floor(box.bottom());
            if (opaque) {
                x0 = int(std::ceil(box.x)), y0 = int(std::ceil(box.y));
                x1 = int(std::floor(box.right())), y1 = int(std::floor(box.bottom()));
            }
        }
        out.push_back({x0, y0, x1, y1, opaque});
    }

    void walk(const DisplayObject& obj, const Matrix& parent, double alpha, Rectangle clip) {
        if (!obj.visible() || obj.isMask()) return;
        Matrix m = obj.localMatrix().then(parent);
        // A zero determinant flattens the object to a line or point, and a non-finite one gives no
        // usable box; the whole subtree is skipped.
        if (m.determinant() == 0 || !std::isfinite(m.determinant())) return;
        const ColorTransform& ct = obj.colorTransform();
        // The result is passed down as the parent alpha. For example, parent 0.5, own alpha 0.8,
        // multiplier 1 and offset 51 give 0.4 + 0.2 = 0.6.
        alpha = clamp01(alpha * clamp01(obj.alpha()) * ct.alphaMultiplier + ct.alphaOffset / 255);
        if (alpha <= 0) return;
        if (obj.mask()) clip = intersect(clip, obj.mask()->getBounds(nullptr));
        if (clip.isEmpty()) return;
        // A filtered object counts as one see-through leaf with its whole subtree; its children
        // are not walked.
        if (!obj.filters().empty()) {
            leaf(obj.boundsThrough(m), clip, false);
            return;
        }
        content(obj, m, alpha, clip);
    }

    // Adds the object's own graphics before its children, which keeps `out` in paint order. The
    // matrix and alpha received here already include the object's own, so they serve as parent
    // values for whatever is walked below.
    void content(const DisplayObject& obj, const Matrix& m, double alpha, const Rectangle& clip) {
        const Graphics* g = nullptr;
        if (auto* sprite = dynamic_cast<const Sprite*>(&obj)) g = &sprite->graphics();
        if (auto* shape = dynamic_cast<const Shape*>(&obj)) g = &shape->graphics();
        if (g && !g->empty()) leaf(m.applyBox(g->bounds()), clip, alpha >= 1 && axisAligned(m) && opaqueGraphics(*g));
        if (auto* bmp = dynamic_cast<const Bitmap*>(&obj)) {
            if (bmp->bitmapData())
                leaf(m.applyBox(bmp->bitmapData()->rect()), clip,
                     alpha >= 1 && axisAligned(m) && !bmp->bitmapData()->transparent());
            return;
        }
        if (auto* pic = dynamic_cast<const Picture*>(&obj)) {
            leaf(m.applyBox(pic->box()), clip, alpha >= 1 && axisAligned(m) && opaquePicture(*pic));
            return;
        }
        if (auto* field = dynamic_cast<const TextField*>(&obj)) {
            if (!field->text().empty() || field->background() || field->border())
                leaf(m.applyBox({0, 0, field->boxWidth(), field->boxHeight()}), clip, false);
            return;
        }
        if (auto* button = dynamic_cast<const SimpleButton*>(&obj)) {
            // Only the state now showing is walked; the button's other states add no leaves.
            if (auto state = button->currentStateObject()) walk(*state, m, alpha, clip);
            return;
        }
        if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&obj))
            for (const auto& child : container->children()) walk(*child, m, alpha, clip);
    }
};

bool inside(const LeafBox& a, const LeafBox& b) { return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1; }

}  // namespace

// Nearest-rank percentiles, so each figure is a measured sample. With 150 samples p99 takes index
// ceil(148.5) - 1 = 148, the second slowest, whereas with 100 or fewer it equals the maximum. No
// samples give all zeros.
Percentiles percentiles(std::vector<double> ms) {
    Percentiles p;
    p.count = ms.size();
    if (ms.empty()) return p;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(std::ceil(q * ms.size())) - 1)]; };
    p.p50 = at(0.5);
    p.p99 = at(0.99);
    p.max = ms.back();
    return p;
}

std::vector<LeafBox> visibleLeaves(const Stage& stage) {
    Walker w;
    const Rectangle all{0, 0, double(kW), double(kH)};
    for (const auto& child : stage.children()) w.walk(*child, stage.localMatrix(), 1, all);
    // Top first: a leaf wholly inside an opaque leaf drawn after it never shows.
    std::vector<LeafBox> kept, covers;
    for (auto it = w.out.rbegin(); it != w.out.rend(); ++it) {
        // Each cover is tested alone, so a leaf hidden only by two covers together stays in. A
        // dropped opaque leaf need not become a cover, as whatever lies inside it also lies inside
        // the leaf that hid it.
        if (std::any_of(covers.begin(), covers.end(), [&](const LeafBox& c) { return inside(*it, c); })) continue;
        kept.push_back(*it);
        if (it->opaque) covers.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

FrameRecorder::FrameRecorder(HeadlessHost& host) : host_(host), frame_(makeImageSurface(kW, kH)) {
    // The renderer is shared while this recorder's surface is new, so the remembered frame must
    // go, or the first renderIfChanged could find nothing to draw.
    Render::renderer().forgetFrame();
    host_.setFrameWrapper([this](const std::function<void()>& tick) {
        const double t0 = nowMs();
        tick();
        if (Render::renderer().renderIfChanged(*host_.stage(), frame_.get())) ++drawn_;
        // The clock is read before the leaves are noted, which keeps the tree walk out of this
        // frame's sample.
        const double t1 = nowMs();
        // Frames are ticked and drawn even when not recording, so the surface is up to date when a
        // recording begins.
        if (!recording_) return;
        samples_.push_back(t1 - t0);
        if (floorEvery_ > 0 && ++sinceFloor_ >= floorEvery_) {
            sinceFloor_ = 0;
            floorLeaves_.push_back(visibleLeaves(*host_.stage()));
        }
    });
}

// The wrapper captures `this`, so it has to be removed before the recorder goes, and the host must
// outlive the recorder.
FrameRecorder::~FrameRecorder() { host_.setFrameWrapper(nullptr); }

// Earlier samples are not cleared here; whatever was not taken stays in front of the new ones.
// With 10, frames 1, 11, 21 and so on are noted.
void FrameRecorder::start(int floorEvery) {
    recording_ = true;
    floorEvery_ = floorEvery;
    sinceFloor_ = floorEvery_ - 1;  // the first recorded frame measures one
}

void FrameRecorder::stop() { recording_ = false; }

std::vector<double> FrameRecorder::take() { return std::exchange(samples_, {}); }
std::vector<double> FrameRecorder::takeFloors() {
    std::vector<double> floors;
    for (const std::vector<LeafBox>& leaves : std::exchange(floorLeaves_, {})) floors.push_back(floorOf(leaves));
    return floors;
}

void FrameRecorder::makeLayers() {
    // Made on first use, so a run that measures no floor (the tour) holds only what the game does.
    if (scratch_) return;
    scratch_ = makeImageSurface(kW, kH);
    // This format stores no alpha, which lets cairo copy it where the other layer must be blended.
    layer_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH));
    // Half-transparent art to blend, and an opaque layer to copy.
    for (cairo_surface_t* s : {scratch_.get(), layer_.get()}) {
        ContextPtr cr(cairo_create(s));
        cairo_set_source_rgba(cr.get(), 0.9, 0.4, 0.6, 0.5);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
}

double FrameRecorder::floorNow() { return floorOf(visibleLeaves(*host_.stage())); }

// Replays the boxes bottom first, as a frame would paint them. The surfaces are made outside the
// timed part, and the fastest of three runs is kept so that an interrupted run does not raise the
// floor.
double FrameRecorder::floorOf(const std::vector<LeafBox>& leaves) {
    makeLayers();
    SurfacePtr target = makeImageSurface(kW, kH);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        ContextPtr cr(cairo_create(target.get()));
        const double t0 = nowMs();
        for (const LeafBox& b : leaves) {
            cairo_set_source_surface(cr.get(), b.opaque ? layer_.get() : scratch_.get(), 0, 0);
            cairo_rectangle(cr.get(), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
            cairo_fill(cr.get());
        }
        // Flushing makes cairo finish any pending drawing before the clock is read.
        cairo_surface_flush(target.get());
        best = std::min(best, nowMs() - t0);
    }
    return best;
}

double FrameRecorder::layerMs() {
    makeLayers();
    SurfacePtr target = makeImageSurface(kW, kH);
    double best = 1e9;
    for (int run = 0; run < 10; ++run) {
        ContextPtr cr(cairo_create(target.get()));
        const double t0 = nowMs();
        cairo_set_source_surface(cr.get(), scratch_.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_surface_flush(target.get());
        best = std::min(best, nowMs() - t0);
    }
    return best;
}

}  // namespace bench

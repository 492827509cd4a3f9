#include "engine/render/PictureCache.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/SurfaceCheck.h"
#include "engine/render/SurfaceOpacity.h"

namespace engine {

namespace {
constexpr double kMinScale = 1.0 / 32, kMaxScale = 16;
constexpr int kMaxSide = 8192;
constexpr int kStepsPerOctave = 4;

// librsvg (and the XML and Unicode libraries it brings) is loaded when the first SVG is read
// rather than with the program: the window's first frame comes from a premade raster.
struct SvgLibrary {
    decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&rsvg_handle_set_dpi) setDpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) getIntrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) getIntrinsicDimensions = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
};

// Null (and a log line) when the library cannot be loaded: no SVG can be read then.
const SvgLibrary* rsvg() {
    return lateTable<SvgLibrary>("librsvg-2.so.2", "[PictureCache]", [](LateLibrary& library, SvgLibrary& table) {
        library.bind(table.newFromFile, "rsvg_handle_new_from_file");
        library.bind(table.setDpi, "rsvg_handle_set_dpi");
        library.bind(table.getIntrinsicSizeInPixels, "rsvg_handle_get_intrinsic_size_in_pixels");
        library.bind(table.getIntrinsicDimensions, "rsvg_handle_get_intrinsic_dimensions");
        library.bind(table.renderDocument, "rsvg_handle_render_document");
    });
}
}  // namespace

PictureCache::PictureCache(std::size_t byteBudget) : budget_(byteBudget) {}

PictureCache::~PictureCache() {
    rasters_.clear();
    for (auto& [path, doc] : documents_)
        if (doc.handle) g_object_unref(doc.handle);
}

void PictureCache::clear() {
    rasters_.clear();
    bytes_ = 0;
}

int PictureCache::level(double scale) {
    double s = std::clamp(std::isfinite(scale) ? std::fabs(scale) : 1.0, kMinScale, kMaxScale);
    return static_cast<int>(std::ceil(std::log2(s) * kStepsPerOctave - 1e-9));
}

double PictureCache::quantize(double scale) { return std::exp2(static_cast<double>(level(scale)) / kStepsPerOctave); }

std::string PictureCache::resolve(const std::string& path) const {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_absolute() || root_.empty() || fs::exists(p)) return path;
    fs::path full = root_.empty() ? p : fs::path(root_) / p;
    if (!fs::exists(full) && full.extension() != ".svg") full += ".svg";
    return full.string();
}

PictureCache::Document* PictureCache::document(const std::string& path) {
    auto it = documents_.find(path);
    if (it != documents_.end()) return it->second.handle ? &it->second : nullptr;

    Document doc;
    std::string file = resolve(path);
    GError* error = nullptr;
    if (!rsvg()) {
        documents_.emplace(path, doc);
        return nullptr;
    }
    doc.handle = rsvg()->newFromFile(file.c_str(), &error);
    if (!doc.handle) {
        log("[PictureCache] cannot read " + file + (error ? std::string(": ") + error->message : std::string()));
        if (error) g_error_free(error);
        documents_.emplace(path, doc);
        return nullptr;
    }
    rsvg()->setDpi(doc.handle, 96);
    gdouble w = 0, h = 0;
    if (!rsvg()->getIntrinsicSizeInPixels(doc.handle, &w, &h)) {
        // Only a viewBox: its size is the picture's size.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg()->getIntrinsicDimensions(doc.handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
        if (hasViewBox) {
            w = vb.width;
            h = vb.height;
        }
    }
    doc.box = {0, 0, w, h};
    auto [pos, inserted] = documents_.emplace(path, doc);
    return &pos->second;
}

PictureCache::Premade* PictureCache::premade(const std::string& path) {
    if (premadeRoot_.empty() || root_.empty()) return nullptr;
    auto it = premade_.find(path);
    if (it == premade_.end()) {
        Premade p;
        const std::string file = resolve(path);
        // Only pictures of the pictures folder have premade rasters.
        if (file.size() > root_.size() + 1 && file.compare(0, root_.size(), root_) == 0 && file[root_.size()] == '/') {
            const std::string relative = file.substr(root_.size() + 1);
            p.raster = PremadeRaster::read(std::filesystem::path(premadeRoot_) / (relative + ".raster"), file);
            if (p.raster) p.box = p.raster->box;
        }
        it = premade_.emplace(path, std::move(p)).first;
    }
    return it->second.box ? &it->second : nullptr;
}

std::optional<Rectangle> PictureCache::intrinsicBox(const std::string& path) {
    // A premade raster knows the box: the SVG need not be read until it is drawn afresh.
    if (!documents_.count(path))
        if (Premade* p = premade(path)) return p->box;
    Document* doc = document(path);
    if (!doc) return std::nullopt;
    return doc->box;
}

const PictureCache::Raster* PictureCache::raster(const std::string& path, double scale) {
    Held r = hold(path, scale);
    return r.get();
}

PictureCache::Held PictureCache::hold(const std::string& path, double scale) {
    int lv = level(scale);
    auto key = std::make_pair(path, lv);
    auto it = rasters_.find(key);
    if (it != rasters_.end()) {
        markDrawn(*it->second.raster);
        return it->second.raster;
    }
    if (Premade* p = premade(path); p && p->raster && level(p->raster->scale) == lv) {
        Entry entry;
        cairo_surface_t* s = p->raster->surface.get();
        entry.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
        entry.raster = std::make_shared<Raster>(
            Raster{std::move(p->raster->surface), p->raster->scale, *p->box, p->raster->opaque});
        p->raster.reset();
        return keep(key, std::move(entry));
    }
    Document* doc = document(path);
    if (!doc || doc->box.isEmpty()) return nullptr;

    double q = std::exp2(static_cast<double>(lv) / kStepsPerOctave);
    // Very large requests are drawn smaller and stretched, rather than not at all.
    double side = std::max(doc->box.width, doc->box.height) * q;
    if (side > kMaxSide) q *= kMaxSide / side;
    int w = std::max(1, static_cast<int>(std::ceil(doc->box.width * q - 1e-6)));
    int h = std::max(1, static_cast<int>(std::ceil(doc->box.height * q - 1e-6)));
    SurfacePtr surface = makeImageSurface(w, h);
    ContextPtr cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, doc->box.width * q, doc->box.height * q};
    GError* error = nullptr;
    if (!rsvg()->renderDocument(doc->handle, cr.get(), &viewport, &error)) {
        log("[PictureCache] cannot draw " + path + (error ? std::string(": ") + error->message : std::string()));
        if (error) g_error_free(error);
    }
    const bool ok = SurfaceCheck::healthy(surface.get(), cr.get(), SurfaceCheck::Kind::Picture);
    cr.reset();
    cairo_surface_flush(surface.get());
    ++renders_;
    // A raster that failed is not kept; the next request draws it again.
    if (!ok) return nullptr;

    Entry entry;
    entry.bytes = static_cast<std::size_t>(w) * h * 4;
    const bool opaque = surfaceOpaque(surface.get());
    entry.raster = std::make_shared<Raster>(Raster{shareSurface(surface.release()), q, doc->box, opaque});
    return keep(key, std::move(entry));
}

PictureCache::Held PictureCache::keep(const std::pair<std::string, int>& key, Entry entry) {
    markDrawn(*entry.raster);
    evictOver(budget_ > entry.bytes ? budget_ - entry.bytes : 0);
    bytes_ += entry.bytes;
    auto [pos, inserted] = rasters_.emplace(key, std::move(entry));
    return pos->second.raster;
}

const PictureCache::Raster* PictureCache::cached(const std::string& path, double scale) const {
    auto it = rasters_.find(std::make_pair(path, level(scale)));
    return it == rasters_.end() ? nullptr : it->second.raster.get();
}

void PictureCache::evictOver(std::size_t budget) {
    while (bytes_ > budget) {
        auto oldest = rasters_.end();
        for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
            // What the latest frame drew stays.
            if (frame_ != 0 && it->second.raster->frame == frame_) continue;
            if (oldest == rasters_.end() || it->second.raster->lastUse < oldest->second.raster->lastUse) oldest = it;
        }
        if (oldest == rasters_.end()) return;
        bytes_ -= oldest->second.bytes;
        rasters_.erase(oldest);
    }
}

int PictureCache::alphaAt(const std::string& path, double x, double y) {
    const Raster* r = nullptr;
    // Any raster of the picture will do; the sharpest is the best answer.
    for (auto it = rasters_.lower_bound({path, level(kMinScale)}); it != rasters_.end() && it->first.first == path;
         ++it)
        r = it->second.raster.get();
    if (!r) r = raster(path, 1);
    if (!r) return 0;
    if (!r->box.contains(x, y)) return 0;
    cairo_surface_t* s = r->surface.get();
    int px = static_cast<int>((x - r->box.x) * r->scale), py = static_cast<int>((y - r->box.y) * r->scale);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (px < 0 || py < 0 || px >= w || py >= h) return 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(data + py * stride)[px] >> 24;
}

}  // namespace engine

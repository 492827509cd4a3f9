#include "engine/render/PictureCache.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/SurfaceCheck.h"
#include "engine/render/SurfaceOpacity.h"

namespace engine {

namespace {
constexpr double kMinScale = 1.0 / 32, kMaxScale = 16;
constexpr int kMaxSide = 8192;
constexpr int kStepsPerOctave = 4;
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
    if (it != documents_.end() && (it->second.handle || it->second.unreadable))
        return it->second.handle ? &it->second : nullptr;

    Document doc;
    std::string file = resolve(path);
    GError* error = nullptr;
    doc.handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!doc.handle) {
        log("[PictureCache] cannot read " + file + (error ? std::string(": ") + error->message : std::string()));
        if (error) g_error_free(error);
        doc.unreadable = true;
        documents_.insert_or_assign(path, doc);
        return nullptr;
    }
    rsvg_handle_set_dpi(doc.handle, 96);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(doc.handle, &w, &h)) {
        // Only a viewBox: its size is the picture's size.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(doc.handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
        if (hasViewBox) {
            w = vb.width;
            h = vb.height;
        }
    }
    doc.box = {0, 0, w, h};
    auto [pos, inserted] = documents_.insert_or_assign(path, doc);
    return &pos->second;
}

void PictureCache::releaseDocuments() {
    for (auto& [path, doc] : documents_) {
        if (!doc.handle) continue;
        auto r = rasters_.lower_bound({path, std::numeric_limits<int>::min()});
        if (r != rasters_.end() && r->first.first == path) continue;
        g_object_unref(doc.handle);
        doc.handle = nullptr;
    }
}

std::size_t PictureCache::documentCount() const {
    return static_cast<std::size_t>(std::count_if(documents_.begin(), documents_.end(),
                                                  [](const auto& kv) { return kv.second.handle != nullptr; }));
}

std::optional<Rectangle> PictureCache::intrinsicBox(const std::string& path) {
    // A document let go still knows its box.
    if (auto it = documents_.find(path); it != documents_.end() && !it->second.handle && !it->second.unreadable)
        return it->second.box;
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
    if (!rsvg_handle_render_document(doc->handle, cr.get(), &viewport, &error)) {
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

#include "engine/render/PictureCache.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <list>
#include <mutex>
#include <thread>
#include <vector>
#include <limits>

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
constexpr double kExactSteps = 65536;
// Parsed documents the worker keeps for pictures it is likely to be asked for again.
constexpr std::size_t kWorkerDocuments = 16;
// Threads making rasters ahead: a scale tween asks for a few large ones at once (each step it
// passes and its end), and they should be ready together. Phones have four to eight cores.
constexpr int kWorkerThreads = 4;
// At most this many of them make rasters asked for in case, so an urgent one finds a thread
// free rather than waiting behind a long render that may never be drawn.
constexpr int kInCaseThreads = 3;

double clampScale(double scale) { return std::clamp(std::isfinite(scale) ? std::fabs(scale) : 1.0, kMinScale, kMaxScale); }

// A document opened, with its intrinsic box (0, 0, width, height).
struct Opened {
    RsvgHandle* handle = nullptr;
    Rectangle box;
    std::string error;
};

Opened open(const std::string& file) {
    Opened o;
    const SvgLibrary* svg = rsvg();
    if (!svg) {
        o.error = "the SVG library is missing";
        return o;
    }
    GError* error = nullptr;
    o.handle = svg->newFromFile(file.c_str(), &error);
    if (!o.handle) {
        o.error = error ? error->message : "";
        if (error) g_error_free(error);
        return o;
    }
    svg->setDpi(o.handle, 96);
    gdouble w = 0, h = 0;
    if (!svg->getIntrinsicSizeInPixels(o.handle, &w, &h)) {
        // Only a viewBox: its size is the picture's size.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        svg->getIntrinsicDimensions(o.handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
        if (hasViewBox) {
            w = vb.width;
            h = vb.height;
        }
    }
    o.box = {0, 0, w, h};
    return o;
}

// The scale a raster of `box` is made at (very large ones are drawn smaller and stretched,
// rather than not at all) and its size in pixels.
struct Size {
    double q, qy;
    int w, h;
};
Size sizeFor(const Rectangle& box, double q, double qy) {
    const double side = std::max(box.width * q, box.height * qy);
    if (side > kMaxSide) {
        q *= kMaxSide / side;
        qy *= kMaxSide / side;
    }
    return {q, qy, std::max(1, static_cast<int>(std::ceil(box.width * q - 1e-6))),
            std::max(1, static_cast<int>(std::ceil(box.height * qy - 1e-6)))};
}

// One raster drawn; any thread may make one from a handle only it uses.
struct Made {
    SurfacePtr surface;
    Size size{1, 1, 1, 1};
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    std::string error;
    bool opaque = false;
};

Made rasterise(RsvgHandle* handle, const Rectangle& box, double q, double qy) {
    Made m;
    m.size = sizeFor(box, q, qy);
    m.surface = makeImageSurface(m.size.w, m.size.h);
    ContextPtr cr(cairo_create(m.surface.get()));
    RsvgRectangle viewport{0, 0, box.width * m.size.q, box.height * m.size.q};
    if (m.size.qy != m.size.q) {
        // Stretched: the document keeps its own aspect in a viewport, so the context is scaled.
        cairo_scale(cr.get(), m.size.q, m.size.qy);
        viewport = {0, 0, box.width, box.height};
    }
    GError* error = nullptr;
    if (!rsvg()->renderDocument(handle, cr.get(), &viewport, &error)) {
        m.error = error ? error->message : "failed";
        if (error) g_error_free(error);
    }
    m.status = SurfaceCheck::status(m.surface.get(), cr.get());
    cr.reset();
    cairo_surface_flush(m.surface.get());
    m.opaque = m.status == CAIRO_STATUS_SUCCESS && surfaceOpaque(m.surface.get());
    return m;
}

std::shared_ptr<PictureCache::Raster> makeRaster(SharedSurface surface, double scale, double scaleY, bool exact,
                                                 double asked, double askedY, const Rectangle& box, bool opaque) {
    auto r = std::make_shared<PictureCache::Raster>();
    r->surface = std::move(surface);
    r->scale = scale;
    r->scaleY = scaleY;
    r->exact = exact;
    r->asked = asked;
    r->askedY = askedY;
    r->box = box;
    r->opaque = opaque;
    return r;
}

}  // namespace

// A raster asked of the worker. The fields below `started` belong to the worker's lock.
struct PictureCache::Job {
    Key key;
    std::string path, file;
    double q = 1, qy = 1;  // the scales asked for (before the size limit)
    bool urgent = false;
    std::size_t bytes = 0;  // what it is expected to take
    bool started = false, done = false;
    bool readable = false;
    Rectangle box;
    Made made;
};

struct PictureCache::Worker {
    std::mutex mu;
    std::condition_variable wake, finished;
    std::deque<std::shared_ptr<Job>> queue;  // urgent ones first
    // Rasters let go by the drawing thread: freeing a large one hands its pages back to the
    // system, which costs a frame more than a blend does, so a worker does it.
    std::vector<std::shared_ptr<Raster>> dropped;
    int inCaseRunning = 0;
    bool stop = false;
    std::vector<std::thread> threads;

    Worker() {
        for (int i = 0; i < kWorkerThreads; ++i) threads.emplace_back([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lk(mu);
            stop = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    void run() {
        // The thread's own parsed documents, most recent first: a handle is used by one thread.
        std::list<std::pair<std::string, Opened>> documents;
        auto document = [&](const std::string& file) -> const Opened& {
            for (auto it = documents.begin(); it != documents.end(); ++it)
                if (it->first == file) {
                    documents.splice(documents.begin(), documents, it);
                    return documents.front().second;
                }
            documents.emplace_front(file, open(file));
            if (documents.size() > kWorkerDocuments) {
                if (documents.back().second.handle) g_object_unref(documents.back().second.handle);
                documents.pop_back();
            }
            return documents.front().second;
        };
        for (;;) {
            std::shared_ptr<Job> job;
            std::vector<std::shared_ptr<Raster>> letGo;
            {
                std::unique_lock lk(mu);
                wake.wait(lk, [&] {
                    return stop || !dropped.empty() ||
                           (!queue.empty() && (queue.front()->urgent || inCaseRunning < kInCaseThreads));
                });
                if (stop) break;
                if (!dropped.empty()) {
                    letGo.swap(dropped);
                    continue;  // freed here, then back to the queue
                }
                job = queue.front();
                queue.pop_front();
                job->started = true;
                if (!job->urgent) ++inCaseRunning;
            }
            const Opened& doc = document(job->file);
            Made made;
            const bool readable = doc.handle && !doc.box.isEmpty();
            if (readable) made = rasterise(doc.handle, doc.box, job->q, job->qy);
            {
                std::lock_guard lk(mu);
                job->readable = readable;
                job->box = doc.box;
                job->made = std::move(made);
                job->done = true;
                if (!job->urgent) --inCaseRunning;
            }
            finished.notify_all();
            // Another thread may take what is asked for in case now.
            if (!job->urgent) wake.notify_one();
        }
        for (auto& [file, doc] : documents)
            if (doc.handle) g_object_unref(doc.handle);
    }
};

PictureCache::PictureCache(std::size_t byteBudget) : budget_(byteBudget) {}

PictureCache::~PictureCache() {
    worker_.reset();
    rasters_.clear();
    for (auto& [path, doc] : documents_)
        if (doc.handle) g_object_unref(doc.handle);
}

void PictureCache::clear() {
    while (!jobs_.empty()) takeJob(jobs_.begin()->first);
    rasters_.clear();
    bytes_ = 0;
    ++losses_;
}

int PictureCache::level(double scale) {
    return static_cast<int>(std::ceil(std::log2(clampScale(scale)) * kStepsPerOctave - 1e-9));
}

double PictureCache::stepScale(int level) { return std::exp2(static_cast<double>(level) / kStepsPerOctave); }

double PictureCache::quantize(double scale) { return stepScale(level(scale)); }

double PictureCache::exactScale(double scale) { return std::round(clampScale(scale) * kExactSteps) / kExactSteps; }

PictureCache::Key PictureCache::keyOf(const std::string& path, double scale, bool exact, double scaleY) {
    if (exact && scaleY != 0 && exactScale(scaleY) != exactScale(scale))
        return {path, true, std::llround(exactScale(scale) * kExactSteps), std::llround(exactScale(scaleY) * kExactSteps)};
    // At a step itself, the exact raster is the stepped one.
    if (exact && exactScale(scale) != quantize(scale))
        return {path, true, std::llround(exactScale(scale) * kExactSteps), 0};
    return {path, false, level(scale), 0};
}

std::string PictureCache::resolve(const std::string& path) const {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_absolute() || root_.empty() || fs::exists(p)) return path;
    fs::path full = root_.empty() ? p : fs::path(root_) / p;
    // The suffix is appended, not substituted: "hero.big" becomes "hero.big.svg".
    if (!fs::exists(full) && full.extension() != ".svg") full += ".svg";
    return full.string();
}

PictureCache::Document* PictureCache::document(const std::string& path, bool withHandle) {
    auto it = documents_.find(path);
    if (it != documents_.end() && (!it->second.readable || it->second.handle || !withHandle))
        return it->second.readable ? &it->second : nullptr;
    std::string file = resolve(path);
    Opened o = open(file);
    if (!o.handle) log("[PictureCache] cannot read " + file + (o.error.empty() ? std::string() : ": " + o.error));
    if (it == documents_.end()) it = documents_.emplace(path, Document{nullptr, o.box, false}).first;
    it->second.handle = o.handle;
    it->second.readable = o.handle != nullptr;
    return it->second.readable ? &it->second : nullptr;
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

void PictureCache::releaseDocuments() {
    for (auto& [path, doc] : documents_) {
        if (!doc.handle) continue;
        auto r = rasters_.lower_bound(
            Key{path, false, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()});
        if (r != rasters_.end() && std::get<0>(r->first) == path) continue;
        g_object_unref(doc.handle);
        doc.handle = nullptr;
    }
}

std::size_t PictureCache::documentCount() const {
    return static_cast<std::size_t>(std::count_if(documents_.begin(), documents_.end(),
                                                  [](const auto& kv) { return kv.second.handle != nullptr; }));
}

std::optional<Rectangle> PictureCache::intrinsicBox(const std::string& path) {
    // A premade raster knows the box: the SVG need not be read until it is drawn afresh.
    if (!documents_.count(path))
        if (Premade* p = premade(path)) return p->box;
    Document* doc = document(path, false);
    if (!doc) return std::nullopt;
    return doc->box;
}

const PictureCache::Raster* PictureCache::raster(const std::string& path, double scale) {
    Held r = hold(path, scale);
    return r.get();
}

PictureCache::Held PictureCache::hold(const std::string& path, double scale) {
    return holdKey(keyOf(path, scale, false), path, scale, false, 0);
}

PictureCache::Held PictureCache::holdExact(const std::string& path, double scale, double scaleY) {
    return holdKey(keyOf(path, scale, true, scaleY), path, scale, true, scaleY);
}

PictureCache::Held PictureCache::holdKey(const Key& key, const std::string& path, double scale, bool exact,
                                         double scaleY) {
    auto it = rasters_.find(key);
    if (it != rasters_.end()) {
        markDrawn(*it->second.raster);
        return it->second.raster;
    }
    const double q = exact ? exactScale(scale) : stepScale(level(scale));
    const double qy = std::get<3>(key) != 0 ? exactScale(scaleY) : q;
    // Made at build time: mapped, not drawn.
    if (Premade* p = premade(path);
        p && p->raster && qy == q && (exact ? p->raster->scale == q : level(p->raster->scale) == level(scale))) {
        cairo_surface_t* s = p->raster->surface.get();
        const std::size_t bytes =
            static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
        auto raster = makeRaster(std::move(p->raster->surface), p->raster->scale, p->raster->scale, exact, q, q,
                                 *p->box, p->raster->opaque);
        p->raster.reset();
        return adopt(key, std::move(raster), bytes);
    }
    Made made;
    Rectangle box;
    // On its way: wait for it, unless the worker hasn't begun it, then it is drawn here.
    std::shared_ptr<Job> job = takeJob(key);
    if (job && job->done && job->readable) {
        made = std::move(job->made);
        box = job->box;
        ++prefetched_;
    } else {
        Document* doc = document(path, true);
        if (!doc || doc->box.isEmpty()) return nullptr;
        box = doc->box;
        made = rasterise(doc->handle, box, q, qy);
    }
    ++renders_;
    if (!made.error.empty()) log("[PictureCache] cannot draw " + path + ": " + made.error);
    // A raster that failed is not kept; the next request draws it again.
    if (made.status != CAIRO_STATUS_SUCCESS) {
        SurfaceCheck::report(SurfaceCheck::Kind::Picture, made.status);
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(made.size.w) * made.size.h * 4;
    return adopt(key,
                 makeRaster(shareSurface(made.surface.release()), made.size.q, made.size.qy, exact, q, qy, box,
                            made.opaque),
                 bytes);
}

PictureCache::Held PictureCache::adopt(const Key& key, std::shared_ptr<Raster> raster, std::size_t bytes) {
    markDrawn(*raster);
    evictOver(budget_ > bytes ? budget_ - bytes : 0);
    bytes_ += bytes;
    return rasters_.emplace(key, Entry{std::move(raster), bytes}).first->second.raster;
}

std::shared_ptr<PictureCache::Job> PictureCache::takeJob(const Key& key) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return nullptr;
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    jobBytes_ -= std::min(jobBytes_, job->bytes);
    std::unique_lock lk(worker_->mu);
    if (!job->started) {
        std::erase(worker_->queue, job);
        return job;
    }
    worker_->finished.wait(lk, [&] { return job->done; });
    return job;
}

void PictureCache::prefetch(const std::string& path, double scale, bool exact, bool urgent, double scaleY) {
    ++asks_;
    const Key key = keyOf(path, scale, exact, scaleY);
    if (rasters_.count(key) || jobs_.count(key)) return;
    auto job = std::make_shared<Job>();
    job->key = key;
    job->path = path;
    job->q = exact ? exactScale(scale) : stepScale(level(scale));
    job->qy = std::get<3>(key) != 0 ? exactScale(scaleY) : job->q;
    job->urgent = urgent;
    // The file is looked for only once a job is made: one refused for room (asked again each
    // frame a covered picture is drawn around) touches no file system.
    if (auto it = documents_.find(path); it != documents_.end()) {
        if (!it->second.readable) return;
        if (const Rectangle& box = it->second.box; !box.isEmpty()) {
            const Size s = sizeFor(box, job->q, job->qy);
            job->bytes = static_cast<std::size_t>(s.w) * s.h * 4;
            if (!makeRoomForPrefetch(job->bytes, urgent)) return;
        }
        job->file = resolve(path);
    } else {
        // Not opened here yet: the worker reads it; the size is the first raster's guess.
        job->file = resolve(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(job->file, ec)) return;
    }
    if (!worker_) worker_ = std::make_unique<Worker>();
    jobs_.emplace(key, job);
    jobBytes_ += job->bytes;
    {
        std::lock_guard lk(worker_->mu);
        // Urgent ones in the order asked (the nearest need first), before all asked for in case.
        auto& queue = worker_->queue;
        queue.insert(
            urgent ? std::find_if(queue.begin(), queue.end(), [](const auto& j) { return !j->urgent; }) : queue.end(),
            job);
    }
    worker_->wake.notify_one();
}

bool PictureCache::pending(const std::string& path, double scale, bool exact, double scaleY) const {
    return jobs_.count(keyOf(path, scale, exact, scaleY)) != 0;
}

void PictureCache::collect() {
    if (jobs_.empty()) return;
    std::vector<std::shared_ptr<Job>> finished;
    {
        std::lock_guard lk(worker_->mu);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if (it->second->done) {
                finished.push_back(it->second);
                jobBytes_ -= std::min(jobBytes_, it->second->bytes);
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& job : finished) {
        if (!job->readable) continue;
        // The picture's box is known now without opening it here.
        documents_.try_emplace(job->path, Document{nullptr, job->box, true});
        Made& made = job->made;
        if (made.status != CAIRO_STATUS_SUCCESS || !made.error.empty()) continue;  // drawn here when needed
        const std::size_t bytes = static_cast<std::size_t>(made.size.w) * made.size.h * 4;
        if (!makeRoomForPrefetch(bytes, job->urgent)) {
            ++losses_;
            continue;
        }
        auto raster = makeRaster(shareSurface(made.surface.release()), made.size.q, made.size.qy,
                                 std::get<1>(job->key), job->q, job->qy, job->box, made.opaque);
        raster->lastUse = ++clock_;
        raster->frame = frame_;
        raster->soon = job->urgent;
        ++renders_;
        ++prefetched_;
        bytes_ += bytes;
        rasters_.emplace(job->key, Entry{raster, bytes});
    }
}

void PictureCache::settle() {
    if (!worker_) return;
    {
        std::unique_lock lk(worker_->mu);
        worker_->finished.wait(lk, [&] {
            return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& kv) { return kv.second->done; });
        });
    }
    collect();
}

const PictureCache::Raster* PictureCache::cached(const std::string& path, double scale) const {
    auto it = rasters_.find(keyOf(path, scale, false));
    return it == rasters_.end() ? nullptr : it->second.raster.get();
}

const PictureCache::Raster* PictureCache::cachedExact(const std::string& path, double scale, double scaleY) const {
    auto it = rasters_.find(keyOf(path, scale, true, scaleY));
    return it == rasters_.end() ? nullptr : it->second.raster.get();
}

PictureCache::Held PictureCache::heldExact(const std::string& path, double scale, double scaleY) {
    auto it = rasters_.find(keyOf(path, scale, true, scaleY));
    if (it == rasters_.end()) return nullptr;
    markDrawn(*it->second.raster);
    return it->second.raster;
}

void PictureCache::evictOver(std::size_t budget) {
    while (bytes_ > budget) {
        // What an urgent ask would let go goes first (so what was made ahead for later, an
        // overlay's panel, outlasts what was drawn long ago), then the least lately used of the
        // rest but what the latest frame drew.
        auto victim = leastNeeded(true);
        if (victim == rasters_.end()) {
            for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
                if (frame_ != 0 && it->second.raster->frame == frame_) continue;
                if (victim == rasters_.end() || it->second.raster->lastUse < victim->second.raster->lastUse) victim = it;
            }
        }
        if (victim == rasters_.end()) break;
        letGo(victim);
    }
    handOverLetGo();
}

void PictureCache::letGo(Rasters::iterator it) {
    bytes_ -= it->second.bytes;
    ++losses_;
    if (worker_) letGo_.push_back(std::move(it->second.raster));
    rasters_.erase(it);
}

void PictureCache::handOverLetGo() {
    if (letGo_.empty()) return;
    {
        std::lock_guard lk(worker_->mu);
        for (auto& r : letGo_) worker_->dropped.push_back(std::move(r));
    }
    letGo_.clear();
    worker_->wake.notify_one();
}

PictureCache::Rasters::iterator PictureCache::leastNeeded(bool urgent) {
    // What goes first: 0 drawn a while ago, the least lately drawn first; then for an urgent one
    // 1 made ahead and not drawn yet (in case, or for an urgent ask that long went by), the
    // newest first, so what was made ahead long ago and kept since (an overlay's panel, the next
    // screens) outlasts what a screen asked for in case; 2 drawn lately but not by this frame or
    // the last (during a frame, what the last one showed may not be drawn again yet), the least
    // lately drawn first. The rest stays.
    constexpr int kStays = 3;
    auto rank = [&](const Raster& r) {
        if (r.drawn && r.frame + kRecentFrames <= frame_) return 0;
        if (!urgent) return kStays;
        if (!r.drawn) return r.soon && r.frame + kRecentFrames > frame_ ? kStays : 1;
        return r.frame + 2 <= frame_ ? 2 : kStays;
    };
    auto before = [](int rank, const Raster& a, const Raster& b) {
        return rank == 1 ? a.lastUse > b.lastUse : a.lastUse < b.lastUse;
    };
    auto first = rasters_.end();
    int firstRank = kStays;
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
        const int r = rank(*it->second.raster);
        if (r < firstRank || (r == firstRank && r < kStays && before(r, *it->second.raster, *first->second.raster))) {
            first = it;
            firstRank = r;
        }
    }
    return first;
}

bool PictureCache::makeRoomForPrefetch(std::size_t bytes, bool urgent) {
    if (bytes > budget_) return false;
    bool room = true;
    while (room && bytes_ + jobBytes_ + bytes > budget_) {
        auto first = leastNeeded(urgent);
        if (first == rasters_.end())
            room = false;
        else
            letGo(first);
    }
    handOverLetGo();
    return room;
}

int PictureCache::alphaAt(const std::string& path, double x, double y) {
    const Raster* r = nullptr;
    // Any raster of the picture will do; the sharpest is the best answer.
    for (auto it = rasters_.lower_bound(Key{path, false, INT64_MIN, INT64_MIN}); it != rasters_.end() && std::get<0>(it->first) == path;
         ++it)
        if (!r || it->second.raster->scale > r->scale) r = it->second.raster.get();
    if (!r) r = raster(path, 1);
    if (!r) return 0;
    if (!r->box.contains(x, y)) return 0;
    cairo_surface_t* s = r->surface.get();
    int px = static_cast<int>((x - r->box.x) * r->scale), py = static_cast<int>((y - r->box.y) * r->scaleY);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (px < 0 || py < 0 || px >= w || py >= h) return 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(data + py * stride)[px] >> 24;
}

}  // namespace engine

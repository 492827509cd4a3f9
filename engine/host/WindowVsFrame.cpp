/*
 * Measures how far the pixels a window shows are from a fresh render of the same stage, and keeps
 * a report with pictures of the mismatches. Each step renders the stage at the window's size,
 * compares the two pixel by pixel and turns the share of differing pixels into a verdict. One
 * tolerance serves both the count and the picture, so the magenta pixels are those that were
 * counted.
 */
#include "engine/host/WindowVsFrame.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/display/Stage.h"
#include "engine/host/StageSnapshot.h"
#include "engine/render/CairoHandles.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// The largest difference of one colour channel between two pixels.
int channelDelta(std::uint32_t p, std::uint32_t q) {
    // Alpha is left out: the shifts reach red, green and blue only.
    int worst = 0;
    for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    return worst;
}
}  // namespace

FrameDifference compareFrames(const Pixels& a, const Pixels& b, int tolerance) {
    FrameDifference d;
    // Taking the larger sides keeps the total above zero when just one image is empty, so a failed
    // render counts as 100 % different.
    d.total = static_cast<std::size_t>(std::max(a.width, b.width)) * std::max(a.height, b.height);
    if (a.width != b.width || a.height != b.height || a.argb.size() != b.argb.size()) {
        d.differing = d.total;
        d.largest = 255;
        return d;
    }
    for (std::size_t i = 0; i < a.argb.size(); ++i) {
        const std::uint32_t p = a.argb[i], q = b.argb[i];
        if ((p & 0xFFFFFF) == (q & 0xFFFFFF)) continue;
        const int worst = channelDelta(p, q);
        // Raised even within the tolerance: 0x20 against 0x28 gives largest 8, yet with tolerance
        // 8 the pixel is not counted.
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.differing;
    }
    return d;
}

Pixels renderStagePixels(const Stage& stage, int width, int height) {
    Pixels px;
    SurfacePtr surface = makeImageSurface(width, height);
    stageRenderer().renderStage(stage, surface.get());
    // Cairo may still hold pending drawing; the pixels can be read directly only after a flush.
    cairo_surface_flush(surface.get());
    // The size is set after this check, so a failed render comes back as an empty 0 x 0 image.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return px;
    px.width = width;
    px.height = height;
    px.argb.resize(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride is in bytes and may exceed width * 4, hence the copy row by row.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(data + y * stride), width,
                    px.argb.begin() + static_cast<std::ptrdiff_t>(y) * width);
    return px;
}

bool writeSideBySide(const Pixels& a, const Pixels& b, int tolerance, const std::filesystem::path& file) {
    const int w = std::max(a.width, b.width), h = std::max(a.height, b.height);
    if (w <= 0 || h <= 0) return false;
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(out.get());
    unsigned char* data = cairo_image_surface_get_data(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    auto at = [](const Pixels& p, int x, int y) -> std::uint32_t {
        // Outside the smaller image the pixel reads as 0, which shows as black.
        return x < p.width && y < p.height ? p.argb[static_cast<std::size_t>(y) * p.width + x] : 0;
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = at(a, x, y), q = at(b, x, y);
            // The faded copy divides each channel by four; the mask drops bits shifted in from the
            // channel above, so 0xFFFFFF becomes 0x3F3F3F.
            const int worst = channelDelta(p, q);
            row[x] = p;
            row[w + x] = q;
            // Where they agree, a faded copy of the frame keeps the difference readable.
            row[2 * w + x] = worst > tolerance ? 0xFF00FF : (q >> 2) & 0x3F3F3F;
        }
    }
    // Tells cairo the pixels were changed behind its back, before the PNG is written from them.
    cairo_surface_mark_dirty(out.get());
    return Renderer::writePng(out.get(), file.string());
}

WindowVsFrame::WindowVsFrame(std::filesystem::path dir, bool keepEveryStep)
    : dir_(std::move(dir)), keepAll_(keepEveryStep) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    report_.open(dir_ / "report.txt", std::ios::trunc);
}

void WindowVsFrame::step(const Pixels& window, const Stage& stage, const std::string& what) {
    ++steps_;
    const Pixels frame = renderStagePixels(stage, window.width, window.height);
    const FrameDifference d = compareFrames(window, frame, kTolerance);
    // The limit itself passes: of 480,000 pixels, 2,400 are exactly 0.5 % and 2,401 fail.
    const bool over = d.percent() > kMaxPercent;
    if (over) ++failed_;
    worst_ = std::max(worst_, d.percent());
    char name[32];
    std::snprintf(name, sizeof name, "step-%04d.png", steps_);
    char line[160];
    // A long `what` cuts the line at 159 characters, losing the end first.
    std::snprintf(line, sizeof line, "%s step %d (%s): %.3f %% of pixels differ by more than %d (largest %d)%s",
                  over ? "FAIL" : "ok", steps_, what.c_str(), d.percent(), kTolerance, d.largest,
                  over || keepAll_ ? (std::string(" -> ") + name).c_str() : "");
    if (over || keepAll_) writeSideBySide(window, frame, kTolerance, dir_ / name);
    report_ << line << '\n';
    // Flushed at each step so the lines so far survive if the run dies later.
    report_.flush();
    if (over) log(std::string("[window-vs-frame] ") + line);
}

}  // namespace engine

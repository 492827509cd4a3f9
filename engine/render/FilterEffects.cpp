/*
 * Applies colour matrices, blurs, glows and drop shadows by rewriting the pixels of a Cairo image
 * surface in place. apply() picks the routine for a filter; glow and drop shadow both end in
 * applyEffect(), which copies the alpha into a separate plane, blurs that plane and composes it
 * with the pixels. spread() reckons the reach of the same blur and offset, so the caller asks it
 * first to size the surface. The alpha plane and the scratch row are static buffers shared between
 * calls, so two filters must not run at the same time.
 */
#include "engine/render/FilterEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Rounds to the nearest byte by adding a half before the cast drops the fraction: 127.4 gives 127,
// 127.5 gives 128. NaN fails both comparisons and would reach the cast, so the value has to be a
// number.
inline std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v + 0.5); }

// A view into the surface's own memory, usable only while the surface lives. The stride is in
// bytes and may exceed width * 4, so rows are reached through it and not by counting pixels.
struct Pixels {
    std::uint8_t* data;
    int width, height, stride;
};

Pixels lockPixels(cairo_surface_t* s) {
    // Pending Cairo drawing has to land in memory before the bytes are read directly;
    // cairo_surface_mark_dirty() after the writes is the counterpart. A surface that is not an
    // image gives null data, which the callers test for.
    cairo_surface_flush(s);
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
            cairo_image_surface_get_stride(s)};
}

// Filters take blurs up to 255 (as the runtime the art was made for) and shadow distances within
// a few stage widths; anything beyond is clamped so the spread stays a small int.
constexpr double kMaxBlur = 255;
constexpr double kMaxDistance = 4096;

int blurRadius(double blur, double scale) {
    // The blur is the full width of the window, so half of it is the radius: 8 at scale 1.5 gives
    // 12, radius 6 and a window of 13 samples. Below 2 there is no blur. The clamps hold the
    // radius to at most 255 * 16 / 2 = 2040.
    double b = std::clamp(blur, 0.0, kMaxBlur) * std::clamp(scale, 0.0, 16.0);
    return b < 2 ? 0 : static_cast<int>(b / 2);
}

// Scratch rows kept between calls: filters run on one thread, and this avoids a heap
// allocation per row.
std::vector<std::uint32_t>& scratch(size_t n) {
    static std::vector<std::uint32_t> buf;
    // The buffer only grows and keeps old contents, so entries must be written before they are
    // read. A larger request may move it and leave earlier pointers dangling.
    if (buf.size() < n) buf.resize(n);
    return buf;
}

// One box pass over `count` samples spaced `step` bytes apart, for `channels` interleaved
// bytes per sample. Outside the line counts as zero (transparent).
void boxLine(std::uint8_t* line, int count, int step, int channels, int r, std::uint32_t* tmp) {
    const int window = 2 * r + 1;
    const std::uint32_t half = static_cast<std::uint32_t>(window / 2);
    for (int c = 0; c < channels; ++c) {
        std::uint32_t sum = 0;
        for (int i = 0; i <= r && i < count; ++i) sum += line[i * step + c];
        for (int i = 0; i < count; ++i) {
            // Dividing by the full window even near the ends lets the edges fade. The result waits
            // in tmp because line[sub] must still hold the unblurred value when the window leaves
            // it.
            tmp[i] = (sum + half) / window;
            int add = i + r + 1, sub = i - r;
            if (add < count) sum += line[add * step + c];
            if (sub >= 0) sum -= line[sub * step + c];
        }
        for (int i = 0; i < count; ++i) line[i * step + c] = static_cast<std::uint8_t>(tmp[i]);
    }
}

// A row pass and a column pass together act as a rectangular window, apart from rounding, at far
// less cost. The scratch row is as long as the longer side, so it serves both directions; a zero
// radius leaves its axis alone.
void blurPlane(std::uint8_t* data, int width, int height, int stride, int channels, int rx, int ry, int passes) {
    std::uint32_t* tmp = scratch(static_cast<size_t>(std::max(width, height))).data();
    for (int p = 0; p < passes; ++p) {
        if (rx > 0)
            for (int y = 0; y < height; ++y) boxLine(data + y * stride, width, channels, channels, rx, tmp);
        if (ry > 0)
            for (int x = 0; x < width; ++x) boxLine(data + x * channels, height, stride, channels, ry, tmp);
    }
}

// The source's alpha as a plane of its own, shifted by (dx, dy) whole pixels.
std::vector<std::uint8_t>& alphaPlane(const Pixels& px, int dx, int dy) {
    static std::vector<std::uint8_t> plane;
    // Zeroing the reused plane matters: places uncovered by the shift are skipped below and have
    // to read as transparent. The next call overwrites the result.
    plane.assign(static_cast<size_t>(px.width) * px.height, 0);
    for (int y = 0; y < px.height; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= px.height) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(px.data + sy * px.stride);
        for (int x = 0; x < px.width; ++x) {
            // Each target pixel pulls from the source: with dx = 3, column 3 takes source column 0
            // and columns 0 to 2 stay empty.
            int sx = x - dx;
            if (sx >= 0 && sx < px.width) plane[static_cast<size_t>(y) * px.width + x] = row[sx] >> 24;
        }
    }
    return plane;
}

// Filled by position in applyGlow() and applyDropShadow(), so the order of the fields must match
// those lists. Blurs and offsets are still unscaled here.
struct Effect {
    std::uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
    double dx, dy;
};

// Glow and drop shadow are the same operation: a coloured, blurred, strengthened copy of
// the alpha, offset for a shadow, composed behind the object (outer) or inside it (inner).
void applyEffect(cairo_surface_t* surface, const Effect& e, double scale) {
    Pixels px = lockPixels(surface);
    if (!px.data || px.width <= 0 || px.height <= 0) return;
    // Bounding the offset before it is rounded keeps it well within int; at the highest scale of
    // 16 the bound is 65536 pixels.
    const double reach = kMaxDistance * std::clamp(scale, 0.0, 16.0);
    int dx = static_cast<int>(std::lround(std::clamp(e.dx * scale, -reach, reach)));
    int dy = static_cast<int>(std::lround(std::clamp(e.dy * scale, -reach, reach)));
    std::vector<std::uint8_t>& plane = alphaPlane(px, dx, dy);
    int passes = std::clamp(e.quality, 1, 15);
    blurPlane(plane.data(), px.width, px.height, px.width, 1, blurRadius(e.blurX, scale), blurRadius(e.blurY, scale),
              passes);

    const double strength = std::max(0.0, e.strength);
    const double alpha = std::clamp(e.alpha, 0.0, 1.0);
    const int cr = (e.color >> 16) & 0xFF, cg = (e.color >> 8) & 0xFF, cb = e.color & 0xFF;
    for (int y = 0; y < px.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(px.data + y * px.stride);
        const std::uint8_t* prow = plane.data() + static_cast<size_t>(y) * px.width;
        for (int x = 0; x < px.width; ++x) {
            std::uint32_t src = row[x];
            double sa = (src >> 24) / 255.0;
            double b = prow[x] / 255.0;
            // The inner effect uses the inverse of the blurred alpha, so it is strongest near the
            // edge, and sa confines it to the shape. For an outer one, a blurred 51 gives b = 0.2,
            // strength 2 makes it 0.4 and an alpha of 0.5 leaves 0.2. Strength has no upper bound;
            // the coverage saturates at 1 instead.
            double ea = e.inner ? std::min(1.0, (1.0 - b) * strength) * sa : std::min(1.0, b * strength);
            ea *= alpha;
            // Premultiplied effect colour.
            double er = cr * ea, eg = cg * ea, eb = cb * ea, ea255 = 255 * ea;
            double keep;  // how much of the object shows
            double effectWeight;
            if (e.inner) {
                // Inside the object, over it; knockout or hideObject leave only the effect.
                keep = (e.knockout || e.hideObject) ? 0.0 : 1.0 - ea;
                // No further weighting by the object's alpha, since ea already contains sa.
                effectWeight = 1.0;
            } else if (e.knockout) {
                keep = 0.0;
                // Cuts the object's shape out of the effect, in proportion where its edge is
                // partly transparent.
                effectWeight = 1.0 - sa;
            } else if (e.hideObject) {
                keep = 0.0;
                // Nothing is cut out: the effect also fills the place where the object stood.
                effectWeight = 1.0;
            } else {
                keep = 1.0;
                // Premultiplied "over" with the object on top, so the effect shows only through
                // what the object leaves open.
                effectWeight = 1.0 - sa;
            }
            double oa = ((src >> 24) & 0xFF) * keep + ea255 * effectWeight;
            double orr = ((src >> 16) & 0xFF) * keep + er * effectWeight;
            double og = ((src >> 8) & 0xFF) * keep + eg * effectWeight;
            double ob = (src & 0xFF) * keep + eb * effectWeight;
            std::uint8_t a8 = clampByte(oa);
            // The channels are rounded separately, so a colour could end above the alpha.
            // Premultiplied pixels must not have that, hence the cap at a8.
            row[x] = (std::uint32_t(a8) << 24) | (std::uint32_t(std::min<int>(clampByte(orr), a8)) << 16) |
                     (std::uint32_t(std::min<int>(clampByte(og), a8)) << 8) | std::min<int>(clampByte(ob), a8);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

void FilterEffects::applyColorMatrix(cairo_surface_t* surface, const ColorMatrixFilter& filter) {
    Pixels px = lockPixels(surface);
    if (!px.data) return;
    const auto& m = filter.matrix;
    for (int y = 0; y < px.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(px.data + y * px.stride);
        for (int x = 0; x < px.width; ++x) {
            std::uint32_t p = row[x];
            int a = p >> 24;
            double r = 0, g = 0, b = 0;
            // A fully transparent pixel has no colour to recover and would divide by zero. It
            // enters as black and can still become visible through m[19].
            if (a > 0) {
                r = ((p >> 16) & 0xFF) * 255.0 / a;
                g = ((p >> 8) & 0xFF) * 255.0 / a;
                b = (p & 0xFF) * 255.0 / a;
            }
            // Four rows of five: the weights of red, green, blue and alpha, then the offset.
            double nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
            double ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
            double nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
            double na = m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19];
            std::uint8_t a8 = clampByte(na);
            double k = a8 / 255.0;
            // Clamping before the multiplication by the new alpha keeps each colour at or below
            // a8. Under an identity matrix, red 64 at alpha 128 is 127.5 above, rounds to 128 and
            // comes back as 64.
            row[x] = (std::uint32_t(a8) << 24) | (std::uint32_t(clampByte(clampByte(nr) * k)) << 16) |
                     (std::uint32_t(clampByte(clampByte(ng) * k)) << 8) | clampByte(clampByte(nb) * k);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void FilterEffects::applyColorTransform(cairo_surface_t* surface, const ColorTransform& t) {
    if (t.isIdentity()) return;
    ColorMatrixFilter m;
    m.matrix = {t.redMultiplier,
                0,
                0,
                0,
                t.redOffset,
                0,
                t.greenMultiplier,
                0,
                0,
                t.greenOffset,
                0,
                0,
                t.blueMultiplier,
                0,
                t.blueOffset,
                0,
                0,
                0,
                t.alphaMultiplier,
                t.alphaOffset};
    // Offsets would otherwise tint fully transparent pixels around the object.
    Pixels px = lockPixels(surface);
    if (!px.data) return;
    // Without a positive alpha offset an alpha of 0 cannot rise, so empty pixels can be skipped. A
    // positive one may make them visible, and that case takes the full matrix below.
    if (t.alphaOffset <= 0) {
        // Fast path for the common case: nothing appears where nothing was drawn.
        const auto& mm = m.matrix;
        for (int y = 0; y < px.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(px.data + y * px.stride);
            for (int x = 0; x < px.width; ++x) {
                std::uint32_t p = row[x];
                int a = p >> 24;
                if (a == 0) continue;
                double r = ((p >> 16) & 0xFF) * 255.0 / a, g = ((p >> 8) & 0xFF) * 255.0 / a,
                       b = (p & 0xFF) * 255.0 / a;
                // Alpha 200 with multiplier 0.5 and offset -20 gives 80.
                std::uint8_t a8 = clampByte(a * mm[18] + mm[19]);
                double k = a8 / 255.0;
                row[x] = (std::uint32_t(a8) << 24) |
                         (std::uint32_t(clampByte(clampByte(r * mm[0] + mm[4]) * k)) << 16) |
                         (std::uint32_t(clampByte(clampByte(g * mm[6] + mm[9]) * k)) << 8) |
                         clampByte(clampByte(b * mm[12] + mm[14]) * k);
            }
        }
        cairo_surface_mark_dirty(surface);
        return;
    }
    applyColorMatrix(surface, m);
}

void FilterEffects::boxBlur(cairo_surface_t* surface, double blurX, double blurY, int passes) {
    Pixels px = lockPixels(surface);
    if (!px.data) return;
    // The channels share one window and one rounding, so premultiplied colours stay at or below
    // their alpha.
    blurPlane(px.data, px.width, px.height, px.stride, 4, blurRadius(blurX, 1), blurRadius(blurY, 1),
              std::clamp(passes, 1, 15));
    cairo_surface_mark_dirty(surface);
}

void FilterEffects::applyGlow(cairo_surface_t* surface, const GlowFilter& f, double scale) {
    applyEffect(surface, {f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout, false, 0, 0},
                scale);
}

void FilterEffects::applyDropShadow(cairo_surface_t* surface, const DropShadowFilter& f, double scale) {
    // The angle is in degrees, and rows run downwards, so 90 drops the shadow straight down.
    // Distance 10 at 45 degrees is about 7.07 on each axis, which scale 2 turns into 14 pixels.
    double rad = f.angle * M_PI / 180.0;
    applyEffect(surface,
                {f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout, f.hideObject,
                 f.distance * std::cos(rad), f.distance * std::sin(rad)},
                scale);
}

void FilterEffects::apply(cairo_surface_t* surface, const BitmapFilter& filter, double scale) {
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            // The last branch takes whatever is neither a colour matrix nor a glow, so a further
            // filter type needs its own branch here and in spread().
            if constexpr (std::is_same_v<F, ColorMatrixFilter>)
                applyColorMatrix(surface, f);
            else if constexpr (std::is_same_v<F, GlowFilter>)
                applyGlow(surface, f, scale);
            else
                applyDropShadow(surface, f, scale);
        },
        filter);
}

FilterEffects::Spread FilterEffects::spread(const BitmapFilter& filter, double scale) {
    return std::visit(
        [&](const auto& f) -> Spread {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, ColorMatrixFilter>) {
                return {};
            } else {
                if (f.inner) return {};
                int q = std::clamp(f.quality, 1, 15);
                // Each pass can carry colour one radius further. Blur 8 at scale 1 with quality 2
                // gives 4 * 2 + 1 = 9 pixels per side. The radius and the pass limits must stay
                // the same as in applyEffect(), or the result gets cut off.
                int rx = blurRadius(f.blurX, scale) * q + 1, ry = blurRadius(f.blurY, scale) * q + 1;
                Spread s{rx, ry, rx, ry};
                if constexpr (std::is_same_v<F, DropShadowFilter>) {
                    double rad = f.angle * M_PI / 180.0;
                    const double d = std::clamp(f.distance, -kMaxDistance, kMaxDistance) * std::clamp(scale, 0.0, 16.0);
                    int dx = static_cast<int>(std::lround(d * std::cos(rad)));
                    int dy = static_cast<int>(std::lround(d * std::sin(rad)));
                    // Only the side the shadow moves towards grows; with 9 pixels of blur and a
                    // shift of 10 to the right, left stays 9 and right becomes 19.
                    s.left += std::max(0, -dx);
                    s.right += std::max(0, dx);
                    s.top += std::max(0, -dy);
                    s.bottom += std::max(0, dy);
                }
                return s;
            }
        },
        filter);
}

FilterEffects::Spread FilterEffects::spread(const FilterList& filters, double scale) {
    Spread total;
    for (const BitmapFilter& f : filters) {
        // Each filter works on the result of the one before, so the reaches add up instead of
        // taking the largest.
        Spread s = spread(f, scale);
        total.left += s.left;
        total.top += s.top;
        total.right += s.right;
        total.bottom += s.bottom;
    }
    return total;
}

}  // namespace engine

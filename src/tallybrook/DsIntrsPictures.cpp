/*
 * Paints a few named pictures pixel by pixel from signed distances, with no image data. make picks
 * a painter and a size by name; the painter hands paint a function that turns distances into alpha
 * through cover and lays colours on a Pixel with over. Layers go from back to front, so the order
 * of the over calls is part of the picture.
 */
#include "src/tallybrook/DsIntrsPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/display/BitmapData.h"

namespace {

constexpr std::uint32_t kInk = 0x5B3A55;
constexpr std::uint32_t kPink = 0xF7A8C4;
constexpr std::uint32_t kDeepPink = 0xE75A9A;
constexpr std::uint32_t kCream = 0xFFF4E6;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Signed distance to a rounded rectangle centred at (cx, cy) with half sizes (hw, hh).
double roundedRect(double x, double y, double cx, double cy, double hw, double hh, double r) {
    // With half sizes of 10 and r = 2, a point 13 to the right of the centre has qx = 5 and qy =
    // -8, giving 5 + 0 - 2 = 3 outside; the centre itself gives 0 - 8 - 2 = -10.
    const double qx = std::abs(x - cx) - (hw - r);
    const double qy = std::abs(y - cy) - (hh - r);
    const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

double segment(double x, double y, double ax, double ay, double bx, double by) {
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Clamping t makes points beyond an end measure to that end, which rounds the strokes. The two
    // ends must differ, or this divides by zero.
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}

// Coverage of a shape at signed distance d (inside < 0), one pixel of soft edge.
double cover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Straight-alpha "over" of one colour layer.
struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;
    void over(std::uint32_t rgb, double alpha) {
        if (alpha <= 0) return;
        const double sr = double((rgb >> 16) & 0xFF), sg = double((rgb >> 8) & 0xFF), sb = double(rgb & 0xFF);
        const double outA = alpha + a * (1 - alpha);
        if (outA <= 0) return;
        // Dividing by outA keeps the colour free of alpha: 200 at alpha 0.5 over an opaque 100
        // gives (100 + 50) / 1 = 150.
        r = (sr * alpha + r * a * (1 - alpha)) / outA;
        g = (sg * alpha + g * a * (1 - alpha)) / outA;
        b = (sb * alpha + b * a * (1 - alpha)) / outA;
        a = outA;
    }
    std::uint32_t argb() const {
        auto c = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
        return (c(a * 255) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
    }
};

template <class Paint>
std::shared_ptr<engine::BitmapData> paint(int w, int h, Paint&& fn) {
    auto bmd = std::make_shared<engine::BitmapData>(w, h, true, 0x00000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel p;
            fn(x + 0.5, y + 0.5, p);
            bmd->data()[std::size_t(y) * std::size_t(w) + std::size_t(x)] = engine::premultiply(p.argb());
        }
    bmd->markChanged();
    return bmd;
}

// A frame ring: ink outline, pink band with a top highlight, clear middle.
std::shared_ptr<engine::BitmapData> frame(int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0, band = std::min(w, h) * 0.035, r = std::min(w, h) * 0.06;
    return paint(w, h, [&](double x, double y, Pixel& p) {
        const double outer = roundedRect(x, y, cx, cy, cx - 1, cy - 1, r);
        const double inner = roundedRect(x, y, cx, cy, cx - 1 - band, cy - 1 - band, std::max(r - band, 2.0));
        // The ring is what lies inside outer and outside inner, hence the negated distance. At 480
        // by 320 the band is 11.2 wide and the corner radius 19.2.
        const double ring = std::max(outer, -inner);
        p.over(kInk, cover(ring));
        // Adding 3 shrinks the shape by 3 pixels on each side, so the ink beneath stays visible as
        // an outline.
        p.over(kDeepPink, cover(ring + 3));
        if (y < cy) p.over(kPink, cover(std::max(ring + 3, (y - band * 0.6) - 1)) * 0.8);
    });
}

// A round close button: ink outline, deep pink disc, a highlight, a white cross with ink edge.
std::shared_ptr<engine::BitmapData> closeButton(int size) {
    const double c = size / 2.0, rad = c - 1.5, arm = size * 0.2, stroke = size * 0.07;
    return paint(size, size, [&](double x, double y, Pixel& p) {
        const double disc = std::hypot(x - c, y - c) - rad;
        p.over(kInk, cover(disc));
        p.over(kDeepPink, cover(disc + 4));
        p.over(kPink, cover(std::max(disc + 4, std::hypot(x - c, y - c * 0.7) - rad * 0.55)) * 0.55);
        // The distance to the nearer diagonal, less the stroke, gives a cross with round ends.
        const double cross = std::min(segment(x, y, c - arm, c - arm, c + arm, c + arm),
                                      segment(x, y, c - arm, c + arm, c + arm, c - arm)) -
                             stroke;
        p.over(kInk, cover(cross - 2.5));
        p.over(kWhite, cover(cross));
    });
}

// The placeholder creative: cream card with a pink panel and a white star.
std::shared_ptr<engine::BitmapData> ads(int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    return paint(w, h, [&](double x, double y, Pixel& p) {
        p.over(kCream, 1);
        const double card = roundedRect(x, y, cx, cy, cx * 0.8, cy * 0.8, std::min(w, h) * 0.1);
        p.over(kInk, cover(card));
        p.over(kPink, cover(card + 4));
        // A five-pointed star by angle.
        const double dx = x - cx, dy = y - cy, ang = std::atan2(dy, dx) + M_PI / 2;
        // k runs from 0 to 1 across each fifth of the turn. Adding 4 * M_PI, ten whole fifths,
        // keeps the argument of fmod positive without changing k.
        const double k = std::fmod(ang + 4 * M_PI, 2 * M_PI / 5) / (2 * M_PI / 5);
        // The radius peaks at the ends of a fifth and is least at k = 0.5: 78 and 36 when the
        // shorter side is 300.
        const double edge = std::min(w, h) * (0.12 + 0.14 * std::abs(1 - 2 * k));
        p.over(kWhite, cover(std::hypot(dx, dy) - edge));
    });
}

}  // namespace

// Names must match exactly, and each known one is painted anew on every call.
std::shared_ptr<engine::BitmapData> DsIntrsPictures::make(std::string_view libraryName) {
    if (libraryName == "DsIntrsFrame150") return frame(480, 320);
    if (libraryName == "DsIntrsFrame177") return frame(512, 288);
    if (libraryName == "DsIntrsBtnClose150") return closeButton(64);
    if (libraryName == "DsIntrsBtnClose177") return closeButton(72);
    if (libraryName == "DsIntrsADS") return ads(400, 300);
    return nullptr;
}

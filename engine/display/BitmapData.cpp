/*
 * Stores pixels premultiplied and converts at the edges, where callers read and write straight
 * colours. Changes made through the methods end in markChanged(), which raises the revision and
 * touches the viewing Bitmaps, so the display tree above them learns of it. Drawing display
 * objects is left to one installed function shared by all instances.
 */
#include "engine/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Bitmap.h"

namespace engine {

namespace {
BitmapData::Drawer& drawerSlot() {
    static BitmapData::Drawer d;
    return d;
}
}  // namespace

// Half-transparent red 0x80FF0000 becomes 0x80800000, since (255 * 128 + 127) / 255 is 128. Low
// alpha loses colour: at alpha 1, a channel of 100 is stored as 0.
std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // The cap at 255 matters for pixels written raw, where a channel may exceed its alpha; an
    // overflow would spill into the next channel.
    auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillARGB)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    if (!transparent_) fillARGB |= 0xFF000000u;
    pixels_.assign(std::size_t(width_) * std::size_t(height_), premultiply(fillARGB));
}

// Bitmaps hold their data shared, so none is left viewing it by now.
BitmapData::~BitmapData() = default;

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[std::size_t(y) * width_ + x]);
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    pixels_[std::size_t(y) * width_ + x] = premultiply(argb);
    markChanged();
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Alpha is the same in both forms, so it can be taken from the stored word. On a fully
    // transparent pixel the new colour is lost, because premultiply() gives 0 for alpha 0.
    const std::uint32_t a = pixels_[std::size_t(y) * width_ + x] & 0xFF000000u;
    setPixel32(x, y, a | (rgb & 0xFFFFFF));
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    if (!transparent_) argb |= 0xFF000000u;
    // Edges are widened to whole pixels and then clipped: x 0.5 with width 1 fills columns 0 and
    // 1. Pixels are replaced, not blended.
    const int x0 = std::max(0, int(std::floor(r.x))), y0 = std::max(0, int(std::floor(r.y)));
    const int x1 = std::min(width_, int(std::ceil(r.right()))), y1 = std::min(height_, int(std::ceil(r.bottom())));
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t p = premultiply(argb);
    for (int y = y0; y < y1; ++y) std::fill_n(pixels_.begin() + std::size_t(y) * width_ + x0, x1 - x0, p);
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // Starts at 0 × 0 to avoid filling pixels that are replaced at once. The copy has its own
    // revision and no viewers.
    auto c = std::make_shared<BitmapData>(0, 0, transparent_);
    c->width_ = width_;
    c->height_ = height_;
    c->pixels_ = pixels_;
    return c;
}

void BitmapData::dispose() {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    markChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      bool smoothing) {
    if (!drawerSlot()) return;
    drawerSlot()(*this, source, matrix, colorTransform, smoothing);
    markChanged();
}

void BitmapData::setDrawer(Drawer drawer) { drawerSlot() = std::move(drawer); }

void BitmapData::markChanged() {
    ++revision_;
    for (Bitmap* b : viewers_) b->touch();
}

}  // namespace engine

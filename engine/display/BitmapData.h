#pragma once
// Pixels shared by Bitmaps: premultiplied ARGB32 words (Cairo's CAIRO_FORMAT_ARGB32 layout,
// native-endian, stride width × 4), so the renderer can wrap them without copying.
// Colours passed in and out are straight (not premultiplied): 0xRRGGBB or 0xAARRGGBB.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/ColorTransform.h"
#include "engine/display/Geometry.h"

namespace engine {

class Bitmap;
class DisplayObject;

class BitmapData {
public:
    // Draws `source`'s subtree (ignoring its own transform) into `target` through `matrix`.
    using Drawer = std::function<void(BitmapData& target, const DisplayObject& source, const Matrix& matrix,
                                      const ColorTransform* colorTransform, bool smoothing)>;

    // A non-transparent bitmap keeps every pixel opaque.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillARGB = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    int stride() const { return width_ * 4; }

    // 0xRRGGBB un-premultiplied; 0 outside.
    std::uint32_t getPixel(int x, int y) const;
    // 0xAARRGGBB un-premultiplied; 0 outside.
    std::uint32_t getPixel32(int x, int y) const;
    // Sets the colour, keeping the pixel's alpha.
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    std::shared_ptr<BitmapData> clone() const;
    // Frees the pixels; the size becomes 0 × 0.
    void dispose();

    // Renders a display object into these pixels through the installed drawer (nothing
    // without one). colorTransform may be null.
    void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform* colorTransform = nullptr,
              bool smoothing = false);
    static void setDrawer(Drawer drawer);

    // Raw premultiplied pixels, row-major.
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::vector<std::uint32_t>& pixels() { return pixels_; }
    // Call after writing data() directly (the renderer after drawing into it).
    void markChanged();
    std::uint64_t revision() const { return revision_; }

private:
    friend class Bitmap;
    int width_, height_;
    bool transparent_;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t revision_ = 1;
    std::vector<Bitmap*> viewers_;  // told of changes so their revisions grow
};

// Straight ARGB → premultiplied and back.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t premultiplied);

}  // namespace engine

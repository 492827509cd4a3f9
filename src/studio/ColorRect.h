#pragma once
// The polish swatch sheet: the 55 swatches as placed children `bt1` … `bt55`. Every screen
// that paints holds its own sheet, so a filter set on a swatch of one sheet (the polish
// screen's tint) is not seen through another.

#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class Bitmap;
}

class ColorRect : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "ColorRect";
    static constexpr int SWATCHES = 55;
    static constexpr int WIDTH = 50;
    static constexpr int HEIGHT = 100;

    // A new sheet from the library (an empty one without it).
    static std::shared_ptr<ColorRect> make();

    // Swatch `bt` + number; null when absent.
    std::shared_ptr<engine::DisplayObject> swatch(int number) const;
    // A new smoothed 50 × 100 picture on a transparent ground with the swatch drawn in its own
    // coordinates, through the colour filters set on that swatch. An unknown number gives an
    // empty picture.
    std::shared_ptr<engine::Bitmap> getBitMap(int number) const;
};

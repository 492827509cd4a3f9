/*
 * Copies a swatch of the sheet into a bitmap of its own. getBitMap finds the placed child, draws
 * it without its filters and then runs its colour matrices over the pixels. Without a library or a
 * matching child, make and getBitMap return an empty sheet or a transparent picture rather than
 * null.
 */
#include "src/studio/ColorRect.h"

#include <cairo.h>

#include <string>
#include <variant>

#include "engine/display/Bitmap.h"
#include "engine/display/BitmapData.h"
#include "engine/library/Library.h"
#include "engine/render/FilterEffects.h"

namespace {

// BitmapData.draw leaves the drawn object's own filters out; the swatch's tint is one of
// them, so it is applied to the pixels here, the way the renderer applies it on screen.
void applyOwnFilters(engine::BitmapData& pixels, const engine::DisplayObject& swatch) {
    if (swatch.filters().empty() || pixels.pixels().empty()) return;
    // The surface works directly on the bitmap's memory, so it must be flushed and destroyed while
    // the bitmap lives, and markChanged must report the pixels altered behind its back.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32,
                                            pixels.width(), pixels.height(), pixels.stride());
    // Matrices are applied in list order, each to the result of the one before; other filter kinds
    // are passed over.
    for (const auto& filter : swatch.filters())
        if (const auto* matrix = std::get_if<engine::ColorMatrixFilter>(&filter))
            engine::FilterEffects::applyColorMatrix(surface, *matrix);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    pixels.markChanged();
}

}  // namespace

std::shared_ptr<ColorRect> ColorRect::make() {
    std::shared_ptr<ColorRect> sheet;
    if (auto* library = engine::Library::shared()) sheet = library->createAs<ColorRect>(CLASS_NAME);
    return sheet ? sheet : std::make_shared<ColorRect>();
}

std::shared_ptr<engine::DisplayObject> ColorRect::swatch(int number) const {
    return getChildByName("bt" + std::to_string(number));
}

std::shared_ptr<engine::Bitmap> ColorRect::getBitMap(int number) const {
    auto pixels = std::make_shared<engine::BitmapData>(WIDTH, HEIGHT, true, 0x00000000);
    if (auto source = swatch(number)) {
        pixels->draw(*source, engine::Matrix{}, nullptr, true);
        applyOwnFilters(*pixels, *source);
    }
    return std::make_shared<engine::Bitmap>(pixels, true);
}

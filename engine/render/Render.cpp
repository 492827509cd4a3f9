/*
 * Owns the one picture cache and the one renderer, and connects them to the display classes
 * through installed callbacks. The two objects are made on first use, by init or by either
 * accessor, and the callbacks fetch them through those accessors when they run. Shutting down
 * removes the callbacks but leaves both objects and their caches in place, so a later init picks
 * them up again.
 */
#include "engine/render/Render.h"

#include <filesystem>
#include <memory>

#include "engine/display/BitmapData.h"
#include "engine/display/Picture.h"
#include "engine/display/TextMeasurer.h"
#include "engine/render/Fonts.h"
#include "engine/render/PangoTextMeasurer.h"

namespace engine {

namespace {

// Members are destroyed in reverse order, so the renderer goes before the cache it refers to.
struct RenderState {
    bool initialized = false;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<Renderer> renderer;
};

RenderState& state() {
    static RenderState s;
    return s;
}

// The cache has to exist first, because the renderer is constructed with a reference to it.
void ensureObjects() {
    RenderState& st = state();
    if (!st.pictures) st.pictures = std::make_unique<PictureCache>();
    if (!st.renderer) st.renderer = std::make_unique<Renderer>(*st.pictures);
}

}  // namespace

void Render::init(const std::string& assetRoot) {
    RenderState& st = state();
    if (st.initialized) return;
    st.initialized = true;
    // Fonts come before the measurer, as no text may be laid out until they are loaded.
    Fonts::init(assetRoot);
    ensureObjects();
    st.pictures->setRoot((std::filesystem::path(assetRoot) / "pictures").string());

    TextMeasurer::install(std::make_shared<PangoTextMeasurer>());
    BitmapData::setDrawer(
        [](BitmapData& target, const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
           bool smoothing) { renderer().drawToBitmap(target, source, matrix, colorTransform, smoothing); });
    Picture::setAlphaHitTest([](const Picture& picture, Point local) {
        PictureCache& cache = pictures();
        const std::string file = picture.file().string();
        std::optional<Rectangle> intrinsic = cache.intrinsicBox(file);
        const Rectangle& box = picture.box();
        if (!intrinsic || intrinsic->isEmpty() || box.isEmpty()) return false;
        // Maps the point from the displayed box to the picture's own units: with a box 50 wide
        // over a picture 200 wide, 10 units in from the left becomes 40.
        double x = intrinsic->x + (local.x - box.x) * intrinsic->width / box.width;
        double y = intrinsic->y + (local.y - box.y) * intrinsic->height / box.height;
        // Antialiased rims count as the picture's edge, faint shadows do not.
        return cache.alphaAt(file, x, y) >= 16;
    });
}

void Render::shutdown() {
    RenderState& st = state();
    if (!st.initialized) return;
    TextMeasurer::install(nullptr);
    BitmapData::setDrawer(nullptr);
    Picture::setAlphaHitTest(nullptr);
    st.initialized = false;
}

bool Render::initialized() { return state().initialized; }

Renderer& Render::renderer() {
    ensureObjects();
    return *state().renderer;
}

PictureCache& Render::pictures() {
    ensureObjects();
    return *state().pictures;
}

}  // namespace engine

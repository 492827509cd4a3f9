/*
 * Draws the stage off screen into a temporary cairo surface and saves it as a PNG, using the same
 * renderer object the window draws with.
 */
#include "engine/host/StageSnapshot.h"

#include <cairo.h>

#include "engine/display/Stage.h"
#include "engine/render/Render.h"

namespace engine {

Renderer& stageRenderer() { return Render::renderer(); }

bool writeStagePng(const Stage& stage, const std::string& file) {
    const int w = static_cast<int>(stage.stageWidth()), h = static_cast<int>(stage.stageHeight());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // A failed create still returns a surface object, which has to be released like any other.
        cairo_surface_destroy(surface);
        return false;
    }
    stageRenderer().renderStage(stage, surface);
    bool ok = Renderer::writePng(surface, file);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace engine

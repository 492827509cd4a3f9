#include "engine/render/FrameSurface.h"

#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCheck.h"

namespace engine {

FrameSurface::FrameSurface(int width, int height)
    : width_(width), height_(height), surface_(makeImageSurface(width, height)) {}

void FrameSurface::remake(Renderer& renderer) {
    surface_ = makeImageSurface(width_, height_);
    ++remakes_;
    // The new surface holds nothing yet, so the next frame is drawn whatever changed.
    renderer.forgetFrame();
}

cairo_status_t FrameSurface::status(const Renderer& renderer) const {
    const cairo_status_t s = SurfaceCheck::status(surface_.get());
    return s != CAIRO_STATUS_SUCCESS ? s : renderer.lastFrameStatus();
}

FrameSurface::Result FrameSurface::render(Renderer& renderer, const Stage& stage, std::uint32_t background) {
    // Broken since the last frame (by a draw outside the renderer, say).
    if (!SurfaceCheck::healthy(surface_.get(), nullptr, SurfaceCheck::Kind::Frame)) remake(renderer);
    // renderIfChanged draws again after a failed frame, so Unchanged is always a good frame.
    if (!renderer.renderIfChanged(stage, surface_.get(), background)) return Result::Unchanged;
    cairo_status_t s = status(renderer);
    if (s == CAIRO_STATUS_SUCCESS) return Result::Drawn;
    SurfaceCheck::report(SurfaceCheck::Kind::Frame, s);
    remake(renderer);
    renderer.renderIfChanged(stage, surface_.get(), background);
    return status(renderer) == CAIRO_STATUS_SUCCESS ? Result::Drawn : Result::Failed;
}

}  // namespace engine

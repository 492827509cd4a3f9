#pragma once
// The frame a window shows, kept from one tick to the next and drawn only when the stage
// changed. A frame that leaves the surface or its drawing in a Cairo error state is never
// handed on: the surface is thrown away, made again and the frame drawn again into it, in
// the same call.

#include <cairo.h>

#include <cstdint>

#include "engine/render/CairoHandles.h"

namespace engine {

class Renderer;
class Stage;

class FrameSurface {
public:
    FrameSurface(int width, int height);

    enum class Result {
        Unchanged,  // nothing changed; the pixels are the last frame's
        Drawn,      // a new frame is in the pixels
        Failed,     // no good frame could be drawn; show the last one and try again next tick
    };
    Result render(Renderer& renderer, const Stage& stage, std::uint32_t background = 0xFFFFFF);

    // Never null: an image surface of the asked size (in error only until the next render).
    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // How many times the surface was made again after an error.
    std::uint64_t remakes() const { return remakes_; }

private:
    void remake(Renderer& renderer);
    cairo_status_t status(const Renderer& renderer) const;

    int width_, height_;
    SurfacePtr surface_;
    std::uint64_t remakes_ = 0;
};

}  // namespace engine

#pragma once
// The TextMeasurer that TextField metrics come from once the renderer is up: the text is
// shaped with Pango exactly as the renderer will draw it, so fitting and drawing agree.

#include "engine/display/TextMeasurer.h"
#include "engine/render/ShapedText.h"

namespace engine {

class PangoTextMeasurer : public TextMeasurer {
public:
    void layout(const TextLayoutRequest& request, double alignWidth, TextLayout& out) override;

    // Sets `shaped` up for a field's text and runs (the renderer does the same before drawing).
    static void configure(ShapedText& shaped, const TextLayoutRequest& request, double alignWidth);
    // Copies lines, character boxes and sizes into display's plain layout.
    static void fill(ShapedText& shaped, TextLayout& out);
    // A resolved format as a drawing style.
    static TextStyle styleOf(const TextFormat& format);

    // The layout the requests use (for looking at its counters).
    const ShapedText& shaped() const { return shaped_; }

private:
    // One layout reused for every request: fitting measures one caption many times.
    ShapedText shaped_;
};

}  // namespace engine

#pragma once
// Text layout behind TextField's metrics. The default measures with a fixed advance per
// character so tests of text fitting are exact; the renderer installs one that shapes text.
// Indices are code points of the UTF-8 text.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/TextFormat.h"

namespace engine {

struct TextRun {
    std::size_t begin, end;  // code points [begin, end)
    TextFormat format;       // resolved (every field set)
};

struct TextLayoutRequest {
    std::string_view text;             // UTF-8; "\n" and "\r" are hard breaks
    const std::vector<TextRun>* runs;  // cover the whole text, in order
    bool multiline = false;
    bool wordWrap = false;
    double wrapWidth = 0;  // the field's text area width (box width minus both gutters)
};

struct TextLine {
    std::size_t begin, end;              // code points, the break excluded
    double x, y, width, height, ascent;  // relative to the text area's origin
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<Rectangle> charBoxes;  // one per code point, relative to the text area's origin
    double textWidth = 0, textHeight = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Fills `out` (reusing its storage). Alignment is applied within `alignWidth`.
    virtual void layout(const TextLayoutRequest& request, double alignWidth, TextLayout& out) = 0;

    // The installed measurer (the fixed-advance one unless replaced).
    static TextMeasurer& current();
    // nullptr restores the default. Bumps generation() so fields lay out again.
    static void install(std::shared_ptr<TextMeasurer> measurer);
    static std::uint64_t generation();
};

// Every glyph advances size × advanceFactor (+ letterSpacing); a line is size × lineFactor
// (+ leading) high, with the ascent at size × ascentFactor. Word wrap breaks after spaces.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    explicit FixedAdvanceMeasurer(double advanceFactor = 0.6, double lineFactor = 1.2, double ascentFactor = 0.9)
        : advance_(advanceFactor), line_(lineFactor), ascent_(ascentFactor) {}
    void layout(const TextLayoutRequest& request, double alignWidth, TextLayout& out) override;

private:
    double advance_, line_, ascent_;
};

// UTF-8 helpers shared by text code.
std::vector<char32_t> decodeUtf8(std::string_view text);
std::size_t countCodePoints(std::string_view text);

}  // namespace engine

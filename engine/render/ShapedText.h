#pragma once
// One text's laid-out form, kept between frames: shaped by Pango (HarfBuzz, FriBidi) only
// when the text, a style, the wrap width or the alignment width changes.
//
// A text longer than a layout can measure (about a million pixels of characters) is laid
// out, drawn and measured up to that point only.
//
// Coordinates are those of the text area: a field's box minus its 2-unit gutter, so the
// caller adds the gutter. Indexes (ranges, charBoundaries, lines) count Unicode code points
// of the UTF-8 text, not bytes and not UTF-16 units.

#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/ColorTransform.h"
#include "engine/display/Geometry.h"

namespace engine {

enum class TextAlign { Left, Center, Right, Justify };

struct TextStyle {
    std::string font = "Noto Sans";
    double size = 12;  // pixels
    bool bold = false, italic = false, underline = false;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    double leading = 0;        // extra pixels between lines (taken from the default style)
    double letterSpacing = 0;  // extra pixels after each character
    bool operator==(const TextStyle&) const = default;
};

// A style over the code points [begin, end).
struct TextRange {
    std::size_t begin = 0, end = 0;
    TextStyle style;
    bool operator==(const TextRange&) const = default;
};

class ShapedText {
public:
    struct Line {
        std::size_t begin = 0, end = 0;  // code points, the break excluded
        double x = 0;                    // left edge of the line's ink box
        double y = 0;                    // top of the line
        double width = 0, height = 0, ascent = 0;
        double originX = 0;        // x of the line's Pango origin (where drawing starts)
        double originLayoutX = 0;  // the same point in Pango's layout coordinates
    };

    ShapedText();
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    void setText(std::string_view utf8);
    void setDefaultStyle(const TextStyle& style);
    // Later ranges win where they overlap; the default style covers the rest.
    void setRanges(std::vector<TextRange> ranges);
    // Lines are aligned (left, centre, right) within this width.
    void setAlignWidth(double width);
    // No automatic wrapping unless asked; "\n" always breaks.
    void setWrap(bool wrap, double width);
    // A language tag for shaping and Han forms ("zh-cn", "ja", "ko", "ar", …);
    // "" guesses it from the text's letters.
    void setLanguage(std::string language);

    const std::string& text() const { return text_; }
    const TextStyle& defaultStyle() const { return style_; }

    // Width of the widest line and height of all lines.
    double textWidth();
    double textHeight();
    int numLines();
    const std::vector<Line>& lines();
    std::size_t length();  // code points
    // Box of the character at a code point index; none past the end; an empty box for a
    // line break. Each call searches the layout: for every box at once use charBoxes.
    std::optional<Rectangle> charBoundaries(std::size_t index);
    // The boxes of all characters, in one pass over the layout (as charBoundaries gives them,
    // an empty box for a line break).
    void charBoxes(std::vector<Rectangle>& out);
    // Characters that no face in the font set could show.
    int unknownGlyphs();

    // Draws the text with the text area's origin at (0, 0); `transform` tints every run's
    // colour (its alpha multiplier carries the object's alpha).
    void draw(cairo_t* cr, const ColorTransform& transform = {});

    PangoLayout* pangoLayout();
    // How many times the text was laid out (a redraw must not add to it).
    std::uint64_t shapeCount() const { return shapes_; }
    // How many single characters were looked up with charBoundaries, and how many passes
    // took every box at once; laying out a field must not look characters up one by one.
    std::uint64_t charLookups() const { return charLookups_; }
    std::uint64_t charPasses() const { return charPasses_; }

private:
    void ensure();
    void rebuildAttributes();
    const TextStyle& styleAtByte(std::size_t byteIndex) const;
    std::size_t codePointAt(std::size_t byteIndex) const;

    PangoContext* context_ = nullptr;
    PangoLayout* layout_ = nullptr;
    std::string text_;
    TextStyle style_;
    std::vector<TextRange> ranges_;
    std::vector<std::pair<std::size_t, std::size_t>> rangeBytes_;
    std::vector<std::uint32_t> codePointOfByte_;  // size text_.size() + 1
    std::string language_;
    double alignWidth_ = 0, wrapWidth_ = 0;
    bool wrap_ = false;

    bool textDirty_ = true, attrsDirty_ = true, widthDirty_ = true;
    std::uint64_t shapes_ = 0;
    std::uint64_t charLookups_ = 0, charPasses_ = 0;
    std::size_t shapedChars_ = 0, shapedBytes_ = 0;  // the part of the text that is laid out
    std::vector<Line> lines_;
    double textWidth_ = 0, textHeight_ = 0;
};

}  // namespace engine

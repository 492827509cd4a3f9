#pragma once
// A text box. Its width and height are the box (setting them resizes, never scales); the
// text sits 2 units inside each edge (the gutter). Metrics come from TextMeasurer::current()
// and are recomputed only when text, formats, box width, wrapping or the measurer change.
// Character indices are code points.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/InteractiveObject.h"
#include "engine/display/TextFormat.h"
#include "engine/display/TextMeasurer.h"

namespace engine {

class TextField : public InteractiveObject {
public:
    static constexpr double kGutter = 2;

    TextField();

    const std::string& text() const { return text_; }
    // Replaces the text; all of it takes defaultTextFormat. "\r\n" and "\r" become "\n".
    void setText(std::string text);
    void appendText(const std::string& more);
    std::size_t length() const { return length_; }

    // Applies to text set afterwards (it survives setText).
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Merges `f` into characters [begin, end); begin −1 means the whole text, end −1 its end.
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    // The format of character `index` (resolved), or the default format's for −1 / out of range.
    TextFormat getTextFormat(int index = -1) const;
    // Format runs covering the text, resolved, in order (for the renderer).
    const std::vector<TextRun>& runs() const { return runs_; }

    // The colour of all text and of text set later.
    std::uint32_t textColor() const;
    void setTextColor(std::uint32_t rgb);

    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    // "none" (default), "left", "center", "right": the box follows the text's size.
    const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(std::string v);
    bool border() const { return border_; }
    void setBorder(bool v);
    bool background() const { return background_; }
    void setBackground(bool v);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t rgb);
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }

    // The box (not scaled).
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setBoxWidth(double w);
    void setBoxHeight(double h);

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Box of character `index` in the field's space (gutter included); empty when out of range
    // or a break.
    Rectangle getCharBoundaries(int index) const;
    // The layout in text-area coordinates (add kGutter for field space).
    const TextLayout& layout() const;
    // Grows when text, formats or layout inputs change (for the renderer's layout cache).
    std::uint64_t layoutRevision() const { return layoutRevision_; }

    Rectangle contentBounds() const override { return {0, 0, boxW_, boxH_}; }
    bool hitContent(Point local) const override { return contentBounds().contains(local.x, local.y); }

    // Setting width/height of a text field resizes its box rather than scaling it.
    void setWidth(double w) override;
    void setHeight(double h) override;

private:
    std::string text_;
    std::size_t length_ = 0;
    TextFormat defaultFormat_;
    std::vector<TextRun> runs_;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true;
    bool border_ = false, background_ = false, embedFonts_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    std::string autoSize_ = "none";
    double boxW_ = 100, boxH_ = 100;
    std::uint64_t layoutRevision_ = 1;
    mutable TextLayout layout_;
    mutable std::uint64_t laidOutRevision_ = 0;
    mutable std::uint64_t laidOutGeneration_ = 0;

    void changed();
    void applyAutoSize();
};

}  // namespace engine

/*
 * Turns a text request into a shaped layout, then copies the result out as plain lines, character
 * boxes and sizes. Formats become drawing styles on the way in, with a default for each unset
 * property. The member layout is set up afresh by every request, so calls on one measurer must not
 * overlap.
 */
#include "engine/render/PangoTextMeasurer.h"

namespace engine {

TextStyle PangoTextMeasurer::styleOf(const TextFormat& f) {
    TextStyle s;
    s.font = f.font.value_or("Noto Sans");
    s.size = f.size.value_or(12);
    s.bold = f.bold.value_or(false);
    s.italic = f.italic.value_or(false);
    s.underline = f.underline.value_or(false);
    // Keeps the low 24 bits only: 0xFF102030 becomes 0x102030.
    s.color = f.color.value_or(0) & 0xFFFFFF;
    const std::string& a = f.align ? *f.align : std::string();
    // Unset or unrecognised names fall to Left.
    s.align = a == "center"    ? TextAlign::Center
              : a == "right"   ? TextAlign::Right
              : a == "justify" ? TextAlign::Justify
                               : TextAlign::Left;
    s.leading = f.leading.value_or(0);
    s.letterSpacing = f.letterSpacing.value_or(0);
    return s;
}

void PangoTextMeasurer::configure(ShapedText& shaped, const TextLayoutRequest& request, double alignWidth) {
    shaped.setText(request.text);
    // The first run's style is the base for the whole text; without runs, a default format's is.
    TextStyle base = request.runs && !request.runs->empty() ? styleOf(request.runs->front().format)
                                                            : styleOf(TextFormat{}.resolved());
    shaped.setDefaultStyle(base);
    std::vector<TextRange> ranges;
    if (request.runs) {
        for (const TextRun& run : *request.runs) {
            TextStyle s = styleOf(run.format);
            // Only runs that differ from the base get a range: styles A, B, A give one, for B.
            if (!(s == base)) ranges.push_back({run.begin, run.end, s});
        }
    }
    shaped.setRanges(std::move(ranges));
    shaped.setAlignWidth(alignWidth);
    shaped.setWrap(request.wordWrap, request.wrapWidth);
}

void PangoTextMeasurer::fill(ShapedText& shaped, TextLayout& out) {
    out.lines.clear();
    for (const ShapedText::Line& l : shaped.lines())
        out.lines.push_back({l.begin, l.end, l.x, l.y, l.width, l.height, l.ascent});
    // One pass: looking each character up on its own costs a search of the layout per
    // character, which a long text turns into minutes.
    shaped.charBoxes(out.charBoxes);
    out.textWidth = shaped.textWidth();
    out.textHeight = shaped.textHeight();
}

void PangoTextMeasurer::layout(const TextLayoutRequest& request, double alignWidth, TextLayout& out) {
    // Must precede fill, since shaped_ still holds the previous request's text.
    configure(shaped_, request, alignWidth);
    fill(shaped_, out);
}

}  // namespace engine

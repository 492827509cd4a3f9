/*
 * Turns a UTF-8 string and its styles into a Pango layout, keeps the measured lines, and answers
 * size and box queries or draws through cairo from them. The setters compare and raise dirty
 * flags; the work waits for ensure(), which the measuring methods and draw() run first. ensure()
 * keeps a fixed order (byte map, length cap, text, attributes, wrap width, lines), because later
 * steps read what earlier ones wrote. Pango counts in bytes while callers count in code points, so
 * codePointOfByte_ and utf8::byteOffset convert between them.
 */
#include "engine/render/ShapedText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Floor for font sizes, in pixels. It also keeps perChar in ensure at 2 or more, so the division
// there has no zero divisor.
constexpr double kMinSize = 1;
// How wide, in pixels, the characters of one text may add up to at most (see ensure).
constexpr double kLayoutReach = 1e6;

inline double fromPango(int v) { return static_cast<double>(v) / PANGO_SCALE; }
// Rounds to the nearest Pango unit: with PANGO_SCALE at 1024, 1.5 pixels become 1536.
inline int toPango(double v) { return static_cast<int>(std::lround(v * PANGO_SCALE)); }

// Hands `attr` over to the list, which frees it. The range is in bytes, with `end` excluded.
void insert(PangoAttrList* list, PangoAttribute* attr, std::size_t begin, std::size_t end) {
    attr->start_index = static_cast<guint>(begin);
    attr->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

// Widens 8 bits to Pango's 16-bit colour range: 257 maps 0xFF to 0xFFFF and 0x80 to 0x8080, so
// both ends are reached exactly.
std::uint16_t channel16(std::uint32_t rgb, int shift) {
    return static_cast<std::uint16_t>(((rgb >> shift) & 0xFF) * 257);
}

}  // namespace

ShapedText::ShapedText() {
    context_ = Fonts::createContext();
    layout_ = pango_layout_new(context_);
    // Paragraph direction follows the text (Arabic runs right to left); placing the lines
    // in the area is ours (see ensure), so Pango's own alignment stays left.
    pango_layout_set_auto_dir(layout_, TRUE);
    pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
    // The map has one entry more than the text has bytes, even for an empty text; back() and
    // size() - 1 rely on that.
    codePointOfByte_.assign(1, 0);
}

ShapedText::~ShapedText() {
    g_object_unref(layout_);
    g_object_unref(context_);
}

void ShapedText::setText(std::string_view utf8) {
    if (utf8 == text_) return;
    std::string t(utf8);
    // Pango needs valid UTF-8. Repair replaces bad bytes with U+FFFD, so code point indexes refer
    // to the repaired text, not to the caller's bytes.
    if (!g_utf8_validate(t.data(), static_cast<gssize>(t.size()), nullptr)) {
        gchar* valid = g_utf8_make_valid(t.data(), static_cast<gssize>(t.size()));
        t = valid;
        g_free(valid);
    }
    // Pango breaks at "\r" as well; one break per "\r\n" is what a field shows.
    for (std::size_t p; (p = t.find("\r\n")) != std::string::npos;) t.erase(p, 1);
    // Must follow the "\r\n" pass: the other way round, "a\r\nb" would end up with two breaks
    // instead of one.
    std::replace(t.begin(), t.end(), '\r', '\n');
    // The first comparison saw the raw input. Setting "a\r\nb" again differs from the stored
    // "a\nb" there and matches here, so it causes no new layout.
    if (t == text_) return;
    text_ = std::move(t);
    // Attributes depend on the text too: the guessed language and the byte offsets of the ranges
    // come from it.
    textDirty_ = attrsDirty_ = true;
}

void ShapedText::setDefaultStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    attrsDirty_ = true;
}

void ShapedText::setRanges(std::vector<TextRange> ranges) {
    if (ranges == ranges_) return;
    ranges_ = std::move(ranges);
    attrsDirty_ = true;
}

void ShapedText::setAlignWidth(double width) {
    if (width == alignWidth_) return;
    alignWidth_ = width;
    widthDirty_ = true;
}

void ShapedText::setWrap(bool wrap, double width) {
    if (wrap == wrap_ && width == wrapWidth_) return;
    wrap_ = wrap;
    wrapWidth_ = width;
    widthDirty_ = true;
}

void ShapedText::setLanguage(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    attrsDirty_ = true;
}

// Searches backwards so that the later range wins: with byte ranges [0, 5) and [3, 8), byte 4
// takes the second. Needs rangeBytes_ to match ranges_ entry for entry, which holds once
// rebuildAttributes has run.
const TextStyle& ShapedText::styleAtByte(std::size_t byteIndex) const {
    for (std::size_t i = ranges_.size(); i-- > 0;) {
        const auto& [b, e] = rangeBytes_[i];
        if (byteIndex >= b && byteIndex < e) return ranges_[i].style;
    }
    return style_;
}

// A byte inside a character gives that character's index, and a byte past the end gives the text's
// length in code points.
std::size_t ShapedText::codePointAt(std::size_t byteIndex) const {
    return codePointOfByte_[std::min(byteIndex, codePointOfByte_.size() - 1)];
}

void ShapedText::rebuildAttributes() {
    std::string lang = language_.empty() ? Fonts::detectLanguage(text_) : language_;

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, Fonts::familyList(style_.font, lang).c_str());
    pango_font_description_set_absolute_size(desc, std::max(kMinSize, style_.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, style_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, style_.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    pango_layout_set_spacing(layout_, toPango(style_.leading));

    PangoAttrList* attrs = pango_attr_list_new();
    const std::size_t all = text_.size();
    if (!lang.empty()) insert(attrs, pango_attr_language_new(pango_language_from_string(lang.c_str())), 0, all);
    if (style_.letterSpacing != 0) insert(attrs, pango_attr_letter_spacing_new(toPango(style_.letterSpacing)), 0, all);

    rangeBytes_.clear();
    for (const TextRange& r : ranges_) {
        std::size_t b = utf8::byteOffset(text_, r.begin), e = utf8::byteOffset(text_, r.end);
        // Stored even when the range is empty, because styleAtByte pairs rangeBytes_ with ranges_
        // by position.
        rangeBytes_.emplace_back(b, e);
        if (b >= e) continue;
        const TextStyle& s = r.style;
        if (s.font != style_.font) insert(attrs, pango_attr_family_new(Fonts::familyList(s.font, lang).c_str()), b, e);
        if (s.size != style_.size)
            insert(attrs, pango_attr_size_new_absolute(toPango(std::max(kMinSize, s.size))), b, e);
        if (s.bold != style_.bold)
            insert(attrs, pango_attr_weight_new(s.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), b, e);
        if (s.italic != style_.italic)
            insert(attrs, pango_attr_style_new(s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL), b, e);
        if (s.letterSpacing != style_.letterSpacing)
            insert(attrs, pango_attr_letter_spacing_new(toPango(s.letterSpacing)), b, e);
        // Colour and underline are drawn by us, not by Pango; the attributes only split the
        // runs so that each run has one colour and one underline when drawn.
        if (s.color != style_.color || s.underline != style_.underline)
            insert(attrs,
                   pango_attr_foreground_new(channel16(s.color, 16), channel16(s.color, 8), channel16(s.color, 0)), b,
                   e);
    }
    pango_layout_set_attributes(layout_, attrs);
    // The layout holds its own reference to the list, so ours is dropped here.
    pango_attr_list_unref(attrs);
}

// Brings the layout and lines_ up to date, and returns at once when no setter has changed
// anything. Any dirty flag leads to lines_ being rebuilt, since alignment, wrapping and styles all
// move lines.
void ShapedText::ensure() {
    if (!(textDirty_ || attrsDirty_ || widthDirty_)) return;
    if (textDirty_) {
        // Maps each byte to its character's index, with the total count at the end: "aé" gives 0,
        // 1, 1, 2.
        codePointOfByte_.assign(text_.size() + 1, 0);
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < text_.size(); ++n) {
            std::size_t start = i;
            utf8::next(text_, i);
            for (std::size_t k = start; k < i; ++k) codePointOfByte_[k] = n;
        }
        codePointOfByte_[text_.size()] = n;
    }
    if (textDirty_ || attrsDirty_) {
        // Pango measures in 32-bit units of 1/1024 pixel: a run much wider than two million
        // pixels overflows and breaks every line. What could reach that is not laid out.
        double widest = style_.size, spacing = std::abs(style_.letterSpacing);
        for (const TextRange& r : ranges_) {
            widest = std::max(widest, r.style.size);
            spacing = std::max(spacing, std::abs(r.style.letterSpacing));
        }
        // Assumes the largest size and spacing for the whole text and two sizes of width per
        // character. At size 12 without spacing that is 24 pixels, so at most 41666 characters are
        // laid out.
        const double perChar = 2 * std::max(kMinSize, widest) + spacing;
        // At least one character is let through, even where a huge size would bring the quotient
        // below 1.
        const auto most = static_cast<std::size_t>(std::max(1.0, std::floor(kLayoutReach / perChar)));
        shapedChars_ = std::min<std::size_t>(codePointOfByte_.back(), most);
        const std::size_t bytes = utf8::byteOffset(text_, shapedChars_);
        // A style change alone can move the cap: going from size 12 to 24 lowers it from 41666 to
        // 20833 characters, and the layout then needs a new prefix although text_ is the same.
        if (textDirty_ || bytes != shapedBytes_) {
            if (shapedChars_ < codePointOfByte_.back())
                Log::line("[text] only the first " + std::to_string(shapedChars_) + " of " +
                          std::to_string(codePointOfByte_.back()) + " characters are laid out");
            pango_layout_set_text(layout_, text_.data(), static_cast<int>(bytes));
            shapedBytes_ = bytes;
        }
    }
    // Has to come before the line loop, where styleAtByte reads the rangeBytes_ filled here.
    if (attrsDirty_) rebuildAttributes();
    if (wrap_ && wrapWidth_ > 0) {
        pango_layout_set_width(layout_, toPango(wrapWidth_));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        // -1 turns wrapping off. A wrap width of zero or less also ends up here.
        pango_layout_set_width(layout_, -1);
    }
    textDirty_ = attrsDirty_ = widthDirty_ = false;
    ++shapes_;

    // Each line is placed in the area by the alignment of the paragraph it starts in.
    lines_.clear();
    textWidth_ = 0;
    // Pango gives an empty text one line, so the loop body has a line to read and lines_ ends up
    // with one entry.
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle layoutLogical, lineLogical;
        pango_layout_iter_get_line_extents(it, nullptr, &layoutLogical);
        pango_layout_line_get_extents(line, nullptr, &lineLogical);
        Line info;
        info.begin = codePointAt(static_cast<std::size_t>(line->start_index));
        std::size_t endByte = static_cast<std::size_t>(line->start_index + line->length);
        info.end = codePointAt(endByte);
        info.width = fromPango(lineLogical.width);
        info.height = fromPango(layoutLogical.height);
        info.y = fromPango(layoutLogical.y);
        info.ascent = fromPango(pango_layout_iter_get_baseline(it)) - info.y;
        // The first rectangle is in layout coordinates, the second relative to the line's own
        // origin; their difference is where Pango put that origin. Subtracting it later cancels
        // Pango's horizontal placement.
        info.originLayoutX = fromPango(layoutLogical.x - lineLogical.x);
        double slack = alignWidth_ - info.width;
        double offset = 0;
        switch (styleAtByte(static_cast<std::size_t>(line->start_index)).align) {
            case TextAlign::Center:
                offset = slack / 2;
                break;
            case TextAlign::Right:
                offset = slack;
                break;
            default:
                break;
        }
        info.x = offset;
        info.originX = offset - fromPango(lineLogical.x);
        lines_.push_back(info);
        textWidth_ = std::max(textWidth_, info.width);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);

    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    textHeight_ = fromPango(logical.height);
}

double ShapedText::textWidth() {
    ensure();
    return textWidth_;
}

double ShapedText::textHeight() {
    ensure();
    return textHeight_;
}

int ShapedText::numLines() {
    ensure();
    return static_cast<int>(lines_.size());
}

// The reference is to the member itself: its contents are replaced by the next layout after a
// setter changed something.
const std::vector<ShapedText::Line>& ShapedText::lines() {
    ensure();
    return lines_;
}

// Counts the whole text, including characters beyond the laid-out part, for which charBoundaries
// returns nothing.
std::size_t ShapedText::length() {
    ensure();
    return codePointOfByte_.back();
}

int ShapedText::unknownGlyphs() {
    ensure();
    return pango_layout_get_unknown_glyphs_count(layout_);
}

// The layout stays owned by this object. Its x coordinates are Pango's own, without the alignment
// offset held in lines_.
PangoLayout* ShapedText::pangoLayout() {
    ensure();
    return layout_;
}

std::optional<Rectangle> ShapedText::charBoundaries(std::size_t index) {
    ensure();
    ++charLookups_;
    if (index >= shapedChars_) return std::nullopt;
    std::size_t byte = utf8::byteOffset(text_, index);
    int lineNo = 0, xPos = 0;
    pango_layout_index_to_line_x(layout_, static_cast<int>(byte), FALSE, &lineNo, &xPos);
    if (lineNo < 0 || lineNo >= static_cast<int>(lines_.size())) return std::nullopt;
    const Line& line = lines_[lineNo];
    // A break has no width of its own, so its box sits at the right edge of the line it ends.
    if (text_[byte] == '\n') return Rectangle{line.x + line.width, line.y, 0, 0};
    PangoRectangle pos;
    pango_layout_index_to_pos(layout_, static_cast<int>(byte), &pos);
    double x = fromPango(pos.x), w = fromPango(pos.width);
    if (w < 0) {  // right-to-left characters report a negative width
        x += w;
        w = -w;
    }
    // Moves x from the layout into the text area: layout x 30 with originLayoutX 10 and originX 50
    // gives 70. The y needs no shift.
    return Rectangle{line.originX + (x - line.originLayoutX), fromPango(pos.y), w, fromPango(pos.height)};
}

void ShapedText::charBoxes(std::vector<Rectangle>& out) {
    ensure();
    ++charPasses_;
    const std::size_t n = codePointOfByte_.back();
    out.assign(n, Rectangle{});
    if (n == 0 || lines_.empty()) return;
    std::vector<bool> covered(n, false);
    std::vector<int> widths;

    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    PangoLayoutLine* current = nullptr;
    std::size_t lineNo = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        // Pango ends each line with a null run, so empty lines are visited as well and lineNo
        // stays in step with lines_.
        if (current && line != current) ++lineNo;
        current = line;
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        // `continue` in a do-while still evaluates the condition, so the iterator moves on.
        if (!run || lineNo >= lines_.size()) continue;
        const Line& info = lines_[lineNo];
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(it, nullptr, &logical);
        PangoItem* item = run->item;
        widths.assign(static_cast<std::size_t>(std::max(0, item->num_chars)), 0);
        pango_glyph_item_get_logical_widths(run, text_.data(), widths.data());
        const bool ltr = item->analysis.level % 2 == 0;
        // Widths come in text order, so a right-to-left run is walked from its right edge: x 100,
        // width 30 and widths 10 and 20 give left edges 120 and 100.
        int cursor = ltr ? logical.x : logical.x + logical.width;
        std::size_t byte = static_cast<std::size_t>(item->offset);
        const std::size_t endByte = byte + static_cast<std::size_t>(item->length);
        for (std::size_t k = 0; k < widths.size() && byte < endByte; ++k) {
            const std::size_t cp = codePointAt(byte);
            utf8::next(text_, byte);
            const int w = widths[k];
            int left = cursor;
            if (ltr) {
                cursor += w;
            } else {
                cursor -= w;
                left = cursor;
            }
            if (cp >= n) continue;
            out[cp] = Rectangle{info.originX + (fromPango(left) - info.originLayoutX), fromPango(logical.y),
                                fromPango(std::abs(w)), fromPango(logical.height)};
            covered[cp] = true;
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);

    // What no run covers are the breaks between lines: an empty box at the end of the line
    // they close.
    std::size_t line = 0;
    for (std::size_t cp = 0; cp < n; ++cp) {
        if (covered[cp]) continue;
        while (line + 1 < lines_.size() && lines_[line + 1].begin <= cp) ++line;
        const Line& l = lines_[line];
        out[cp] = Rectangle{l.x + l.width, l.y, 0, 0};
    }
}

void ShapedText::draw(cairo_t* cr, const ColorTransform& t) {
    ensure();
    // Offsets are in 0 to 255 units, and the result is clamped and scaled to cairo's 0 to 1: 255
    // with multiplier 0.5 and offset 0 gives 0.5.
    auto channel = [](double v, double mul, double off) {
        double r = v * mul + off;
        return (r <= 0 ? 0 : r >= 255 ? 255 : r) / 255.0;
    };
    const double alpha = channel(255, t.alphaMultiplier, t.alphaOffset);
    if (alpha <= 0) return;

    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    std::size_t lineNo = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        const Line& info = lines_[lineNo++];
        double x = info.originX, baseline = info.y + info.ascent;
        // Runs are stored in visual order, left to right, so adding up advances places
        // right-to-left text correctly too.
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            const TextStyle& s = styleAtByte(static_cast<std::size_t>(run->item->offset));
            double advance = fromPango(pango_glyph_string_get_width(run->glyphs));
            cairo_set_source_rgba(cr, channel((s.color >> 16) & 0xFF, t.redMultiplier, t.redOffset),
                                  channel((s.color >> 8) & 0xFF, t.greenMultiplier, t.greenOffset),
                                  channel(s.color & 0xFF, t.blueMultiplier, t.blueOffset), alpha);
            cairo_move_to(cr, x, baseline);
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, run->glyphs);
            if (s.underline) {
                PangoFontMetrics* m = pango_font_get_metrics(run->item->analysis.font, nullptr);
                double pos = fromPango(pango_font_metrics_get_underline_position(m));
                double thick = std::max(1.0, fromPango(pango_font_metrics_get_underline_thickness(m)));
                pango_font_metrics_unref(m);
                // Pango gives the underline's top as a height above the baseline, negative when
                // below it: position -1.5 on baseline 20 draws from y 21.5.
                cairo_rectangle(cr, x, baseline - pos, advance, thick);
                cairo_fill(cr);
            }
            x += advance;
        }
    } while (pango_layout_iter_next_line(it) && lineNo < lines_.size());
    pango_layout_iter_free(it);
}

}  // namespace engine

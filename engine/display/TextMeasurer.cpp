/*
 * Turns text with format runs into positioned lines and per-character boxes, using a fixed advance
 * per character. layout decodes the text to code points, gives each one a format and an advance,
 * breaks the sequence into lines, then stacks and aligns those lines. Callers reach a measurer
 * through current(), which picks the installed one or the built-in fallback. Installing bumps a
 * process-wide generation number that callers can compare to notice stale layouts.
 */
#include "engine/display/TextMeasurer.h"

#include <algorithm>

namespace engine {

namespace {
std::shared_ptr<TextMeasurer>& installed() {
    static std::shared_ptr<TextMeasurer> m;
    return m;
}
FixedAdvanceMeasurer& fallback() {
    static FixedAdvanceMeasurer m;
    return m;
}
std::uint64_t& generationCounter() {
    static std::uint64_t g = 1;
    return g;
}
}  // namespace

TextMeasurer& TextMeasurer::current() {
    // The reference stays usable only while the measurer is owned, so fetch it again after
    // install() instead of keeping it.
    if (auto& m = installed()) return *m;
    return fallback();
}

void TextMeasurer::install(std::shared_ptr<TextMeasurer> measurer) {
    installed() = std::move(measurer);
    // Changes on every install, even for nullptr or the same measurer, and starts at 1, so a
    // cached 0 never matches.
    ++generationCounter();
}

std::uint64_t TextMeasurer::generation() { return generationCounter(); }

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length: 0xC3 >> 5 is 6, so two bytes.
        // Zero marks a byte that cannot start a sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);  // a stray byte counts as one character
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte, then appends six per following byte: C3 A9
        // gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::size_t countCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Needs a non-null runs pointer and formats with every field set, because both are dereferenced
// here. Earlier contents of out are replaced.
void FixedAdvanceMeasurer::layout(const TextLayoutRequest& req, double alignWidth, TextLayout& out) {
    const std::vector<char32_t> cps = decodeUtf8(req.text);
    const std::size_t n = cps.size();
    const std::vector<TextRun>& runs = *req.runs;
    static const TextFormat kDefault = TextFormat{}.resolved();

    // Format of each character.
    std::vector<const TextFormat*> fmt(n, runs.empty() ? &kDefault : &runs.front().format);
    // A run's end is clipped to the text length; where runs overlap, the later one wins.
    for (const TextRun& r : runs)
        for (std::size_t i = r.begin; i < std::min(r.end, n); ++i) fmt[i] = &r.format;
    // Also answers for a position past the last character, which an empty final line asks about.
    auto formatAt = [&](std::size_t i) -> const TextFormat& {
        if (i < n) return *fmt[i];
        if (n > 0) return *fmt[n - 1];
        return runs.empty() ? kDefault : runs.front().format;
    };
    std::vector<double> adv(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool isBreak = cps[i] == U'\n' || cps[i] == U'\r';
        // Letter spacing follows every character, the last included: size 10, factor 0.6 and
        // spacing 1 advance 7.
        adv[i] = isBreak ? 0 : *fmt[i]->size * advance_ + *fmt[i]->letterSpacing;
    }

    out.lines.clear();
    out.charBoxes.assign(n, Rectangle{});
    // Break into lines: hard breaks always, soft breaks after the last space when wrapping.
    std::size_t i = 0, lineStart = 0, lastSpace = SIZE_MAX;
    double x = 0;
    auto endLine = [&](std::size_t end) { out.lines.push_back(TextLine{lineStart, end, 0, 0, 0, 0, 0}); };
    while (i < n) {
        const char32_t c = cps[i];
        if (c == U'\n' || c == U'\r') {
            endLine(i);
            lineStart = ++i;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space may overhang the wrap width, and i > lineStart keeps at least one character per
        // line, so the loop moves on even when nothing fits. At 7.2 per character and width 30,
        // "ab cd" overflows at 'd' (28.8 + 7.2), ends the line after the space and lays out 'c'
        // again.
        if (req.wordWrap && x + adv[i] > req.wrapWidth && i > lineStart && c != U' ') {
            if (lastSpace != SIZE_MAX) {
                endLine(lastSpace + 1);
                i = lineStart = lastSpace + 1;
            } else {
                endLine(i);
                lineStart = i;
            }
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (c == U' ') lastSpace = i;
        x += adv[i];
        ++i;
    }
    // Runs even for empty text or after a final break, so there is always at least one line.
    endLine(n);

    double y = 0;
    out.textWidth = 0;
    for (TextLine& line : out.lines) {
        double h = 0, asc = 0, lead = 0;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            h = std::max(h, *fmt[k]->size * line_);
            asc = std::max(asc, *fmt[k]->size * ascent_);
            lead = std::max(lead, *fmt[k]->leading);
        }
        if (line.begin == line.end) {
            const TextFormat& f = formatAt(line.begin);
            h = *f.size * line_;
            asc = *f.size * ascent_;
            lead = *f.leading;
        }
        // Trailing spaces keep their boxes but do not count towards width or alignment.
        std::size_t visibleEnd = line.end;
        while (visibleEnd > line.begin && cps[visibleEnd - 1] == U' ') --visibleEnd;
        double w = 0;
        for (std::size_t k = line.begin; k < visibleEnd; ++k) w += adv[k];
        const std::string& align = *formatAt(line.begin).align;
        // With alignWidth 100 and w 28.8, center starts at 35.6 and right at 71.2; text wider than
        // alignWidth starts at 0.
        double lx = 0;
        if (align == "center")
            lx = std::max(0.0, (alignWidth - w) / 2);
        else if (align == "right")
            lx = std::max(0.0, alignWidth - w);
        line.x = lx;
        line.y = y;
        line.width = w;
        line.height = h + lead;
        line.ascent = asc;
        double cx = lx;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            // Box height leaves out the leading. Break characters belong to no line and keep the
            // empty box assigned earlier.
            out.charBoxes[k] = Rectangle{cx, y, adv[k], h};
            cx += adv[k];
        }
        out.textWidth = std::max(out.textWidth, w);
        y += line.height;
    }
    out.textHeight = y;
}

}  // namespace engine

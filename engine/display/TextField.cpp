/*
 * Keeps a text, its format runs, its box and a cached layout in step. Edits that can affect the
 * measurements end in changed(), which raises layoutRevision_, refits the box if auto-size is on
 * and calls touch(). layout() measures on demand, when the revision or the measurer's generation
 * differs from the cached one. The runs stay sorted, non-empty and without gaps from 0 to length_,
 * counted in code points, so an empty text has no runs.
 */
#include "engine/display/TextField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::string normaliseBreaks(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out.push_back('\n');
            // Skips the second half of a pair, so "a\r\nb\rc" becomes "a\nb\nc" with no extra
            // empty line.
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Compacts in place; w never passes r, so no unread run is overwritten. Equal formats on [0, 3)
// and [3, 5) become one run [0, 5), and empty runs are dropped.
void coalesce(std::vector<TextRun>& runs) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].begin >= runs[r].end) continue;
        if (w > 0 && runs[w - 1].format == runs[r].format && runs[w - 1].end == runs[r].begin)
            runs[w - 1].end = runs[r].end;
        else
            runs[w++] = runs[r];
    }
    runs.resize(w);
}
}  // namespace

TextField::TextField() = default;

void TextField::changed() {
    // Must come before applyAutoSize(), which calls layout() and would otherwise get the old
    // measurements.
    ++layoutRevision_;
    applyAutoSize();
    touch();
}

void TextField::setText(std::string text) {
    text = normaliseBreaks(std::move(text));
    // The same text is a no-op only if it is already uniform in the default format; otherwise
    // setting it again clears the individual formats.
    if (text == text_ && runs_.size() <= 1 && (runs_.empty() || runs_.front().format == defaultFormat_.resolved()))
        return;
    text_ = std::move(text);
    length_ = countCodePoints(text_);
    runs_.clear();
    if (length_ > 0) runs_.push_back(TextRun{0, length_, defaultFormat_.resolved()});
    changed();
}

void TextField::appendText(const std::string& more) {
    const std::string add = normaliseBreaks(more);
    if (add.empty()) return;
    const std::size_t n = countCodePoints(add);
    text_ += add;
    // Appended text continues the format of the last run and takes the default only when the field
    // is empty.
    const TextFormat f = runs_.empty() ? defaultFormat_.resolved() : runs_.back().format;
    runs_.push_back(TextRun{length_, length_ + n, f});
    length_ += n;
    coalesce(runs_);
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_.merge(f); }

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    std::size_t b = begin < 0 ? 0 : std::size_t(begin);
    // A negative end reaches the end of the text only if begin is negative too. With begin 4 and
    // end -1 just the character [4, 5) is formatted.
    std::size_t e = end < 0 ? (begin < 0 ? length_ : b + 1) : std::size_t(end);
    e = std::min(e, length_);
    if (b >= e) return;
    std::vector<TextRun> next;
    next.reserve(runs_.size() + 2);
    for (const TextRun& r : runs_) {
        if (r.end <= b || r.begin >= e) {
            next.push_back(r);
            continue;
        }
        // A run that crosses the range is split: [0, 10) with a range of [3, 6) gives [0, 3), [3,
        // 6) and [6, 10), and f is merged into the middle part alone.
        if (r.begin < b) next.push_back(TextRun{r.begin, b, r.format});
        TextRun mid{std::max(r.begin, b), std::min(r.end, e), r.format};
        mid.format.merge(f);
        next.push_back(mid);
        if (r.end > e) next.push_back(TextRun{e, r.end, r.format});
    }
    coalesce(next);
    runs_ = std::move(next);
    changed();
}

TextFormat TextField::getTextFormat(int index) const {
    if (index >= 0)
        for (const TextRun& r : runs_)
            if (std::size_t(index) >= r.begin && std::size_t(index) < r.end) return r.format;
    return defaultFormat_.resolved();
}

std::uint32_t TextField::textColor() const {
    // Text of mixed colours reports the colour of its first run.
    return runs_.empty() ? *defaultFormat_.resolved().color : *runs_.front().format.color;
}

void TextField::setTextColor(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    defaultFormat_.color = rgb;
    for (TextRun& r : runs_) r.format.color = rgb;
    // Runs that differed only in colour are now equal and can be joined.
    coalesce(runs_);
    // Skips changed(), as a colour does not alter the text's size; the revision still rises for
    // caches that depend on it.
    ++layoutRevision_;
    touch();
}

void TextField::setMultiline(bool v) {
    if (v == multiline_) return;
    multiline_ = v;
    changed();
}
void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    changed();
}
void TextField::setAutoSize(std::string v) {
    if (v == autoSize_) return;
    autoSize_ = std::move(v);
    changed();
}
void TextField::setBorder(bool v) {
    if (v == border_) return;
    border_ = v;
    touch();
}
void TextField::setBackground(bool v) {
    if (v == background_) return;
    background_ = v;
    touch();
}
void TextField::setBackgroundColor(std::uint32_t rgb) {
    if (rgb == backgroundColor_) return;
    backgroundColor_ = rgb;
    touch();
}

void TextField::setBoxWidth(double w) {
    w = std::max(0.0, w);
    if (w == boxW_) return;
    boxW_ = w;
    // The width feeds wrapping and alignment, so the layout must be redone. With auto-size on and
    // wrapping off, this refits the width to the text again.
    changed();
}
void TextField::setBoxHeight(double h) {
    h = std::max(0.0, h);
    if (h == boxH_) return;
    boxH_ = h;
    // The height is not a layout input, so the cached layout stays valid.
    touch();
}

void TextField::setWidth(double w) {
    if (scaleX() == 0 || !std::isfinite(w)) return;
    // The box is in unscaled units: a width of 200 at scaleX 2 gives a box 100 wide.
    setBoxWidth(w / std::abs(scaleX()));
}
void TextField::setHeight(double h) {
    if (scaleY() == 0 || !std::isfinite(h)) return;
    setBoxHeight(h / std::abs(scaleY()));
}

const TextLayout& TextField::layout() const {
    // laidOutRevision_ starts at 0 and layoutRevision_ at 1, so the first call always measures.
    if (laidOutRevision_ != layoutRevision_ || laidOutGeneration_ != TextMeasurer::generation()) {
        static thread_local std::vector<TextRun> emptyRuns;
        const std::vector<TextRun>* runs = &runs_;
        if (runs_.empty()) {
            // An empty text has no runs, so a zero-length one gives the measurer a format to work
            // with.
            emptyRuns.assign(1, TextRun{0, 0, defaultFormat_.resolved()});
            runs = &emptyRuns;
        }
        // The gutter is taken off both sides: a box of 100 leaves 96 for text, and a very narrow
        // box leaves 0.
        TextLayoutRequest req{text_, runs, multiline_, wordWrap_, std::max(0.0, boxW_ - 2 * kGutter)};
        TextMeasurer::current().layout(req, std::max(0.0, boxW_ - 2 * kGutter), layout_);
        laidOutRevision_ = layoutRevision_;
        laidOutGeneration_ = TextMeasurer::generation();
    }
    return layout_;
}

double TextField::textWidth() const { return layout().textWidth; }
double TextField::textHeight() const { return layout().textHeight; }
int TextField::numLines() const { return static_cast<int>(layout().lines.size()); }

Rectangle TextField::getCharBoundaries(int index) const {
    const TextLayout& l = layout();
    if (index < 0 || std::size_t(index) >= l.charBoxes.size()) return {};
    Rectangle r = l.charBoxes[std::size_t(index)];
    // Returns before the gutter is added, so the empty box of a break comes back as a plain empty
    // rectangle.
    if (r.isEmpty()) return {};
    r.x += kGutter;
    r.y += kGutter;
    return r;
}

void TextField::applyAutoSize() {
    if (autoSize_ == "none" || autoSize_.empty()) return;
    const TextLayout& l = layout();
    const double h = std::ceil(l.textHeight) + 2 * kGutter;
    boxH_ = h;
    // When wrapping, the width decides the line breaks and must stay as set, so only the height
    // follows the text.
    if (wordWrap_) return;
    const double w = std::ceil(l.textWidth) + 2 * kGutter;
    const double old = boxW_;
    if (w == old) return;
    boxW_ = w;
    ++layoutRevision_;  // alignment depends on the width
    // Keeps the middle or the right edge in place. Shrinking from 100 to 60 at scale 1 moves x by
    // 20 for "center" and by 40 for "right"; scaleX converts box units to the parent's.
    if (autoSize_ == "center")
        setX(x() + (old - w) / 2 * scaleX());
    else if (autoSize_ == "right")
        setX(x() + (old - w) * scaleX());
}

}  // namespace engine

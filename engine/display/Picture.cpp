/*
 * Finds the size of an SVG picture from its root tag alone and makes Picture objects whose box
 * starts at the origin with that size. Picture::load reads the head of the file through
 * readSvgSizeFromFile and readSvgSize, and remembers the result by path. Hit tests check the box
 * first, then an optional hook shared by all pictures.
 */
#include "engine/display/Picture.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// One hook for the whole program, empty until setAlphaHitTest fills it.
Picture::AlphaHitTest& alphaHook() {
    static Picture::AlphaHitTest h;
    return h;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length attribute in user units; nothing for a percentage or nonsense.
std::optional<double> parseLength(std::string_view v) {
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    double num = 0;
    // from_chars ignores the locale, so the decimal point is a dot everywhere. It stops at the
    // first character that is not part of the number, and the rest is taken as the unit.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), num);
    if (ec != std::errc()) return std::nullopt;
    std::string_view unit(end, v.data() + v.size() - end);
    if (unit.empty() || unit == "px") return num;
    // Absolute units convert at 96 user units to the inch: 72pt gives 96, and 25.4mm gives 96 as
    // well.
    if (unit == "pt") return num * 96.0 / 72.0;
    if (unit == "pc") return num * 16.0;
    if (unit == "mm") return num * 96.0 / 25.4;
    if (unit == "cm") return num * 96.0 / 2.54;
    if (unit == "in") return num * 96.0;
    // Percentages and relative units such as em end here, and the caller treats the side as not
    // given.
    return std::nullopt;
}

std::optional<Rectangle> parseViewBox(std::string_view v) {
    double n[4];
    int count = 0;
    const char* p = v.data();
    const char* e = v.data() + v.size();
    while (count < 4 && p < e) {
        while (p < e && (isSpace(*p) || *p == ',')) ++p;
        if (p >= e) break;
        auto [next, ec] = std::from_chars(p, e, n[count]);
        if (ec != std::errc()) return std::nullopt;
        p = next;
        ++count;
    }
    // All four numbers are needed, and width and height must be positive because readSvgSize
    // divides by them.
    if (count != 4 || n[2] <= 0 || n[3] <= 0) return std::nullopt;
    return Rectangle{n[0], n[1], n[2], n[3]};
}

}  // namespace

std::optional<SvgSize> readSvgSize(std::string_view text) {
    // Find the root element's start tag, skipping the prolog, comments and doctype.
    std::size_t pos = 0;
    for (;;) {
        pos = text.find('<', pos);
        if (pos == std::string_view::npos) return std::nullopt;
        if (text.compare(pos, 4, "<!--") == 0) {
            pos = text.find("-->", pos);
            if (pos == std::string_view::npos) return std::nullopt;
            // pos now stands on the closing "-->", so a tag inside the comment is never taken for
            // the root.
            continue;
        }
        if (text.compare(pos, 2, "<?") == 0 || text.compare(pos, 2, "<!") == 0) {
            // Steps over the "<" alone; the next search finds the following one, so declarations
            // nested in a doctype are passed one at a time.
            ++pos;
            continue;
        }
        break;
    }
    std::size_t p = pos + 1;
    std::size_t nameEnd = p;
    while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/') ++nameEnd;
    std::string_view tag = text.substr(p, nameEnd - p);
    // Accepts a namespace prefix, as in "x:svg"; any other root element means this is not an SVG.
    if (tag != "svg" && !(tag.size() > 4 && tag.substr(tag.size() - 4) == ":svg")) return std::nullopt;

    std::map<std::string, std::string, std::less<>> attrs;
    p = nameEnd;
    while (p < text.size()) {
        while (p < text.size() && isSpace(text[p])) ++p;
        if (p >= text.size() || text[p] == '>' || text[p] == '/') break;
        std::size_t ks = p;
        while (p < text.size() && text[p] != '=' && !isSpace(text[p]) && text[p] != '>') ++p;
        std::string key(text.substr(ks, p - ks));
        while (p < text.size() && isSpace(text[p])) ++p;
        // An attribute without a value is dropped and the scan goes on from here.
        if (p >= text.size() || text[p] != '=') continue;
        ++p;
        while (p < text.size() && isSpace(text[p])) ++p;
        if (p >= text.size()) break;
        const char q = text[p];
        if (q != '"' && q != '\'') return std::nullopt;
        const std::size_t vs = ++p;
        // Looks for the same quote that opened the value, so a ">" or the other kind of quote
        // inside does not end it. A value cut off by the end of the text fails the whole read.
        p = text.find(q, vs);
        if (p == std::string_view::npos) return std::nullopt;
        attrs[key] = std::string(text.substr(vs, p - vs));
        ++p;
    }

    SvgSize s;
    if (auto it = attrs.find("viewBox"); it != attrs.end())
        if (auto vb = parseViewBox(it->second)) s.viewBox = *vb;
    std::optional<double> w, h;
    if (auto it = attrs.find("width"); it != attrs.end()) w = parseLength(it->second);
    if (auto it = attrs.find("height"); it != attrs.end()) h = parseLength(it->second);
    if (!s.viewBox.isEmpty()) {
        // A missing side follows the viewBox's aspect.
        if (w && !h) h = *w * s.viewBox.height / s.viewBox.width;
        if (h && !w) w = *h * s.viewBox.width / s.viewBox.height;
    }
    // An explicit length wins over the viewBox, which supplies the size when neither side is
    // usable.
    s.width = w ? *w : s.viewBox.width;
    s.height = h ? *h : s.viewBox.height;
    if (s.width <= 0 || s.height <= 0) return std::nullopt;
    return s;
}

std::optional<SvgSize> readSvgSizeFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The root element sits near the top; a few kB is plenty even after a long comment.
    std::string head(16384, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts the buffer to what was really read, as a file shorter than the buffer would otherwise
    // leave zero bytes at its end.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return readSvgSize(head);
}

Picture::Picture(std::filesystem::path file, Rectangle box) : file_(std::move(file)), box_(box) {}

std::shared_ptr<Picture> Picture::load(const std::filesystem::path& file) {
    // Keeps only sizes, so each load still returns a new Picture. A path once read keeps its size
    // even if the file changes, while a failure is not stored and the next load tries again.
    static std::map<std::string, SvgSize> cache;
    const std::string key = file.string();
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto size = readSvgSizeFromFile(file);
        if (!size) {
            Log::line("[display] cannot read picture " + key);
            return nullptr;
        }
        it = cache.emplace(key, *size).first;
    }
    return std::make_shared<Picture>(file, Rectangle{0, 0, it->second.width, it->second.height});
}

bool Picture::hitContent(Point local) const {
    // The cheap box test comes first, so the hook is asked only about points inside the box. With
    // no hook the whole box counts as hit.
    if (!box_.contains(local.x, local.y)) return false;
    if (const auto& hook = alphaHook()) return hook(*this, local);
    return true;
}

// Replaces the hook for existing pictures too; an empty one brings back the plain box test.
void Picture::setAlphaHitTest(AlphaHitTest test) { alphaHook() = std::move(test); }

}  // namespace engine

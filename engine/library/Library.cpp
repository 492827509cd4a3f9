/*
 * Loads named item definitions from JSON and builds display objects from them or from factories
 * registered in code. loadClips() passes each file through loadFile() to loadText(), where Reader
 * turns an item into a ClipDefinition or throws, so a bad item is logged and skipped without
 * stopping the rest. After each text, refuseUnsound() examines all definitions together and
 * removes those that place themselves or grow too large, and loadText() puts back what they had
 * replaced. create() makes objects on demand, and definitions call back into it through makeSymbol
 * for the symbols they place.
 */
#include "engine/library/Library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"

namespace engine {

using nlohmann::json;

namespace {

// A plain pointer that nothing here deletes. Whoever calls setShared() keeps the library alive and
// sets null before destroying it; until a library is set, shared() returns null.
Library* sharedLibrary = nullptr;

// Thrown by the readers below for a definition that breaks a rule. loadText() catches it per item
// as a std::exception, together with the exceptions nlohmann::json throws for a wrong type or a
// missing element.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A short form of a JSON value for log lines.
std::string shortDump(const json& v) {
    std::string d = v.dump();
    // The result stays within 60 characters: a dump of 61 is cut to 57 plus the three dots.
    if (d.size() > 60) d = d.substr(0, 57) + "...";
    return d;
}

// Every number of a definition is checked here before it is converted: the file is outside
// input, and a value out of a type's range is undefined behaviour once cast.
double real(const json& v, std::string_view what, double lo, double hi) {
    if (!v.is_number()) throw FormatError(std::string(what) + " must be a number, not " + shortDump(v));
    const double d = v.get<double>();
    // Both limits are inclusive.
    if (!std::isfinite(d) || d < lo || d > hi)
        throw FormatError(std::string(what) + " out of range [" + shortDump(lo) + ", " + shortDump(hi) +
                          "]: " + shortDump(v));
    return d;
}

int whole(const json& v, std::string_view what, int lo, int hi) {
    // The int limits are applied to the double first, so the cast below always fits. 2.0 is
    // accepted as 2, while 2.5 is refused.
    const double d = real(v, what, lo, hi);
    if (d != std::floor(d)) throw FormatError(std::string(what) + " must be a whole number: " + shortDump(v));
    return static_cast<int>(d);
}

double realField(const json& obj, const char* key, double fallback, double lo, double hi) {
    // The fallback stands in only for a missing key; a key holding null or text still reaches
    // real() and throws. Testing contains() first also matters because operator[] on a const json
    // requires the key to exist.
    return obj.contains(key) ? real(obj[key], key, lo, hi) : fallback;
}

int wholeField(const json& obj, const char* key, int fallback, int lo, int hi) {
    return obj.contains(key) ? whole(obj[key], key, lo, hi) : fallback;
}

constexpr double kCoord = Library::MAX_COORDINATE;

std::uint32_t readColor(const json& v) {
    // The mask drops anything above the low 24 bits, so a number with a filled top byte is
    // accepted: 0xFF336699 reads as 0x336699.
    if (v.is_number()) return static_cast<std::uint32_t>(real(v, "colour", 0, 4294967295.0)) & 0xFFFFFF;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // Exactly six hex digits are required after the optional '#', so std::stoul cannot throw
        // or stop early. "#336699" and "336699" give the same colour; a three-digit form is
        // refused.
        if (s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
    }
    throw FormatError("bad colour " + shortDump(v));
}

double num(const json& a, std::size_t i, double fallback = 0) {
    // Trailing arguments may be left out, and the fallback is then used unchecked. One that is
    // present has to be a number within the coordinate range.
    if (i >= a.size()) return fallback;
    return real(a[i], "a shape command's argument", -kCoord, kCoord);
}

std::vector<double> numbers(const json& v) {
    std::vector<double> out;
    if (!v.is_array()) throw FormatError("expected a list of numbers, got " + shortDump(v));
    for (const auto& x : v) out.push_back(real(x, "a gradient's number", -kCoord, kCoord));
    return out;
}

// Element 0 is the command's name and its arguments start at 1. Arguments read through at() are
// required, since at() throws when they are missing; those read through num() are optional and
// default to 0 unless another fallback is given.
GraphicsCommand readCommand(const json& c) {
    if (!c.is_array() || c.empty() || !c[0].is_string()) throw FormatError("bad shape command " + c.dump());
    const std::string op = c[0].get<std::string>();
    if (op == "beginFill") return gfx::BeginFill{readColor(c.at(1)), num(c, 2, 1)};
    if (op == "endFill") return gfx::EndFill{};
    if (op == "lineStyle") {
        // A lineStyle with no arguments is told apart from one with thickness 0 by a NaN
        // thickness. NaN cannot come from the file, because real() refuses numbers that are not
        // finite.
        if (c.size() < 2) return gfx::LineStyle{std::numeric_limits<double>::quiet_NaN(), 0, 1};
        return gfx::LineStyle{num(c, 1), c.size() > 2 ? readColor(c[2]) : 0u, num(c, 3, 1)};
    }
    if (op == "beginGradientFill") {
        const std::string kind = c.at(1).get<std::string>();
        std::vector<std::uint32_t> colors;
        if (!c.at(2).is_array()) throw FormatError("a gradient's colours must be a list");
        for (const auto& x : c.at(2)) colors.push_back(readColor(x));
        // The box is optional and may be short: entries that are missing count as 0, so [200, 100]
        // is passed on as 200, 100, 0, 0, 0.
        const auto box = c.size() > 5 ? numbers(c[5]) : std::vector<double>{};
        auto at = [&](std::size_t i) { return i < box.size() ? box[i] : 0.0; };
        // Any kind other than "radial" gives a linear gradient, without an error.
        return gfx::BeginGradientFill{kind == "radial" ? GradientType::Radial : GradientType::Linear, colors,
                                      numbers(c.at(3)), numbers(c.at(4)),
                                      createGradientBox(at(0), at(1), at(2), at(3), at(4))};
    }
    if (op == "moveTo") return gfx::MoveTo{num(c, 1), num(c, 2)};
    if (op == "lineTo") return gfx::LineTo{num(c, 1), num(c, 2)};
    if (op == "curveTo") return gfx::CurveTo{num(c, 1), num(c, 2), num(c, 3), num(c, 4)};
    if (op == "cubicCurveTo")
        return gfx::CubicCurveTo{num(c, 1), num(c, 2), num(c, 3), num(c, 4), num(c, 5), num(c, 6)};
    if (op == "drawRect") return gfx::Rect{num(c, 1), num(c, 2), num(c, 3), num(c, 4)};
    // The sixth argument falls back to the fifth, so a command ending in a single 8 passes 8 for
    // both.
    if (op == "drawRoundRect")
        return gfx::RoundRect{num(c, 1), num(c, 2), num(c, 3), num(c, 4), num(c, 5), num(c, 6, num(c, 5))};
    if (op == "drawCircle") return gfx::Circle{num(c, 1), num(c, 2), num(c, 3)};
    if (op == "drawEllipse") return gfx::Ellipse{num(c, 1), num(c, 2), num(c, 3), num(c, 4)};
    throw FormatError("unknown shape command \"" + op + "\"");
}

// Turns the JSON of one item into a ClipDefinition without touching the library, so an exception
// halfway leaves nothing to undo. content() and button() call each other, because a button's state
// is itself a full content description.
class Reader {
public:
    explicit Reader(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}

    PlacedContent content(const json& j) const {
        PlacedContent c;
        // The first key found decides the kind and the others are ignored: a child with both
        // "symbol" and "shape" is read as a symbol. The order of these tests is therefore part of
        // the file format.
        if (j.contains("symbol")) {
            c.kind = PlacedContent::Kind::Symbol;
            c.symbol = j["symbol"].get<std::string>();
        } else if (j.contains("picture")) {
            c.kind = PlacedContent::Kind::Picture;
            const auto relative = std::filesystem::u8path(j["picture"].get<std::string>());
            // Only files inside the pictures folder: never a device or a file elsewhere.
            const bool inside = !relative.empty() && relative.is_relative() &&
                                std::none_of(relative.begin(), relative.end(), [](const auto& p) { return p == ".."; });
            if (!inside) throw FormatError("a picture outside the pictures folder: " + shortDump(j["picture"]));
            c.picture = (pictures_ / relative).string();
        } else if (j.contains("shape")) {
            c.kind = PlacedContent::Kind::Shape;
            if (!j["shape"].is_array()) throw FormatError("a shape must be a list of commands");
            for (const auto& cmd : j["shape"]) c.shape.commands.push_back(readCommand(cmd));
        } else if (j.contains("text")) {
            c.kind = PlacedContent::Kind::Text;
            const json& t = j["text"];
            if (t.is_string()) {
                c.text.text = t.get<std::string>();
            } else {
                TextContent& tc = c.text;
                // A "text" that is neither a string nor an object ends here, because value()
                // throws on anything but an object. The item is then reported as bad.
                tc.text = t.value("text", "");
                tc.width = realField(t, "width", 100.0, 0, kCoord);
                tc.height = realField(t, "height", 100.0, 0, kCoord);
                tc.multiline = t.value("multiline", false);
                tc.wordWrap = t.value("wordWrap", false);
                tc.selectable = t.value("selectable", false);
                tc.mouseEnabled = t.value("mouseEnabled", true);
                tc.autoSize = t.value("autoSize", "none");
                TextFormat& f = tc.format;
                // Format fields are assigned only when the file has them; the others stay as
                // TextFormat's constructor left them.
                if (t.contains("font")) f.font = t["font"].get<std::string>();
                if (t.contains("size")) f.size = real(t["size"], "size", 0, Library::MAX_TEXT_SIZE);
                if (t.contains("color")) f.color = readColor(t["color"]);
                if (t.contains("bold")) f.bold = t["bold"].get<bool>();
                if (t.contains("italic")) f.italic = t["italic"].get<bool>();
                if (t.contains("underline")) f.underline = t["underline"].get<bool>();
                if (t.contains("align")) f.align = t["align"].get<std::string>();
                if (t.contains("leading"))
                    f.leading = real(t["leading"], "leading", -Library::MAX_TEXT_SIZE, Library::MAX_TEXT_SIZE);
                if (t.contains("letterSpacing"))
                    f.letterSpacing =
                        real(t["letterSpacing"], "letterSpacing", -Library::MAX_TEXT_SIZE, Library::MAX_TEXT_SIZE);
            }
        } else if (j.contains("button")) {
            c.kind = PlacedContent::Kind::Button;
            c.button = button(j["button"]);
        } else {
            // A child with none of the keys above is still valid and gets no content beyond its
            // kind.
            c.kind = PlacedContent::Kind::Sprite;
        }
        return c;
    }

    ButtonContent button(const json& b) const {
        ButtonContent out;
        // A state that is not given stays null, which create() passes on as a null state. The
        // "hit" key is the one that fills hitTest.
        auto state = [&](const char* key) -> std::shared_ptr<const PlacedContent> {
            if (!b.contains(key)) return nullptr;
            return std::make_shared<PlacedContent>(content(b[key]));
        };
        out.up = state("up");
        out.over = state("over");
        out.down = state("down");
        out.hitTest = state("hit");
        return out;
    }

    ClipDefinition item(const json& j) const {
        if (!j.is_object()) throw FormatError("an item must be an object");
        ClipDefinition d;
        const json* name = j.contains("name") ? &j["name"] : nullptr;
        if (!name || !name->is_string() || name->get<std::string>().empty())
            throw FormatError("an item needs a name that is a non-empty text");
        d.name = name->get<std::string>();
        // A button item is finished here: frames, labels, stop and children in the same object are
        // not read.
        if (j.contains("button")) {
            d.button = button(j["button"]);
            return d;
        }
        const int maxFrames = Library::MAX_FRAMES;
        // Read before labels and children, because both are clamped to it.
        d.totalFrames = wholeField(j, "frames", 1, 1, maxFrames);
        if (j.contains("labels")) {
            if (!j["labels"].is_object()) throw FormatError("labels must map names to frames");
            for (const auto& [label, frame] : j["labels"].items())
                d.labels.emplace_back(label, std::min(whole(frame, "a label's frame", 1, maxFrames), d.totalFrames));
            // Ordered by frame for the users of the list. The sort is stable, so labels on one
            // frame keep the order of items(), which for nlohmann::json is the order of their
            // names.
            std::stable_sort(d.labels.begin(), d.labels.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        if (j.contains("stop")) {
            if (!j["stop"].is_array()) throw FormatError("stop must be a list of frames");
            for (const auto& f : j["stop"]) d.stopFrames.push_back(whole(f, "a stop frame", 1, maxFrames));
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw FormatError("children must be a list");
            for (const auto& cj : j["children"]) {
                if (!cj.is_object()) throw FormatError("a child must be an object");
                Placement p;
                p.name = cj.value("name", "");
                p.content = content(cj);
                p.x = realField(cj, "x", 0.0, -kCoord, kCoord);
                p.y = realField(cj, "y", 0.0, -kCoord, kCoord);
                p.scaleX = realField(cj, "scaleX", 1.0, -Library::MAX_SCALE, Library::MAX_SCALE);
                p.scaleY = realField(cj, "scaleY", 1.0, -Library::MAX_SCALE, Library::MAX_SCALE);
                p.rotation = realField(cj, "rotation", 0.0, -kCoord, kCoord);
                p.alpha = realField(cj, "alpha", 1.0, -kCoord, kCoord);
                p.visible = cj.value("visible", true);
                // Without "frames" a child spans the whole timeline. A list gives first and last,
                // while a one-element list or a plain number gives a single frame: [2, 5] is 2 to
                // 5, and both [3] and 3 are 3 to 3.
                p.firstFrame = 1;
                p.lastFrame = d.totalFrames;
                if (cj.contains("frames")) {
                    const json& f = cj["frames"];
                    if (f.is_array()) {
                        if (f.empty()) throw FormatError("a child's frames must not be empty");
                        p.firstFrame = whole(f[0], "a child's first frame", 1, maxFrames);
                        p.lastFrame = f.size() > 1 ? whole(f[1], "a child's last frame", 1, maxFrames) : p.firstFrame;
                    } else {
                        p.firstFrame = p.lastFrame = whole(f, "a child's frame", 1, maxFrames);
                    }
                }
                // First is clamped before last, because its result is the lower limit of the
                // second clamp and std::clamp needs low <= high. With 10 frames, [8, 20] becomes 8
                // to 10, [12, 15] becomes 10 to 10, and the reversed [6, 3] becomes 6 to 6.
                p.firstFrame = std::clamp(p.firstFrame, 1, d.totalFrames);
                p.lastFrame = std::clamp(p.lastFrame, p.firstFrame, d.totalFrames);
                p.startFrame = wholeField(cj, "start", 1, 1, maxFrames);
                p.mask = cj.value("mask", "");
                // Without this key the placement's colorTransform stays unset and create() leaves
                // the child's own alone. Within it, a missing multiplier counts as 1 and a missing
                // offset as 0, so a partial object changes only what it names.
                if (cj.contains("colorTransform")) {
                    const json& ct = cj["colorTransform"];
                    if (!ct.is_object()) throw FormatError("colorTransform must be an object");
                    const double m = Library::MAX_SCALE;
                    ColorTransform t;
                    t.redMultiplier = realField(ct, "redMultiplier", 1.0, -m, m);
                    t.greenMultiplier = realField(ct, "greenMultiplier", 1.0, -m, m);
                    t.blueMultiplier = realField(ct, "blueMultiplier", 1.0, -m, m);
                    t.alphaMultiplier = realField(ct, "alphaMultiplier", 1.0, -m, m);
                    t.redOffset = realField(ct, "redOffset", 0.0, -kCoord, kCoord);
                    t.greenOffset = realField(ct, "greenOffset", 0.0, -kCoord, kCoord);
                    t.blueOffset = realField(ct, "blueOffset", 0.0, -kCoord, kCoord);
                    t.alphaOffset = realField(ct, "alphaOffset", 0.0, -kCoord, kCoord);
                    p.colorTransform = t;
                }
                d.placements.push_back(std::move(p));
            }
        }
        return d;
    }

private:
    std::filesystem::path pictures_;
};

}  // namespace

Library::Library(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}

Library* Library::shared() { return sharedLibrary; }
void Library::setShared(Library* library) { sharedLibrary = library; }

bool Library::loadClips() {
    const auto dir = assetRoot_ / "clips";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::line("[library] no clip folder " + dir.string());
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no defined order. Sorting makes the load order repeatable, which
    // matters because a later file's item replaces an earlier one of the same name.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // The call comes before && ok, so one failed file does not keep the rest from loading.
    for (const auto& f : files) ok = loadFile(f) && ok;
    return ok;
}

bool Library::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::line("[library] cannot read " + file.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadText(ss.str(), file.string());
}

bool Library::loadText(std::string_view text, std::string_view origin) {
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::line("[library] " + std::string(origin) + ": not valid JSON");
        return false;
    }
    const json* items = &doc;
    // Declared outside the branch because items may point at it until the loop ends. Three layouts
    // are accepted: an object with an "items" list, a bare list, and one item as an object, which
    // is wrapped in a list here.
    json single;
    if (doc.is_object() && doc.contains("items")) {
        items = &doc["items"];
    } else if (doc.is_object()) {
        single = json::array({doc});
        items = &single;
    }
    if (!items->is_array()) {
        Log::line("[library] " + std::string(origin) + ": expected a list of items");
        return false;
    }
    Reader reader(assetRoot_ / "pictures");
    bool ok = true;
    std::size_t index = 0;
    Replaced replaced;
    for (const auto& j : *items) {
        // Counted before the try block, so a nameless bad item is logged by its position starting
        // at 1, as in "#3" for the third.
        ++index;
        try {
            ClipDefinition def = reader.item(j);
            // Only the first definition displaced under a name is kept. If a text defines the same
            // name twice, the one from before the text is what can come back, not the first of the
            // two. An empty origin records that none was known.
            if (auto it = definitions_.find(def.name); it != definitions_.end() && !replaced.count(def.name)) {
                auto from = origins_.find(def.name);
                replaced.emplace(def.name, std::make_pair(it->second, from == origins_.end() ? std::string() : from->second));
            }
            origins_[def.name] = std::string(origin);
            addDefinition(std::move(def));
        } catch (const std::exception& e) {
            Log::line("[library] " + std::string(origin) + ": bad item " + itemLabel(j, index) + ": " + e.what() +
                      " (skipped)");
            ok = false;
        }
    }
    // An item refused for what it places leaves the library as it was: the definition it
    // replaced comes back (and the check runs again, since that one may now close a cycle).
    bool sound = true;
    // Each round that continues has erased at least one entry from replaced, so the loop ends. A
    // restored definition refused in the next round has no entry left and stays out.
    while (true) {
        std::vector<std::string> refused;
        // The check runs first, so it is not skipped once sound is false. A refusal makes the load
        // report failure even when the earlier definition comes back.
        sound = refuseUnsound(&refused) && sound;
        bool restored = false;
        for (const std::string& name : refused) {
            auto it = replaced.find(name);
            if (it == replaced.end()) continue;
            Log::line("[library] " + std::string(origin) + ": \"" + name + "\" keeps its earlier definition" +
                      (it->second.second.empty() ? std::string() : " from " + it->second.second));
            // The saved pointer goes back directly, without addDefinition(), as its makeSymbol is
            // already set. The origin has to be restored too, because refuseUnsound() erased both
            // entries.
            definitions_[name] = it->second.first;
            if (!it->second.second.empty()) origins_[name] = it->second.second;
            replaced.erase(it);
            restored = true;
        }
        if (!restored) break;
    }
    return sound && ok;
}

namespace {

// Every library item a content description makes.
void symbolsOf(const PlacedContent& c, std::vector<const std::string*>& out) {
    // Collects pointers into the content itself, valid only while its definition lives. Buttons
    // are followed through all four states, so a symbol inside a nested button is found as well.
    if (c.kind == PlacedContent::Kind::Symbol) out.push_back(&c.symbol);
    if (c.kind == PlacedContent::Kind::Button)
        for (const auto* s : {&c.button.up, &c.button.over, &c.button.down, &c.button.hitTest})
            if (*s) symbolsOf(**s, out);
}

}  // namespace

std::string Library::itemLabel(const nlohmann::json& item, std::size_t index) {
    if (item.is_object()) {
        if (auto it = item.find("name"); it != item.end() && it->is_string()) return "\"" + it->get<std::string>() + "\"";
    }
    return "#" + std::to_string(index);
}

bool Library::refuseUnsound(std::vector<std::string>* refusedNames) {
    // The definitions as a graph: an edge for every placement of another definition.
    std::vector<std::string> names;
    // The keys are views of the names held in definitions_. That map is left unchanged until the
    // last loop of this method, when id is no longer used; names holds copies, which outlive the
    // erasing.
    std::unordered_map<std::string_view, std::size_t> id;
    for (const auto& [n, d] : definitions_) {
        id.emplace(n, names.size());
        names.push_back(n);
    }
    const std::size_t n = names.size();
    std::vector<std::vector<std::size_t>> edges(n);
    std::vector<std::size_t> placed(n, 0);  // placements that make something other than a definition
    {
        std::vector<const std::string*> syms;
        for (std::size_t v = 0; v < n; ++v) {
            const ClipDefinition& d = *definitions_.find(names[v])->second;
            // A symbol placed twice adds two edges, so its objects are counted twice later. A
            // symbol with no definition, such as one made only by a factory, counts as a single
            // object. It is looked at again on the next load, when a definition for it may exist.
            auto addContent = [&](const PlacedContent& c) {
                syms.clear();
                symbolsOf(c, syms);
                if (syms.empty()) ++placed[v];
                for (const std::string* s : syms) {
                    if (auto it = id.find(*s); it != id.end())
                        edges[v].push_back(it->second);
                    else
                        ++placed[v];
                }
            };
            for (const Placement& p : d.placements) addContent(p.content);
            if (d.button)
                for (const auto* s : {&d.button->up, &d.button->over, &d.button->down, &d.button->hitTest})
                    if (*s) addContent(**s);
        }
    }

    // Items on a cycle (Tarjan's strongly connected components, without recursion).
    std::vector<std::string> refused(n);
    {
        constexpr std::size_t none = static_cast<std::size_t>(-1);
        std::vector<std::size_t> index(n, none), low(n, 0), stack;
        std::vector<bool> onStack(n, false);
        std::size_t counter = 0;
        // Stands in for a recursive call: the item being visited and the next of its edges to
        // follow. Long chains of placements thus use heap memory, not the call stack.
        struct Frame {
            std::size_t v, next;
        };
        for (std::size_t root = 0; root < n; ++root) {
            if (index[root] != none) continue;
            std::vector<Frame> work{{root, 0}};
            index[root] = low[root] = counter++;
            stack.push_back(root);
            onStack[root] = true;
            while (!work.empty()) {
                Frame& f = work.back();
                if (f.next < edges[f.v].size()) {
                    const std::size_t w = edges[f.v][f.next++];
                    if (index[w] == none) {
                        index[w] = low[w] = counter++;
                        stack.push_back(w);
                        onStack[w] = true;
                        // This may reallocate work and invalidate f, so nothing uses f between
                        // here and the next turn of the loop.
                        work.push_back({w, 0});
                    } else if (onStack[w]) {
                        // Only items still on the stack belong to an unfinished component. An edge
                        // to a finished one cannot close a cycle and must not lower this value.
                        low[f.v] = std::min(low[f.v], index[w]);
                    }
                    continue;
                }
                const std::size_t v = f.v;
                work.pop_back();
                // What a recursive version would do on return: the parent takes over the lowest
                // index its child could reach.
                if (!work.empty()) low[work.back().v] = std::min(low[work.back().v], low[v]);
                // When the two are equal, v is the first visited item of its component, and
                // everything above it on the stack belongs to that component.
                if (low[v] != index[v]) continue;
                std::vector<std::size_t> component;
                std::size_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    component.push_back(w);
                } while (w != v);
                // An item that reaches no cycle forms a component of one, so a component of one
                // counts as a cycle only when the item has an edge to itself.
                const bool selfPlaced = std::find(edges[v].begin(), edges[v].end(), v) != edges[v].end();
                if (component.size() > 1 || selfPlaced) {
                    std::string cycle;
                    // v was popped last, so walking backwards starts the text with it. If A places
                    // B and B places A, the component is [B, A] and the text reads "A -> B -> A".
                    // Larger groups are listed in the order they were found.
                    for (auto it = component.rbegin(); it != component.rend(); ++it) cycle += names[*it] + " -> ";
                    cycle += names[component.back()];
                    for (std::size_t c : component) refused[c] = "places itself (" + cycle + ")";
                }
            }
        }
    }

    // Nesting depth and the number of objects one instance makes, over what is left; the
    // components came out children first, but a plain post-order walk is clearer here.
    std::vector<int> depth(n, 0);
    std::vector<double> objects(n, 0);
    {
        std::vector<int> state(n, 0);  // 0 new, 1 open, 2 done
        for (std::size_t root = 0; root < n; ++root) {
            if (state[root] || !refused[root].empty()) continue;
            std::vector<std::pair<std::size_t, std::size_t>> work{{root, 0}};
            state[root] = 1;
            while (!work.empty()) {
                auto& [v, next] = work.back();
                if (next < edges[v].size()) {
                    const std::size_t w = edges[v][next++];
                    // Items on a cycle are skipped, so the rest of the graph has none and each
                    // child is done before its parent is summed up.
                    if (state[w] == 0 && refused[w].empty()) {
                        state[w] = 1;
                        work.push_back({w, 0});
                    }
                    continue;
                }
                int deepest = 0;
                // One for the item itself, plus its other placements, plus everything its symbols
                // make. Three shapes and two placements of an item that makes 5 give 1 + 3 + 5 + 5
                // = 14.
                double made = 1 + static_cast<double>(placed[v]);
                for (std::size_t w : edges[v]) {
                    if (!refused[w].empty()) continue;  // refused: unknown when placed, makes nothing
                    deepest = std::max(deepest, depth[w]);
                    made += objects[w];
                }
                depth[v] = deepest + 1;
                // Counts can double at each level of nesting. Using a double with a cap keeps long
                // chains finite, where an integer would overflow.
                objects[v] = std::min(made, 1e18);
                state[v] = 2;
                work.pop_back();
            }
        }
    }
    bool ok = true;
    // Depths and counts are complete before anything is removed here, so an item that places one
    // that is too deep is itself too deep and goes in the same pass.
    for (std::size_t v = 0; v < n; ++v) {
        if (refused[v].empty() && depth[v] > MAX_NESTING)
            refused[v] = "nests deeper than " + std::to_string(MAX_NESTING) + " items";
        else if (refused[v].empty() && objects[v] > MAX_OBJECTS)
            refused[v] = "would make more than " + std::to_string(MAX_OBJECTS) + " objects";
        if (refused[v].empty()) continue;
        ok = false;
        auto origin = origins_.find(names[v]);
        Log::line("[library] " + (origin == origins_.end() ? std::string("<code>") : origin->second) + ": item \"" +
                  names[v] + "\" refused: it " + refused[v]);
        // Erasing drops only the library's reference; a definition pointer handed out earlier
        // stays valid for its holder.
        definitions_.erase(names[v]);
        origins_.erase(names[v]);
        if (refusedNames) refusedNames->push_back(names[v]);
    }
    return ok;
}

// Replaces any definition of the same name with a new object, so holders of the old pointer are
// not affected. Nothing is checked for cycles or size here: loadText() does that after adding its
// items, and for definitions added from code the depth limit in create() is what stops endless
// nesting.
void Library::addDefinition(ClipDefinition definition) {
    auto def = std::make_shared<ClipDefinition>(std::move(definition));
    // Definitions make their placed symbols through this library, which must outlive them.
    def->makeSymbol = [this](const std::string& name) { return create(name); };
    const std::string name = def->name;
    definitions_[name] = std::move(def);
}

void Library::registerFactory(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool Library::hasClass(std::string_view name) const {
    return definitions_.find(name) != definitions_.end() || factories_.find(name) != factories_.end();
}

bool Library::hasDefinition(std::string_view name) const { return definitions_.find(name) != definitions_.end(); }

// Returns null for an unknown name, and also for one that only has a factory.
std::shared_ptr<const ClipDefinition> Library::definition(std::string_view name) const {
    auto it = definitions_.find(name);
    return it == definitions_.end() ? nullptr : it->second;
}

std::shared_ptr<DisplayObject> Library::create(std::string_view name) const {
    // Loading refuses definitions that place themselves; classes made in code could still.
    static int depth = 0;
    // Tested before the guard exists, so a refused call leaves the counter as it was. The guard's
    // destructor lowers it on every later way out, including the early returns and an exception
    // from a factory.
    if (depth > 2 * MAX_NESTING) {
        Log::line("[library] " + std::string(name) + ": nested too deep");
        return nullptr;
    }
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } guard;

    auto def = definition(name);
    auto fit = factories_.find(name);
    if (!def && fit == factories_.end()) {
        Log::line("[library] no library item \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::shared_ptr<DisplayObject> obj;
    // A factory takes precedence in making the object. If the name also has a definition, that
    // definition then fills the object below, which is how a class from code gets its content from
    // a file.
    if (fit != factories_.end()) {
        obj = fit->second();
        if (!obj) return nullptr;
    } else if (def->button) {
        obj = std::make_shared<SimpleButton>();
    } else {
        obj = std::make_shared<MovieClip>();
    }
    obj->setClassName(std::string(name));
    auto clip = std::dynamic_pointer_cast<MovieClip>(obj);
    if (def) {
        // Both have to hold: the object is a SimpleButton and the definition describes a button.
        // Otherwise a clip takes the whole definition, and an object that is neither clip nor
        // container is returned without using it.
        if (auto button = std::dynamic_pointer_cast<SimpleButton>(obj); button && def->button) {
            auto make = [&](const std::shared_ptr<const PlacedContent>& s) -> std::shared_ptr<DisplayObject> {
                return s ? makeContent(*s, *def) : nullptr;
            };
            button->setUpState(make(def->button->up));
            button->setOverState(make(def->button->over));
            button->setDownState(make(def->button->down));
            button->setHitTestState(make(def->button->hitTest));
        } else if (clip) {
            clip->setDefinition(def);
        } else if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(obj)) {
            // A container without a timeline takes what frame 1 shows.
            for (const Placement& p : def->placements) {
                // Frames start at 1, so a placement that begins later is not visible in frame 1
                // and is left out for good.
                if (p.firstFrame > 1) continue;
                auto child = makeContent(p.content, *def);
                if (!child) continue;
                child->setName(p.name);
                child->setX(p.x);
                child->setY(p.y);
                child->setScaleX(p.scaleX);
                child->setScaleY(p.scaleY);
                child->setRotation(p.rotation);
                child->setAlpha(p.alpha);
                child->setVisible(p.visible);
                if (p.colorTransform) child->setColorTransform(*p.colorTransform);
                c->addChild(child);
                // Called only after the child has its properties and its parent, so code run for
                // its first frame finds it in place.
                if (auto cc = std::dynamic_pointer_cast<MovieClip>(child)) cc->runPendingFirstFrame();
            }
        }
    }
    // Comes after the definition is set, and also runs for a clip that has only a factory.
    if (clip) clip->childrenReady();
    return obj;
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    for (const auto& [n, d] : definitions_) out.push_back(n);
    for (const auto& [n, f] : factories_)
        if (!definitions_.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine

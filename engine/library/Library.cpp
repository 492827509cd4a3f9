/*
 * Reads clip descriptions from JSON and builds display objects from them by name. Loading runs
 * from folder to file to text, where Reader turns each item into a ClipDefinition that
 * addDefinition stores under its name. create then combines two tables: a registered factory
 * decides which object is made, and a definition of the same name fills it. Placed symbols come
 * back into create through the makeSymbol callback, so building a clip can recurse. Both tables
 * are looked up at creation time, so factories may be registered before or after loading.
 */
#include "engine/library/Library.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/MovieClip.h"
#include "engine/display/SimpleButton.h"

namespace engine {

using nlohmann::json;

namespace {

// A plain pointer without ownership, null until setShared is called. Whoever sets it must reset it
// before the library is destroyed.
Library* sharedLibrary = nullptr;

// Thrown by the parsing helpers below and caught once per item in loadText, so bad input costs one
// item and not the whole file.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number loses whatever lies above its low 24 bits: 0xFF336699 gives 0x336699. A string needs
// six hex digits after an optional "#", so "#336699" gives the same colour while the short form
// "#fff" is refused. A failed conversion falls through to the throw at the end.
std::uint32_t readColor(const json& v) {
    if (v.is_number()) return v.get<std::uint32_t>() & 0xFFFFFF;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() == 6) {
            try {
                return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
            } catch (...) {
            }
        }
    }
    throw FormatError("bad colour " + v.dump());
}

// A missing argument takes the fallback, but one that is present with the wrong type is an error.
// Index 0 of a shape command is its name, so arguments count from 1.
double num(const json& a, std::size_t i, double fallback = 0) {
    if (i >= a.size()) return fallback;
    if (!a[i].is_number()) throw FormatError("expected a number in " + a.dump());
    return a[i].get<double>();
}

std::vector<double> numbers(const json& v) {
    std::vector<double> out;
    if (!v.is_array()) throw FormatError("expected a list of numbers, got " + v.dump());
    for (const auto& x : v) out.push_back(x.get<double>());
    return out;
}

// Translates one list such as ["moveTo", 10, 20] into a typed command. Arguments read with at()
// are required and throw when absent; those read with num() are optional. The size is tested
// before c[2] and c[5] because plain indexing past the end of a constant list is undefined.
GraphicsCommand readCommand(const json& c) {
    if (!c.is_array() || c.empty() || !c[0].is_string()) throw FormatError("bad shape command " + c.dump());
    const std::string op = c[0].get<std::string>();
    if (op == "beginFill") return gfx::BeginFill{readColor(c.at(1)), num(c, 2, 1)};
    if (op == "endFill") return gfx::EndFill{};
    if (op == "lineStyle") {
        // A bare ["lineStyle"] gets NaN as its thickness, which keeps it distinct from an explicit
        // thickness of 0.
        if (c.size() < 2) return gfx::LineStyle{std::numeric_limits<double>::quiet_NaN(), 0, 1};
        return gfx::LineStyle{num(c, 1), c.size() > 2 ? readColor(c[2]) : 0u, num(c, 3, 1)};
    }
    if (op == "beginGradientFill") {
        const std::string kind = c.at(1).get<std::string>();
        std::vector<std::uint32_t> colors;
        for (const auto& x : c.at(2)) colors.push_back(readColor(x));
        // The box may be left out or be shorter than five numbers; the missing ones count as 0. A
        // gradient kind other than "radial" is read as linear.
        const auto box = c.size() > 5 ? numbers(c[5]) : std::vector<double>{};
        auto at = [&](std::size_t i) { return i < box.size() ? box[i] : 0.0; };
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
    if (op == "drawRoundRect")
        return gfx::RoundRect{num(c, 1), num(c, 2), num(c, 3), num(c, 4), num(c, 5), num(c, 6, num(c, 5))};
    // The sixth argument of drawRoundRect above defaults to the fifth, so ["drawRoundRect", 0, 0,
    // 100, 50, 8] uses 8 for both.
    if (op == "drawCircle") return gfx::Circle{num(c, 1), num(c, 2), num(c, 3)};
    if (op == "drawEllipse") return gfx::Ellipse{num(c, 1), num(c, 2), num(c, 3), num(c, 4)};
    throw FormatError("unknown shape command \"" + op + "\"");
}

// Turns parsed JSON into definitions without creating display objects. It holds just the picture
// folder, and its methods recurse: an item contains content, a button's states are content again,
// and such content may hold another button.
class Reader {
public:
    explicit Reader(std::filesystem::path pictures) : pictures_(std::move(pictures)) {}

    // The first key found decides the kind, in the order tested here, so an object with both
    // "symbol" and "shape" is a symbol. With none of the keys it is a sprite. For a clip's child
    // the same object also carries its name and position.
    PlacedContent content(const json& j) const {
        PlacedContent c;
        if (j.contains("symbol")) {
            c.kind = PlacedContent::Kind::Symbol;
            c.symbol = j["symbol"].get<std::string>();
        } else if (j.contains("picture")) {
            c.kind = PlacedContent::Kind::Picture;
            // JSON text is UTF-8, and u8path says so; the ordinary path constructor would use the
            // platform's own narrow encoding on some systems.
            c.picture = (pictures_ / std::filesystem::u8path(j["picture"].get<std::string>())).string();
        } else if (j.contains("shape")) {
            c.kind = PlacedContent::Kind::Shape;
            for (const auto& cmd : j["shape"]) c.shape.commands.push_back(readCommand(cmd));
        } else if (j.contains("text")) {
            c.kind = PlacedContent::Kind::Text;
            const json& t = j["text"];
            // A plain string is a short form that sets the text and leaves the other fields as
            // TextContent initialises them. The object form assigns the values given below.
            if (t.is_string()) {
                c.text.text = t.get<std::string>();
            } else {
                TextContent& tc = c.text;
                tc.text = t.value("text", "");
                tc.width = t.value("width", 100.0);
                tc.height = t.value("height", 100.0);
                tc.multiline = t.value("multiline", false);
                tc.wordWrap = t.value("wordWrap", false);
                tc.selectable = t.value("selectable", false);
                tc.mouseEnabled = t.value("mouseEnabled", true);
                tc.autoSize = t.value("autoSize", "none");
                TextFormat& f = tc.format;
                // Format fields are assigned only when present, so an absent one keeps the state a
                // new TextFormat gives it instead of being forced to a value here.
                if (t.contains("font")) f.font = t["font"].get<std::string>();
                if (t.contains("size")) f.size = t["size"].get<double>();
                if (t.contains("color")) f.color = readColor(t["color"]);
                if (t.contains("bold")) f.bold = t["bold"].get<bool>();
                if (t.contains("italic")) f.italic = t["italic"].get<bool>();
                if (t.contains("underline")) f.underline = t["underline"].get<bool>();
                if (t.contains("align")) f.align = t["align"].get<std::string>();
                if (t.contains("leading")) f.leading = t["leading"].get<double>();
                if (t.contains("letterSpacing")) f.letterSpacing = t["letterSpacing"].get<double>();
            }
        } else if (j.contains("button")) {
            c.kind = PlacedContent::Kind::Button;
            c.button = button(j["button"]);
        } else {
            c.kind = PlacedContent::Kind::Sprite;
        }
        return c;
    }

    ButtonContent button(const json& b) const {
        ButtonContent out;
        auto state = [&](const char* key) -> std::shared_ptr<const PlacedContent> {
            // A state that is not described stays null, and create passes that null on to the
            // button.
            if (!b.contains(key)) return nullptr;
            return std::make_shared<PlacedContent>(content(b[key]));
        };
        out.up = state("up");
        out.over = state("over");
        out.down = state("down");
        out.hitTest = state("hit");
        return out;
    }

    // Builds one library item. The name is required and at() throws without it; most other keys
    // have defaults. A button returns early, so frames, labels and children beside it are ignored.
    ClipDefinition item(const json& j) const {
        ClipDefinition d;
        d.name = j.at("name").get<std::string>();
        if (j.contains("button")) {
            d.button = button(j["button"]);
            return d;
        }
        // At least one frame, which also keeps the lower bound of the later clamps from exceeding
        // the upper one.
        d.totalFrames = std::max(1, j.value("frames", 1));
        if (j.contains("labels")) {
            for (const auto& [label, frame] : j["labels"].items())
                d.labels.emplace_back(label, std::clamp(frame.get<int>(), 1, d.totalFrames));
            // The JSON object yields its labels in alphabetical order. A stable sort by frame
            // keeps that order for labels that share a frame, so the result does not vary.
            std::stable_sort(d.labels.begin(), d.labels.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        if (j.contains("stop")) {
            for (const auto& f : j["stop"]) d.stopFrames.push_back(f.get<int>());
        }
        if (j.contains("children")) {
            for (const auto& cj : j["children"]) {
                Placement p;
                p.name = cj.value("name", "");
                p.content = content(cj);
                p.x = cj.value("x", 0.0);
                p.y = cj.value("y", 0.0);
                p.scaleX = cj.value("scaleX", 1.0);
                p.scaleY = cj.value("scaleY", 1.0);
                p.rotation = cj.value("rotation", 0.0);
                p.alpha = cj.value("alpha", 1.0);
                p.visible = cj.value("visible", true);
                // Without "frames" the child is present for the whole length of the clip.
                p.firstFrame = 1;
                p.lastFrame = d.totalFrames;
                if (cj.contains("frames")) {
                    const json& f = cj["frames"];
                    if (f.is_number()) {
                        p.firstFrame = p.lastFrame = f.get<int>();
                    } else {
                        p.firstFrame = f.at(0).get<int>();
                        p.lastFrame = f.size() > 1 ? f[1].get<int>() : p.firstFrame;
                    }
                }
                // The first frame is clamped before it serves as the lower bound for the last. In
                // a clip of 10 frames, a single 3 gives 3 to 3, [4, 20] gives 4 to 10, and the
                // reversed [8, 2] gives 8 to 8.
                p.firstFrame = std::clamp(p.firstFrame, 1, d.totalFrames);
                p.lastFrame = std::clamp(p.lastFrame, p.firstFrame, d.totalFrames);
                p.startFrame = cj.value("start", 1);
                p.mask = cj.value("mask", "");
                if (cj.contains("colorTransform")) {
                    const json& ct = cj["colorTransform"];
                    ColorTransform t;
                    t.redMultiplier = ct.value("redMultiplier", 1.0);
                    t.greenMultiplier = ct.value("greenMultiplier", 1.0);
                    t.blueMultiplier = ct.value("blueMultiplier", 1.0);
                    t.alphaMultiplier = ct.value("alphaMultiplier", 1.0);
                    t.redOffset = ct.value("redOffset", 0.0);
                    t.greenOffset = ct.value("greenOffset", 0.0);
                    t.blueOffset = ct.value("blueOffset", 0.0);
                    t.alphaOffset = ct.value("alphaOffset", 0.0);
                    // Set only when the key is present, so create can tell no transform from a
                    // neutral one. Missing fields are neutral: multipliers 1, offsets 0.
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
    // Directory order is unspecified, and a later definition replaces an earlier one of the same
    // name. Sorting makes the winner the same on each run.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // The load comes before && so that one bad file does not stop the rest.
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

// Accepts three shapes: an object with an "items" list, a list of items, or one item on its own.
// Items are added as they are read, so false can mean that some were bad while the good ones are
// already usable.
bool Library::loadText(std::string_view text, std::string_view origin) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Log::line("[library] " + std::string(origin) + ": not valid JSON");
        return false;
    }
    const json* items = &doc;
    // Declared out here because `items` may point to it until the loop ends.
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
    for (const auto& j : *items) {
        try {
            addDefinition(reader.item(j));
        } catch (const std::exception& e) {
            Log::line("[library] " + std::string(origin) + ": bad item " + j.value("name", "?") + ": " + e.what());
            ok = false;
        }
    }
    return ok;
}

void Library::addDefinition(ClipDefinition definition) {
    auto def = std::make_shared<ClipDefinition>(std::move(definition));
    // Definitions make their placed symbols through this library, which must outlive them.
    def->makeSymbol = [this](const std::string& name) { return create(name); };
    // Copied before the pointer is moved into the map, since def is empty afterwards. Assigning
    // replaces an earlier definition, while holders of the old shared pointer keep it alive.
    const std::string name = def->name;
    definitions_[name] = std::move(def);
}

void Library::registerFactory(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool Library::hasClass(std::string_view name) const {
    return definitions_.find(name) != definitions_.end() || factories_.find(name) != factories_.end();
}

bool Library::hasDefinition(std::string_view name) const { return definitions_.find(name) != definitions_.end(); }

// Null for a name that has a factory but no definition, even though hasClass is true for it.
std::shared_ptr<const ClipDefinition> Library::definition(std::string_view name) const {
    auto it = definitions_.find(name);
    return it == definitions_.end() ? nullptr : it->second;
}

// Makes a new object on each call, or returns null when the name is unknown, the nesting is too
// deep or the factory yields nothing.
std::shared_ptr<DisplayObject> Library::create(std::string_view name) const {
    // A clip that (through its children) contains itself would never finish.
    static int depth = 0;
    // The count covers calls still in progress, across library objects. The outermost call sees 0,
    // so 65 may be nested and the 66th is refused.
    if (depth > 64) {
        Log::line("[library] " + std::string(name) + ": nested too deep");
        return nullptr;
    }
    // Declared after the test, so a refused call does not change the count. The destructor lowers
    // it again on every later way out, exceptions included.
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
    // The factory wins over the definition's own kind, which lets a custom class take its content
    // from the clip files.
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
        // Needs both a button object and button data. When a factory returned some other type for
        // a button item, the branches below handle it.
        if (auto button = std::dynamic_pointer_cast<SimpleButton>(obj); button && def->button) {
            auto make = [&](const std::shared_ptr<const PlacedContent>& s) -> std::shared_ptr<DisplayObject> {
                return s ? makeContent(*s, *def) : nullptr;
            };
            button->setUpState(make(def->button->up));
            button->setOverState(make(def->button->over));
            button->setDownState(make(def->button->down));
            button->setHitTestState(make(def->button->hitTest));
        } else if (clip) {
            // A clip receives the definition whole, not a copy of its first frame as the plain
            // container below does.
            clip->setDefinition(def);
        } else if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(obj)) {
            // A container without a timeline takes what frame 1 shows.
            for (const Placement& p : def->placements) {
                if (p.firstFrame > 1) continue;
                auto child = makeContent(p.content, *def);
                // A child that cannot be made is left out, and the remaining ones are still
                // placed.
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
                // Run after the child has its properties and its parent, so first-frame code can
                // find both.
                if (auto cc = std::dynamic_pointer_cast<MovieClip>(child)) cc->runPendingFirstFrame();
            }
        }
    }
    // Comes after the definition is applied, and also runs for clips a factory made without one.
    if (clip) clip->childrenReady();
    return obj;
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    for (const auto& [n, d] : definitions_) out.push_back(n);
    // Names in both tables are listed once. The factory names are appended behind the definitions,
    // so the combined list has to be sorted.
    for (const auto& [n, f] : factories_)
        if (!definitions_.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine

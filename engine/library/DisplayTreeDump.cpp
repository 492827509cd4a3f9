/*
 * Flattens the display tree into a JSON list and finds an object again from a path in that list.
 * Both directions share rootClip and the "#index" form, so they must agree on which clip is the
 * root and how children are counted. dumpObject walks down and passes along the path and the
 * visibility so far; resolveDisplayPath walks the same steps with one segment at a time.
 */
#include "engine/library/DisplayTreeDump.h"

#include <nlohmann/json.hpp>

#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

std::shared_ptr<MovieClip> rootClip(const Stage& stage) {
    for (const auto& c : stage.children())
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(c)) return clip;
    return nullptr;
}

std::string segment(const DisplayObject& o, int index) {
    return o.name().empty() ? "#" + std::to_string(index) : o.name();
}

void dumpObject(const DisplayObject& o, const std::string& path, bool shown, ordered_json& out) {
    // One hidden ancestor makes this false for the whole branch below, yet hidden objects are
    // still listed.
    const bool visible = shown && o.visible();
    ordered_json e;
    e["path"] = path;
    e["class"] = o.className();
    if (auto* clip = dynamic_cast<const MovieClip*>(&o)) {
        e["frame"] = clip->currentFrame();
        e["label"] = clip->currentLabel();
    }
    e["visible"] = visible;
    const Rectangle b = o.getBounds(nullptr);
    e["bounds"] = {b.x, b.y, b.width, b.height};
    // Added before the children, so a parent precedes its descendants in the list.
    out.push_back(std::move(e));
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        int i = 0;
        for (const auto& ch : c->children()) {
            dumpObject(*ch, path.empty() ? segment(*ch, i) : path + "." + segment(*ch, i), visible, out);
            ++i;
        }
    }
}

}  // namespace

std::string dumpDisplayTree(const Stage& stage, bool pretty) {
    ordered_json doc;
    auto root = rootClip(stage);
    doc["frame"] = root ? root->currentFrame() : 0;
    doc["label"] = root ? root->currentLabel() : "";
    ordered_json objects = ordered_json::array();
    int i = 0;
    for (const auto& ch : stage.children()) {
        if (ch == root) {
            // Paths below the root start from it; the root itself is "root".
            ordered_json part = ordered_json::array();
            // An empty path makes the children's paths start with their own segment. The root's
            // entry comes out first, so part[0] is the one to rename.
            dumpObject(*ch, "", stage.visible(), part);
            part[0]["path"] = "root";
            for (auto& x : part) objects.push_back(std::move(x));
        } else {
            dumpObject(*ch, "stage." + segment(*ch, i), stage.visible(), objects);
        }
        // Counts the root too, so "stage.#2" is the index getChildAt expects.
        ++i;
    }
    doc["objects"] = std::move(objects);
    return pretty ? doc.dump(2) : doc.dump();
}

std::shared_ptr<DisplayObject> resolveDisplayPath(Stage& stage, std::string_view path) {
    std::shared_ptr<DisplayObject> at;
    // Moves `at` down one level. It fails when the current object is not a container, the number
    // cannot be parsed or no such child exists.
    auto next = [&](std::string_view seg) {
        auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(at);
        if (!c) return false;
        if (!seg.empty() && seg[0] == '#') {
            int idx = -1;
            try {
                idx = std::stoi(std::string(seg.substr(1)));
            } catch (...) {
                return false;
            }
            at = c->getChildAt(idx);
        } else {
            at = c->getChildByName(seg);
        }
        return at != nullptr;
    };
    std::size_t pos = 0;
    auto take = [&]() {
        const std::size_t dot = path.find('.', pos);
        std::string_view seg = path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        // One past the end means no segments remain. For "a." the position stops at the size
        // itself, so the empty last segment is still seen and refused.
        pos = dot == std::string_view::npos ? path.size() + 1 : dot + 1;
        return seg;
    };
    const std::string_view first = path.substr(0, path.find('.'));
    if (first == "stage") {
        at = std::static_pointer_cast<DisplayObject>(stage.shared_from_this());
        take();
    } else {
        at = rootClip(stage);
        if (!at) return nullptr;
        // Any other first word is a child of the root and is left for the loop to look up.
        if (first == "root") take();
    }
    while (pos <= path.size()) {
        std::string_view seg = take();
        if (seg.empty()) return nullptr;
        if (!next(seg)) return nullptr;
    }
    return at;
}

}  // namespace engine

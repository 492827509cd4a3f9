/*
 * Reads and writes properties through dotted paths that start at a display object. Every segment
 * but the last is walked through member, and the last one names the property. At each object its
 * own IPopupPropertyHost answers first, and the general display properties or named children are
 * the fallback. Writing also knows two frame commands, which reading does not.
 */
#include "src/privacy/PopupPaths.h"

#include <cmath>
#include <vector>

#include "engine/display/MovieClip.h"
#include "src/privacy/IPopupPropertyHost.h"
#include "src/privacy/PopupValue.h"

namespace {

// Splits at dots into views of `path`; false when there are too many segments or an empty one.
bool splitPath(std::string_view path, std::string_view (&out)[PopupPaths::MAX_SEGMENTS], std::size_t& count) {
    count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        std::string_view seg = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The count is tested before the write below, so `out` cannot overrun. An empty path,
        // "a..b" and "a." all fail here through their empty segment.
        if (seg.empty() || count == PopupPaths::MAX_SEGMENTS) return false;
        out[count++] = seg;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

bool allDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Picks between a frame number and a frame label. Numbers, booleans and null go by number, and
// everything else is turned into text first.
void gotoFrame(engine::MovieClip& clip, const engine::Value& value, bool play) {
    if (value.isNumber() || value.isBool() || value.isNull()) {
        int frame = PopupValue::toWhole(value);
        play ? clip.gotoAndPlay(frame) : clip.gotoAndStop(frame);
        return;
    }
    std::string text = PopupValue::toText(value);
    // A label wins over a number: the text "3" goes to the label "3" if the clip has one, and
    // otherwise to frame 3. Description parameters arrive as text, so plain frame numbers depend
    // on this branch.
    if (!clip.hasLabel(text) && allDigits(text)) {
        int frame = PopupValue::toWhole(PopupValue::parseNumber(text));
        play ? clip.gotoAndPlay(frame) : clip.gotoAndStop(frame);
        return;
    }
    play ? clip.gotoAndPlay(std::string_view(text)) : clip.gotoAndStop(std::string_view(text));
}

}  // namespace

// The result tells whether the name is known, not whether the value was applied: x with a value
// that is not finite returns true and leaves the object as it was.
bool PopupPaths::setDisplayProperty(engine::DisplayObject& object, std::string_view name, const engine::Value& value) {
    if (name == "visible") {
        object.setVisible(PopupValue::toBool(value));
        return true;
    }
    static constexpr std::string_view numeric[] = {"x",        "y",     "scaleX", "scaleY",
                                                   "rotation", "alpha", "width",  "height"};
    for (auto n : numeric) {
        if (name != n) continue;
        double d = PopupValue::toNumber(value);
        // A number that is not finite would break the object's transform; it is not applied.
        if (std::isfinite(d)) object.setProperty(name, d);
        return true;
    }
    return false;
}

bool PopupPaths::getDisplayProperty(const engine::DisplayObject& object, std::string_view name, engine::Value& out) {
    if (name == "visible") {
        out = object.visible();
        return true;
    }
    if (name == "width") {
        out = object.width();
        return true;
    }
    if (name == "height") {
        out = object.height();
        return true;
    }
    double d = 0;
    // Names are tested before the object is asked, so only these six reach its getProperty. `out`
    // is written only when the read succeeds.
    if (name == "x" || name == "y" || name == "scaleX" || name == "scaleY" || name == "rotation" || name == "alpha") {
        if (!object.getProperty(name, d)) return false;
        out = d;
        return true;
    }
    return false;
}

bool PopupPaths::setProperty(engine::DisplayObject& object, std::string_view name, const engine::Value& value) {
    // Asking the host first lets an element give a name such as "width" its own meaning. Only when
    // it declines does the plain display property apply.
    if (auto* host = dynamic_cast<IPopupPropertyHost*>(&object); host && host->setPopupProperty(name, value))
        return true;
    return setDisplayProperty(object, name, value);
}

bool PopupPaths::getProperty(const engine::DisplayObject& object, std::string_view name, engine::Value& out) {
    if (auto* host = dynamic_cast<const IPopupPropertyHost*>(&object); host && host->getPopupProperty(name, out))
        return true;
    return getDisplayProperty(object, name, out);
}

std::shared_ptr<engine::DisplayObject> PopupPaths::member(const engine::DisplayObject& object, std::string_view name) {
    // A part the host names hides a child of the same instance name; the children are searched
    // only when the host has no such part.
    if (auto* host = dynamic_cast<const IPopupPropertyHost*>(&object))
        if (auto part = host->popupMember(name)) return part;
    if (auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object))
        return container->getChildByName(name);
    return nullptr;
}

// For "btn_ok.txt.textSize" the walk goes from the target to btn_ok, then to its txt, and sets
// textSize there. A path of one segment skips the walk and acts on the target itself.
bool PopupPaths::set(engine::DisplayObject& target, std::string_view path, const engine::Value& value) {
    std::string_view segs[MAX_SEGMENTS];
    std::size_t count = 0;
    if (!splitPath(path, segs, count)) return false;
    engine::DisplayObject* object = &target;
    std::shared_ptr<engine::DisplayObject> hold;  // keeps what the walk reached alive
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // The next member is looked up before the assignment releases the previous one, so
        // `object` stays valid during the call.
        hold = member(*object, segs[i]);
        // Writing passes only through movie clips, while get walks through any display object.
        if (!hold || !dynamic_cast<engine::MovieClip*>(hold.get())) return false;
        object = hold.get();
    }
    std::string_view last = segs[count - 1];
    // frameS stops at the frame and frameP plays from it. On a clip they are handled before its
    // host is asked; on any other object they are treated as ordinary property names.
    if (last == "frameS" || last == "frameP") {
        if (auto* clip = dynamic_cast<engine::MovieClip*>(object)) {
            gotoFrame(*clip, value, last == "frameP");
            return true;
        }
    }
    return setProperty(*object, last, value);
}

bool PopupPaths::get(const engine::DisplayObject& target, std::string_view path, engine::Value& out) {
    std::string_view segs[MAX_SEGMENTS];
    std::size_t count = 0;
    if (!splitPath(path, segs, count)) return false;
    const engine::DisplayObject* object = &target;
    std::shared_ptr<engine::DisplayObject> hold;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        hold = member(*object, segs[i]);
        if (!hold) return false;
        object = hold.get();
    }
    return getProperty(*object, segs[count - 1], out);
}

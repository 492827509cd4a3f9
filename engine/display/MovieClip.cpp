/*
 * Drives a clip along its timeline. Gotos, playback and the "frame" property all end in
 * enterFrame, which sets frame_, raises entrySerial_, brings the placed children into line through
 * syncPlacements and then runs the frame's script. placed_ runs parallel to the definition's
 * placements, with null for a placement that has no live instance, while scripts_ is indexed by
 * frame minus one. A new clip also sits in a registry until its first-frame script has run or
 * another frame is entered.
 */
#include "engine/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/display/FrameRegistry.h"

namespace engine {

namespace detail {
// Holds raw pointers, so a clip has to leave it before it dies. The function-local static exists
// from its first use, whichever clip is built first.
PassRegistry<MovieClip>& pendingFirstFrameRegistry() {
    static PassRegistry<MovieClip> r;
    return r;
}
}  // namespace detail

namespace {
std::string describe(const MovieClip& c) {
    if (!c.className().empty()) return c.className();
    if (!c.name().empty()) return c.name();
    return "clip";
}
}  // namespace

MovieClip::MovieClip() {
    detail::pendingFirstFrameRegistry().add(this);
    inPendingRegistry_ = true;
}

MovieClip::~MovieClip() {
    if (inPendingRegistry_) detail::pendingFirstFrameRegistry().remove(this);
}

void MovieClip::setDefinition(std::shared_ptr<const ClipDefinition> definition) {
    def_ = std::move(definition);
    if (!def_) return;
    // Only ever grows the list, so scripts added before the definition arrived survive.
    scripts_.resize(std::max<std::size_t>(scripts_.size(), std::size_t(std::max(def_->totalFrames, 1))));
    placed_.assign(def_->placements.size(), nullptr);
    frame_ = 1;
    ++entrySerial_;
    // Frame 0 lies outside the 1-based frames, so each placement covering frame 1 counts as newly
    // entered.
    syncPlacements(0, 1);
    touch();
}

int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, totalFrames()); }

int MovieClip::resolveLabel(std::string_view label) const {
    const int f = def_ ? def_->frameOfLabel(label) : 0;
    if (f == 0) Log::line("[display] " + describe(*this) + ": no frame label \"" + std::string(label) + "\"");
    return f;
}

void MovieClip::gotoAndStop(int frame) {
    // Set before the frame is entered, so that the frame's own script has the last word on playing
    // or stopping.
    playing_ = false;
    frame = clampFrame(frame);
    if (frame != frame_) enterFrame(frame);
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    frame = clampFrame(frame);
    if (frame != frame_) enterFrame(frame);
}

void MovieClip::gotoAndStop(std::string_view label) {
    // An unknown label resolves to 0 and skips the goto, leaving even the play state as it was.
    if (const int f = resolveLabel(label)) gotoAndStop(f);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    if (const int f = resolveLabel(label)) gotoAndPlay(f);
}

void MovieClip::nextFrame() { gotoAndStop(frame_ + 1); }
void MovieClip::prevFrame() { gotoAndStop(frame_ - 1); }

std::string MovieClip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    // Labels need not be sorted: the highest frame not past the current one wins. With labels on 1
    // and 10, frame 7 reports the one on 1; if two share a frame, the later in the list wins.
    if (def_)
        for (const auto& [label, f] : def_->labels)
            if (f <= frame_ && f >= bestFrame) {
                best = label;
                bestFrame = f;
            }
    return best;
}

std::string MovieClip::currentFrameLabel() const {
    if (def_)
        for (const auto& [label, f] : def_->labels)
            if (f == frame_) return label;
    return {};
}

bool MovieClip::hasLabel(std::string_view label) const { return def_ && def_->frameOfLabel(label) != 0; }

const std::vector<std::pair<std::string, int>>& MovieClip::currentLabels() const {
    // Gives a clip without a definition something lasting to return a reference to.
    static const std::vector<std::pair<std::string, int>> none;
    return def_ ? def_->labels : none;
}

void MovieClip::addFrameScript(int frame, FrameScript script) {
    if (frame < 1) return;
    if (scripts_.size() < std::size_t(frame)) scripts_.resize(std::size_t(frame));
    scripts_[std::size_t(frame) - 1] = std::move(script);
}

void MovieClip::advance() {
    // Playback holds until the waiting first script has run, or that script would be skipped. A
    // one-frame clip never re-enters its frame, so its script does not repeat.
    if (pendingFirst_ || totalFrames() <= 1) return;
    enterFrame(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

void MovieClip::runPendingFirstFrame() {
    if (!pendingFirst_) return;
    // Cleared before the script runs, so a nested call from inside it cannot run it twice.
    pendingFirst_ = false;
    if (inPendingRegistry_) {
        detail::pendingFirstFrameRegistry().remove(this);
        inPendingRegistry_ = false;
    }
    // Uses frame_ rather than 1 because startAt may have moved the clip: one placed with start
    // frame 5 runs the script of frame 5 here.
    runScript(frame_);
}

void MovieClip::runPendingFirstFrames() {
    detail::pendingFirstFrameRegistry().pass([](MovieClip* c) {
        // Holds the clip alive while its script runs; a clip that no shared_ptr owns is passed
        // over.
        auto keep = c->weak_from_this().lock();
        if (keep) c->runPendingFirstFrame();
    });
}

void MovieClip::enterFrame(int frame) {
    const int from = frame_;
    frame_ = frame;
    // Remembers this entry. If a child's script sends this clip elsewhere during syncPlacements,
    // the nested entry raises the counter and runs its own script, and the outer one must then
    // stop.
    const std::uint64_t serial = ++entrySerial_;
    // Entering another frame settles the first frame: its waiting script never runs.
    if (pendingFirst_) {
        pendingFirst_ = false;
        if (inPendingRegistry_) {
            detail::pendingFirstFrameRegistry().remove(this);
            inPendingRegistry_ = false;
        }
    }
    touch();
    syncPlacements(from, frame);
    if (entrySerial_ != serial) return;  // a child's first-frame script moved this clip on
    runScript(frame);
}

// Unlike enterFrame it leaves pendingFirst_ set, so the script of the start frame runs later
// through runPendingFirstFrame, once the clip has its parent.
void MovieClip::startAt(int frame) {
    frame = clampFrame(frame);
    if (frame == frame_) return;
    const int from = frame_;
    frame_ = frame;
    ++entrySerial_;
    touch();
    syncPlacements(from, frame);
}

void MovieClip::runScript(int frame) {
    // The definition's stop comes before the script, so a script calling play() overrides it.
    if (def_ && def_->stopsAt(frame)) playing_ = false;
    if (frame < 1 || std::size_t(frame) > scripts_.size() || !scripts_[std::size_t(frame) - 1]) return;
    // A copy: the script may replace itself.
    FrameScript script = scripts_[std::size_t(frame) - 1];
    // The script may drop the last outside reference to this clip, which the error messages below
    // still read.
    auto keep = weak_from_this().lock();
    try {
        script();
    } catch (const std::exception& e) {
        Log::line("[display] frame " + std::to_string(frame) + " of " + describe(*this) + " failed: " + e.what());
    } catch (...) {
        Log::line("[display] frame " + std::to_string(frame) + " of " + describe(*this) + " failed");
    }
}

void MovieClip::syncPlacements(int from, int to) {
    if (!def_ || def_->placements.empty()) return;
    const auto& ps = def_->placements;
    auto spans = [](const Placement& p, int f) { return f >= p.firstFrame && f <= p.lastFrame; };

    // Children whose span ends (or is left by a jump) go first, topmost first.
    for (std::size_t i = ps.size(); i-- > 0;) {
        if (!placed_[i]) continue;
        // An instance survives only if both frames lie in its span: with a span of 3 to 6, going
        // from 4 to 6 keeps it and going from 4 to 7 removes it.
        if (spans(ps[i], to) && spans(ps[i], from)) continue;
        std::shared_ptr<DisplayObject> c = std::move(placed_[i]);
        placed_[i] = nullptr;
        // A child that code has moved to another parent stays there; the timeline merely forgets
        // it.
        if (c->parentRaw() == this) removeChild(c.get());
    }
    std::vector<std::shared_ptr<MovieClip>> placedClips;
    bool anyNew = false;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        // A placement whose content could not be made still has an empty slot, so it is tried
        // again at each later frame entry within its span.
        if (placed_[i] || !spans(ps[i], to)) continue;
        place(i, placedClips);
        anyNew = true;
    }
    // Waits until all placements are in, since a mask may come later in the list than the child it
    // masks.
    if (anyNew) applyMasks();
    // Placed clips run their waiting first-frame scripts before this frame's script.
    for (const auto& c : placedClips)
        if (c->parentRaw() == this) c->runPendingFirstFrame();
}

void MovieClip::place(std::size_t index, std::vector<std::shared_ptr<MovieClip>>& placedClips) {
    const Placement& p = def_->placements[index];
    std::shared_ptr<DisplayObject> obj = makeContent(p.content, *def_);
    if (!obj) {
        Log::line("[display] " + describe(*this) + ": cannot make placed child \"" + p.name + "\"" +
                  (p.content.symbol.empty() ? std::string() : " (" + p.content.symbol + ")"));
        return;
    }
    obj->setName(p.name);
    obj->setX(p.x);
    obj->setY(p.y);
    obj->setScaleX(p.scaleX);
    obj->setScaleY(p.scaleY);
    obj->setRotation(p.rotation);
    obj->setAlpha(p.alpha);
    obj->setVisible(p.visible);
    if (p.colorTransform) obj->setColorTransform(*p.colorTransform);
    auto clip = std::dynamic_pointer_cast<MovieClip>(obj);
    // Done before the clip is added, so it joins the display list already on its start frame with
    // that frame's children.
    if (clip && p.startFrame != 1) clip->startAt(p.startFrame);

    // Depth: just above the nearest lower placement present, else just below the nearest
    // higher one, else at the bottom (below children added by code).
    int at = 0;
    bool found = false;
    // Placements are listed from bottom to top. If the nearest lower one present is at child index
    // 2, the new child goes in at 3; if there is none and the nearest higher one is at 5, it takes
    // 5 and pushes that one up.
    for (std::size_t j = index; j-- > 0;)
        if (placed_[j] && placed_[j]->parentRaw() == this) {
            at = getChildIndex(placed_[j].get()) + 1;
            found = true;
            break;
        }
    if (!found)
        for (std::size_t j = index + 1; j < placed_.size(); ++j)
            if (placed_[j] && placed_[j]->parentRaw() == this) {
                at = getChildIndex(placed_[j].get());
                break;
            }
    placed_[index] = obj;
    addChildAt(obj, at);
    if (clip && clip->pendingFirst_) placedClips.push_back(clip);
}

void MovieClip::applyMasks() {
    const auto& ps = def_->placements;
    // Goes over all placements, not just the new ones, so a child that stayed is linked to a fresh
    // instance of its mask. The first live placement with the mask's name is used, never the child
    // itself.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (ps[i].mask.empty() || !placed_[i]) continue;
        for (std::size_t j = 0; j < ps.size(); ++j)
            if (j != i && placed_[j] && ps[j].name == ps[i].mask) {
                placed_[i]->setMask(placed_[j]);
                break;
            }
    }
}

bool MovieClip::getProperty(std::string_view name, double& out) const {
    if (name == "frame") {
        out = frame_;
        return true;
    }
    return Sprite::getProperty(name, out);
}

bool MovieClip::setProperty(std::string_view name, double value) {
    if (name == "frame") {
        // Rounds to the nearest frame, so 4.6 goes to frame 5, and stops playback. A value that is
        // not finite changes nothing but still counts as handled.
        if (std::isfinite(value)) gotoAndStop(static_cast<int>(std::lround(value)));
        return true;
    }
    return Sprite::setProperty(name, value);
}

}  // namespace engine

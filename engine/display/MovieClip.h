#pragma once
// A Sprite with a timeline.
//
// Frames are numbered from 1; addFrameScript takes the 1-based frame number too. Entering a
// frame (by playback or a goto) first brings the placed children of the definition into line
// with that frame — children whose span goes on keep their identity, a span entered again
// gets a fresh instance, children added by code are left alone — then runs, in depth order,
// the pending first-frame scripts of the children just placed, then the frame's own script.
// A goto to the current frame changes only play/stop. Skipped frames' scripts never run.
// Frame numbers clamp to [1, totalFrames]; unknown labels are logged and ignored.
//
// First frame of a new clip: the clip is on frame 1 with its frame-1 children at once, but
// its frame-1 script waits. A clip placed by a parent's timeline runs it right after being
// placed (so it sees its parent and root). A clip made in code runs it at the next
// Stage::advanceTimelines(), on or off the display list — unless a goto to another frame
// came first, in which case only that frame's script ran.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/ClipDefinition.h"
#include "engine/display/Sprite.h"

namespace engine {

class MovieClip : public Sprite {
public:
    using FrameScript = std::function<void()>;

    // One empty frame.
    MovieClip();
    ~MovieClip() override;

    // Gives the clip its frames and builds frame 1's children (placed clips among them run
    // their first-frame scripts). Meant for a fresh clip; the library calls it.
    void setDefinition(std::shared_ptr<const ClipDefinition> definition);
    const std::shared_ptr<const ClipDefinition>& definition() const { return def_; }
    // Called by the library once the definition's first-frame children exist: the place for
    // what a constructor would do with placed children.
    virtual void childrenReady() {}

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    // One frame on / back, then stop (clamped: no wrap).
    void nextFrame();
    void prevFrame();

    int currentFrame() const { return frame_; }
    int totalFrames() const { return def_ ? def_->totalFrames : 1; }
    // The label of the current frame or the nearest one before it; empty if none.
    std::string currentLabel() const;
    // The label on exactly the current frame; empty if none.
    std::string currentFrameLabel() const;
    bool hasLabel(std::string_view label) const;
    const std::vector<std::pair<std::string, int>>& currentLabels() const;

    // Sets (or with an empty function removes) the script of a 1-based frame.
    void addFrameScript(int frame, FrameScript script);

    // For clips that act as buttons (hand cursor is Sprite's buttonMode).
    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }

    // Playback: one frame on, the last looping to 1. The stage calls it for playing clips.
    void advance();
    // Runs the frame-1 script now if it is still waiting (see above).
    void runPendingFirstFrame();
    bool firstFramePending() const { return pendingFirst_; }
    // Runs the waiting frame-1 scripts of every clip made in code, in creation order.
    static void runPendingFirstFrames();

    bool getProperty(std::string_view name, double& out) const override;
    bool setProperty(std::string_view name, double value) override;

private:
    std::shared_ptr<const ClipDefinition> def_;
    int frame_ = 1;
    bool playing_ = true;
    bool enabled_ = true;
    bool pendingFirst_ = true;
    bool inPendingRegistry_ = false;
    std::uint64_t entrySerial_ = 0;                       // grows with every frame entry (nested gotos detect it)
    std::vector<FrameScript> scripts_;                    // index frame − 1
    std::vector<std::shared_ptr<DisplayObject>> placed_;  // per placement, the live instance

    void enterFrame(int frame);
    // Moves to `frame` building its children, but leaves its script waiting (a placed clip's
    // start frame).
    void startAt(int frame);
    void syncPlacements(int from, int to);
    void applyMasks();
    int clampFrame(int frame) const;
    int resolveLabel(std::string_view label) const;  // 0 when unknown (logged)
    void runScript(int frame);
    void place(std::size_t index, std::vector<std::shared_ptr<MovieClip>>& placedClips);
};

}  // namespace engine

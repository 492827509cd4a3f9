#pragma once
// The top of the display tree: design size, frame rate, the per-tick passes, and the
// routing of pointer and key input to display objects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

class InteractiveObject;
class MovieClip;

class Stage : public DisplayObjectContainer {
public:
    Stage();
    ~Stage() override;

    // The design size, whatever the window's size.
    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double w, double h);
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps; }
    const std::string& align() const { return align_; }
    void setAlign(std::string v) { align_ = std::move(v); }
    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(std::string v) { scaleMode_ = std::move(v); }
    const std::string& displayState() const { return displayState_; }
    void setDisplayState(std::string v) { displayState_ = std::move(v); }
    const std::string& quality() const { return quality_; }
    void setQuality(std::string v) { quality_ = std::move(v); }
    double fullScreenWidth() const { return fullScreenWidth_; }
    double fullScreenHeight() const { return fullScreenHeight_; }
    void setFullScreenSize(double w, double h) {
        fullScreenWidth_ = w;
        fullScreenHeight_ = h;
    }

    // --- per-tick passes ---
    // ENTER_FRAME to every object listening for it, on or off the list, in registration order.
    // Objects that start listening during the pass wait for the next one; objects removed or
    // destroyed during it are skipped.
    void dispatchEnterFrame();
    // Every playing clip on the stage moves one frame (parents before children; clips placed
    // during the pass wait), then the waiting frame-1 scripts of clips made in code run.
    void advanceTimelines();

    // --- pointer input, stage coordinates ---
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerIsDown() const { return pointerDown_; }
    // The object pointer events at (x, y) go to: the topmost visible, mouse-enabled
    // interactive object there, or the stage.
    std::shared_ptr<InteractiveObject> targetAt(double x, double y);
    // Whether the deepest interactive object under the pointer, or an ancestor, asks for a hand.
    bool cursorWantsHand();

    // --- keys ---
    void keyDown(std::uint32_t keyCode, std::uint32_t charCode = 0);
    void keyUp(std::uint32_t keyCode, std::uint32_t charCode = 0);

    // The pointer position of the stage that saw input last (for objects off the list).
    static Point lastPointer();

    // Large removals: a subtree of at least this many objects leaving the stage at once (a
    // screen or a panel going, not a sticker moved about).
    static constexpr std::size_t kLargeRemoval = 32;
    // How many objects have left this stage in large removals so far.
    std::uint64_t departures() const { return departures_; }
    // The display tree tells of every subtree that leaves, by its number of objects.
    void noteDeparture(std::size_t objects) {
        if (objects >= kLargeRemoval) departures_ += objects;
    }

private:
    double stageWidth_ = 1280, stageHeight_ = 768, frameRate_ = 30;
    double fullScreenWidth_ = 1280, fullScreenHeight_ = 768;
    std::string align_, scaleMode_ = "showAll", displayState_ = "normal", quality_ = "high";
    double pointerX_ = 0, pointerY_ = 0;
    bool pointerDown_ = false;
    std::weak_ptr<InteractiveObject> over_;
    std::weak_ptr<InteractiveObject> pressed_;
    std::vector<std::weak_ptr<MovieClip>> timelineBuffer_;
    std::uint64_t departures_ = 0;

    void movePointer(double x, double y);
    std::shared_ptr<InteractiveObject> updateOver();
    void sendMouse(const std::shared_ptr<InteractiveObject>& target, const char* type, bool bubbles,
                   const std::shared_ptr<DisplayObject>& related = nullptr);
    void collectPlaying(DisplayObject* node);
};

}  // namespace engine

#pragma once
// The settings button ("BtnConfigMc"): a gear toggle and a menu that hosts the privacy
// service's two shared buttons. Its holder clip puts it on a screen; once on the stage it
// snaps into the nearest stage corner with the service's settings, takes the shared buttons
// over from any earlier menu, and removes its holder when the screen changes frame or it
// leaves the stage.

#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/display/MovieClip.h"

namespace engine {
class DisplayObjectContainer;
class Event;
}  // namespace engine

class BtnConfig : public engine::MovieClip {
public:
    BtnConfig();
    ~BtnConfig() override;
    void childrenReady() override;

    // Stage quadrant of a stage point: 1 top left, 2 top right, 3 bottom right, 4 bottom
    // left; a point on a middle line counts as 1.
    static int quadrantOf(double x, double y, double stageWidth, double stageHeight);
    // The clamp of one coordinate into [half + margin, extent - (half + margin)]; the upper
    // bound wins when the two cross.
    static double clampToStage(double v, int half, int margin, double extent);

    // Toggle press: flips the menu and shows the toggle's open / closed frame.
    void toggleMenu();

    std::shared_ptr<engine::MovieClip> btnConfig;  // the toggle
    std::shared_ptr<engine::MovieClip> menu;

    // --- state for tests ---
    int quadrant() const { return quadrant_; }
    int hostFrame() const { return hostFrame_; }
    bool isSetUp() const { return setUp_; }
    bool checking() const { return checking_; }

private:
    void onAddedToStage(engine::Event& event);
    void setUp();
    void place();
    void takeSharedButton(const char* slotName, const std::shared_ptr<engine::MovieClip>& button);
    void check(engine::Event& event);
    void stopChecking();

    std::weak_ptr<engine::DisplayObjectContainer> host_;
    int hostFrame_ = 1;
    int quadrant_ = 1;
    bool setUp_ = false;
    bool checking_ = false;
    engine::ListenerHandle added_;
    engine::ListenerHandle press_;
    engine::ListenerHandle frame_;
};

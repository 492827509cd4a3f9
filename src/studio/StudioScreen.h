#pragma once
// What every screen of the toenail chain shares: made by the root by name, started with
// init(), and left through dispose(), which removes the pointer handlers the screen bound and
// takes it off its parent. dispose() acts once; later calls do nothing, so the root's home
// button and the screen's own buttons can never dispose a screen twice.

#include <memory>

#include "engine/display/MovieClip.h"
#include "src/shell/GameContent.h"

namespace engine {
class Event;
}

class HandSkin;

class StudioScreen : public engine::MovieClip, public GameContent {
public:
    // How long the feet take to come down from 600 units above their place.
    static constexpr double ENTRY_SECONDS = 0.5;
    static constexpr double ENTRY_RISE = 600;

    void init() override = 0;
    void dispose();
    bool disposed() const { return disposed_; }

protected:
    // The screen's own part of dispose, run once before it leaves its parent.
    virtual void onDispose() {}

    // A screen that leaves the stage with the root's frame (home button, chooser) is disposed
    // then, so it never lingers with its handlers bound; init() calls this.
    void disposeWhenOffStage();

    // Takes the feet, places them at (x, y) with `scale` in the holder `handBox`, and brings
    // them down from above.
    std::shared_ptr<HandSkin> takeFeet(double x, double y, double scale);

    // A press target's name, or its parent's when the target is the caption field "txt".
    static std::string pressName(const engine::DisplayObject& target);
    // Whether the target or its parent has this name.
    static bool namedOrParent(const engine::DisplayObject& target, std::string_view name);

private:
    bool disposed_ = false;
    void onRemovedFromStage(engine::Event& e);
};

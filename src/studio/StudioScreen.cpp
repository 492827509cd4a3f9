/*
 * Gives the screens one way out and one way to bring in the shared feet. A screen ends either
 * through dispose() or by leaving the stage, and the disposed_ flag makes whichever comes first
 * run onDispose() alone.
 */
#include "src/studio/StudioScreen.h"

#include "engine/anim/Timeouts.h"
#include "engine/anim/Tweens.h"
#include "engine/display/DisplayEvents.h"
#include "src/studio/HandSkin.h"

void StudioScreen::dispose() {
    if (disposed_) return;
    // Set before the removal below, since leaving the parent can raise the removed event and lead
    // back here.
    disposed_ = true;
    removeEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &StudioScreen::onRemovedFromStage);
    onDispose();
    if (auto p = parent()) p->removeChild(self());
}

void StudioScreen::disposeWhenOffStage() {
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &StudioScreen::onRemovedFromStage);
}

void StudioScreen::onRemovedFromStage(engine::Event& e) {
    // The event can also come from a descendant leaving the stage, which must not end the screen.
    if (e.target() != this || disposed_) return;
    disposed_ = true;
    removeEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &StudioScreen::onRemovedFromStage);
    onDispose();
    // The tree is in the middle of letting this subtree go: leave the parent a moment later.
    std::weak_ptr<engine::DisplayObject> weak = self();
    // dispose() now returns early because the flag is set, so this timer does the detaching. It
    // holds a weak reference and does not keep the screen alive.
    engine::setTimeout(
        [weak] {
            if (auto me = weak.lock())
                if (auto p = me->parent()) p->removeChild(me);
        },
        0);
}

std::shared_ptr<HandSkin> StudioScreen::takeFeet(double x, double y, double scale) {
    auto feet = HandSkin::getInstanse();
    engine::Tweens::killTweensOf(feet);
    feet->setScaleX(scale);
    feet->setScaleY(scale);
    feet->setX(x);
    // With y = 100 the feet start at -500 and come down to 100.
    feet->setY(y - ENTRY_RISE);
    if (auto holder = getChildAs<engine::DisplayObjectContainer>("handBox")) holder->addChild(feet);
    engine::Tweens::to(feet, ENTRY_SECONDS, {{"y", y}});
    return feet;
}

std::string StudioScreen::pressName(const engine::DisplayObject& target) {
    if (target.name() == "txt")
        if (auto* p = target.parentRaw()) return p->name();
    return target.name();
}

bool StudioScreen::namedOrParent(const engine::DisplayObject& target, std::string_view name) {
    if (target.name() == name) return true;
    auto* p = target.parentRaw();
    return p && p->name() == name;
}

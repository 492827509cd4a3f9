/*
 * Runs an opening of the chooser as a chain in which each step sets up the next: prepare tweens
 * the panel in, growButtons scales the buttons up, startIntros plays them, onOver arms the
 * presses, onTap dispatches the choice and slideOut tweens the panel away. The tween callbacks
 * carry the number of their opening and do nothing once generation_ has moved on; the button
 * listeners carry none and are removed by dropButtonState instead.
 */
#include "src/studio/UITransitionPage.h"

#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "src/studio/ChooserButton.h"
#include "src/studio/TranstionEvent.h"

namespace {

constexpr double kSlideSeconds = 1;
constexpr double kGrowSeconds = 1;

}  // namespace

UITransitionPage::UITransitionPage() {
    addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &UITransitionPage::onAddedToStage);
}

void UITransitionPage::onAddedToStage(engine::Event&) {
    removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, this, &UITransitionPage::onAddedToStage);
    stop();
    // An opening asked for before the panel reached the stage keeps it shown.
    if (generation_ == 0) setVisible(false);
}

std::shared_ptr<engine::MovieClip> UITransitionPage::button(int digit) const {
    return getChildAs<engine::MovieClip>("ba" + std::to_string(digit));
}

// Undoes what an earlier opening left on the buttons, whatever stage it had reached, so that no
// old tween goes on scaling them and no old listener answers in the new opening.
void UITransitionPage::dropButtonState() {
    waiting_ = false;
    for (int d = 1; d <= 2; ++d) {
        auto ba = button(d);
        if (!ba) continue;
        engine::Tweens::killTweensOf(ba);
        ba->removeEventListener(ChooserButton::OVER, this, &UITransitionPage::onOver);
        ba->removeEventListener(engine::MouseEvent::MOUSE_DOWN, this, &UITransitionPage::onTap);
    }
}

void UITransitionPage::prepare(int gameIdArg, int frameArg) {
    const std::uint64_t generation = ++generation_;
    engine::Tweens::killTweensOf(self());
    // Done before gotoAndStop, while the buttons of the frame being left can still be found by
    // name.
    dropButtonState();

    gameId = gameIdArg;
    frame = frameArg;
    setY(START_Y);
    gotoAndStop(gameId);

    // Keeps presses from the buttons until onOver turns this back on.
    setMouseChildren(false);
    for (int d = 1; d <= 2; ++d) {
        if (auto ba = button(d)) {
            ba->stop();
            ba->setScaleX(0);
            ba->setScaleY(0);
        }
    }
    setVisible(true);

    std::weak_ptr<UITransitionPage> weak = as<UITransitionPage>();
    engine::Tweens::to(self(), kSlideSeconds, {{"y", SHOWN_Y}}, engine::TweenOptions{.onComplete = [weak, generation] {
                           if (auto page = weak.lock()) page->growButtons(generation);
                       }});
}

void UITransitionPage::growButtons(std::uint64_t generation) {
    if (generation != generation_) return;
    // Frame 1 plays the whole intro from its start; the other frames show only its end.
    const int introFrame = currentFrame() != 1 ? ChooserButton::INTRO_END : 1;
    std::weak_ptr<UITransitionPage> weak = as<UITransitionPage>();
    for (int d = 1; d <= 2; ++d) {
        auto ba = button(d);
        if (!ba) continue;
        ba->gotoAndStop(introFrame);
        engine::TweenOptions options{.ease = engine::ease::backOut};
        // Both tweens last equally long, so one callback, on ba2, is enough; the chain needs ba2
        // to go on.
        if (d == 2)
            options.onComplete = [weak, generation] {
                if (auto page = weak.lock()) page->startIntros(generation);
            };
        engine::Tweens::to(ba, kGrowSeconds, {{"scaleX", 1}, {"scaleY", 1}}, std::move(options));
    }
}

void UITransitionPage::startIntros(std::uint64_t generation) {
    if (generation != generation_) return;
    if (auto ba = button(frame)) ba->play();
    if (auto ba2 = button(2)) ba2->play();
    for (int d = 1; d <= 2; ++d)
        if (auto ba = button(d)) ba->addEventListener(ChooserButton::OVER, this, &UITransitionPage::onOver);
}

void UITransitionPage::onOver(engine::Event&) {
    // The first OVER from either button is enough; both listeners go, so the other button's OVER
    // does not run this again.
    for (int d = 1; d <= 2; ++d)
        if (auto ba = button(d)) ba->removeEventListener(ChooserButton::OVER, this, &UITransitionPage::onOver);
    setMouseChildren(true);
    for (int d = 1; d <= 2; ++d) {
        auto ba = button(d);
        if (!ba) continue;
        // Each opening gives the buttons the pointer back: the last tap took it away.
        ba->setMouseEnabled(true);
        ba->setMouseChildren(false);
        ba->setButtonMode(true);
        ba->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &UITransitionPage::onTap);
    }
    waiting_ = true;
}

void UITransitionPage::onTap(engine::Event& event) {
    auto tapped = event.currentTargetAs<engine::DisplayObject>();
    if (!tapped) return;
    const std::string& name = tapped->name();
    // The digit follows the two letters: "ba2" gives "2" and so the label "game2".
    const std::string digit = name.size() > 2 ? name.substr(2, 1) : std::string();

    waiting_ = false;
    // Both buttons are shut before the dispatch, so a second press cannot choose again during the
    // slide.
    for (int d = 1; d <= 2; ++d) {
        auto ba = button(d);
        if (!ba) continue;
        ba->removeEventListener(engine::MouseEvent::MOUSE_DOWN, this, &UITransitionPage::onTap);
        ba->setMouseEnabled(false);
    }

    const std::uint64_t generation = generation_;
    // Keeps the panel alive in case a listener drops the last other reference to it.
    auto keep = self();
    dispatchEvent(TranstionEvent(TranstionEvent::FULL_IN, "game" + digit));
    // A listener may have opened the panel again; that opening owns it now.
    if (generation != generation_) return;
    slideOut(generation);
}

void UITransitionPage::slideOut(std::uint64_t generation) {
    std::weak_ptr<UITransitionPage> weak = as<UITransitionPage>();
    // From rest at 386 the panel goes to 386 - 900 = -514, above the stage.
    engine::Tweens::to(self(), kSlideSeconds, {{"y", y() - SLIDE}},
                       engine::TweenOptions{.onComplete = [weak, generation] {
                           auto page = weak.lock();
                           if (!page || generation != page->generation_) return;
                           page->dispatchEvent(TranstionEvent(TranstionEvent::FULL_OUT));
                           // Checked again because a FULL_OUT listener may have called prepare,
                           // and hiding now would hide that new opening.
                           if (generation == page->generation_) page->setVisible(false);
                       }});
}

/*
 * Builds the language picker, fills its grid with flag buttons and drives the opening and closing
 * of that grid. Pointer events don't fade anything themselves: they set two flags, wantOpen_ (the
 * grid should be showing) and pinned_ (a press opened it, so leaving with the pointer doesn't
 * close it). The per-frame step then moves the popup's opacity towards what wantOpen_ asks for and
 * picks the box's frame to match. Choosing an entry or leaving the stage skips the fade and resets
 * everything at once. The popup must exist before entries are added, which is why create runs
 * build before handing the picker out.
 */
#include "src/localization/McComboBox.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/library/Library.h"
#include "src/localization/LocBtnMc.h"
#include "src/localization/LocalizationDictionary.h"
#include "src/localization/TextCase.h"

namespace {

// Two steps cover the whole way between 0 and 1 exactly. A value such as 0.3 would overshoot,
// going 0.9 and then 1.2, because step adds without clamping.
constexpr double kFadeStep = 0.5;
// The width within which a centred grid is laid out, measured from the picker's own origin.
constexpr double kCentredWidth = 150;
// Rows a finger tall: a child taps them on a phone. The lowest row sits just above the box.
constexpr double kFirstRowY = -46;
constexpr double kRowStep = McComboBox::ROW_HEIGHT;
constexpr int kBoxNameSize = 20;
constexpr int kButtonNameSize = 16;

// The flag clip shows `label`; false (and unchanged) when it has no such frame.
bool showFlag(const std::shared_ptr<engine::MovieClip>& flag, const std::string& label) {
    if (!flag || label.empty() || !flag->hasLabel(label)) return false;
    flag->gotoAndStop(label);
    return true;
}

}  // namespace

std::shared_ptr<McComboBox> McComboBox::create(engine::Library& library, Localization& owner,
                                               Localization::LanguageChange change, int columns,
                                               std::string alignment) {
    auto definition = library.definition(CLIP_NAME);
    if (!definition) {
        engine::log(std::string(LocalizationDictionary::ERROR_PREFIX) + "no library clip " + CLIP_NAME +
                    ": the language picker is left out");
        return nullptr;
    }
    // The wiring is left to build rather than the constructor, so that it runs once a shared
    // pointer owns the picker and its definition is set.
    auto picker = std::make_shared<McComboBox>(library, owner, std::move(change), columns, std::move(alignment));
    picker->setClassName(CLIP_NAME);
    picker->setDefinition(definition);
    picker->build();
    return picker;
}

McComboBox::McComboBox(engine::Library& library, Localization& owner, Localization::LanguageChange change, int columns,
                       std::string alignment)
    : library_(&library),
      owner_(owner),
      change_(std::move(change)),
      columns_(columns < 1 ? 1 : columns),
      alignment_(std::move(alignment)) {}

McComboBox::~McComboBox() = default;

void McComboBox::build() {
    // The clip's frames stand for closed and open, so it must not play through them by itself.
    stop();
    LocBtnMc::passPointerThrough(getChildByName("txt"));
    LocBtnMc::passPointerThrough(getChildByName("flag"));

    // Added last so the grid lies above the box; it starts shown but fully transparent.
    popup_ = std::make_shared<engine::Sprite>();
    popup_->setName("popup");
    popup_->setAlpha(0);
    addChild(popup_);

    using engine::DisplayEvents::ADDED_TO_STAGE;
    using engine::DisplayEvents::ENTER_FRAME;
    using engine::DisplayEvents::REMOVED_FROM_STAGE;
    addEventListener(engine::MouseEvent::MOUSE_OVER, this, &McComboBox::onOver);
    addEventListener(engine::MouseEvent::MOUSE_OUT, this, &McComboBox::onOut);
    addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &McComboBox::onDown);
    addEventListener(ENTER_FRAME, this, &McComboBox::onEnterFrame);
    addEventListener(REMOVED_FROM_STAGE, this, &McComboBox::onRemovedFromStage);
    addEventListener(ADDED_TO_STAGE, this, &McComboBox::onAddedToStage);
}

void McComboBox::addLang(const std::shared_ptr<const LocLanguage>& entry) {
    if (!entry || !popup_) return;
    auto button = library_ ? library_->createAs<LocBtnMc>(BUTTON_NAME) : nullptr;
    if (!button) {
        engine::log(std::string(LocalizationDictionary::ERROR_PREFIX) + "no library clip " + BUTTON_NAME +
                    ": no flag button for " + entry->iconLabel);
        return;
    }
    button->entry = entry;

    // The name is written before the width is read for the layout further down.
    if (auto txt = button->getChildAs<engine::TextField>("txt"))
        owner_.writeInArea(txt, entry->long_, 1, kButtonNameSize);

    if (auto msk = button->getChildByName("msk")) {
        // Both captures are weak: the button holds msk and msk holds these listeners, so a strong
        // pointer to the button would form a cycle that is never freed.
        std::weak_ptr<LocBtnMc> weak = button;
        std::weak_ptr<McComboBox> picker = std::static_pointer_cast<McComboBox>(self());
        msk->addEventListener(engine::MouseEvent::CLICK, [picker, weak](engine::Event&) {
            auto b = weak.lock();
            if (auto p = picker.lock(); p && b) p->choose(b->entry);
        });
        msk->addEventListener(engine::MouseEvent::MOUSE_OVER, [weak](engine::Event&) {
            if (auto b = weak.lock()) b->highlight(true);
        });
        msk->addEventListener(engine::MouseEvent::MOUSE_OUT, [weak](engine::Event&) {
            if (auto b = weak.lock()) b->highlight(false);
        });
    }

    auto flag = button->getChildAs<engine::MovieClip>("flag");
    if (!showFlag(flag, entry->iconLabel)) {
        showFlag(flag, FALLBACK_FLAG);
        engine::log(std::string(LocalizationDictionary::ERROR_PREFIX) + "flag picture missing for \"" +
                    entry->iconLabel + "\" (" + entry->long_ + "), showing \"" + FALLBACK_FLAG + "\"");
    }

    // The number of buttons already present gives the next free cell, filled left to right and
    // then upwards. With 3 columns, the eighth button has index 7, so row 2 and column 1, and its
    // y is -46 - 2 * 44 = -134.
    const int index = static_cast<int>(buttons_.size());
    const int row = index / columns_;
    const int column = index - columns_ * row;
    // Whole units keep the columns on whole positions when the grid starts at x 0.
    const double w = std::trunc(button->width());
    double x = column * w;
    // Centres a full row, even when the row being filled has fewer buttons. With 3 columns of
    // width 40 the margin is (150 - 120) / 2 = 15, so column 1 lands at 55. A grid wider than 150
    // gets a negative margin and sticks out equally on both sides.
    if (alignment_ == Localization::MENU_ALIGNMENT_CENTER) x = (kCentredWidth - columns_ * w) / 2 + column * w;
    button->setX(x);
    button->setY(kFirstRowY - row * kRowStep);

    // Beneath the buttons already there.
    popup_->addChildAt(button, 0);
    // Kept in the order of adding, the reverse of the child order in the popup; the next call's
    // index depends on this size.
    buttons_.push_back(button);
}

void McComboBox::redrawChosenLang(const LocLanguage& entry) {
    showFlag(getChildAs<engine::MovieClip>("flag"), entry.iconLabel);
    if (auto txt = getChildAs<engine::TextField>("txt")) {
        // Drops any vertical offset the field still has before the new name is fitted.
        txt->setY(0);
        owner_.writeInArea(txt, TextCase::upper(entry.long_), 1, kBoxNameSize);
    }
}

void McComboBox::choose(const std::shared_ptr<const LocLanguage>& entry) {
    if (!entry) return;
    // Keeps the picker alive should the change drop the last other reference to it.
    auto keep = self();
    // The change runs before the popup closes and may take the picker off the stage, which already
    // closes it; closing a second time changes nothing.
    if (change_) change_(entry);
    closeNow();
}

// Closes without a fade, so it also works where no further frame step will come.
void McComboBox::closeNow() {
    wantOpen_ = false;
    pinned_ = false;
    if (!popup_) return;
    popup_->setAlpha(0);
    popup_->setVisible(false);
    if (currentFrame() != 1) gotoAndStop(1);
}

void McComboBox::step() {
    // While the picker is hidden or has no parent, the fade stays where it is and resumes later.
    if (!popup_ || !visible() || !parentRaw()) return;
    if (wantOpen_) {
        // Opening shows the popup first, then takes opacity from 0 to 0.5 to 1 in two steps.
        popup_->setVisible(true);
        if (popup_->alpha() < 1) popup_->setAlpha(popup_->alpha() + kFadeStep);
    } else if (popup_->alpha() > 0) {
        popup_->setAlpha(popup_->alpha() - kFadeStep);
    } else {
        // Reached one step after opacity hits 0, so closing from 1 takes three steps: 0.5, 0, then
        // hidden. It also hides the fresh popup, which build leaves visible at opacity 0.
        popup_->setVisible(false);
    }
    const int frame = popup_->visible() ? 2 : 1;
    // The frame follows visibility, not wantOpen_, so the box keeps its open look until the fade
    // has ended. Jumping only on a difference avoids restarting the frame at every step.
    if (currentFrame() != frame) gotoAndStop(frame);
}

void McComboBox::onOver(engine::MouseEvent&) { wantOpen_ = true; }

void McComboBox::onOut(engine::MouseEvent&) {
    // A list opened by a press stays until a flag is chosen or a press lands elsewhere.
    if (!pinned_) wantOpen_ = false;
}

void McComboBox::onDown(engine::MouseEvent& e) {
    // Presses on the flag buttons choose (on their click); only the box itself opens and closes.
    if (popup_ && popup_->contains(e.targetAs<engine::DisplayObject>().get())) return;
    // The second press on the box closes the list although the pointer is still over it; a mere
    // hover, which isn't pinned, is turned into a pinned list instead.
    if (pinned_) {
        closeSoon();
        return;
    }
    pinned_ = true;
    wantOpen_ = true;
}

// Clears the wishes only; step does the fading over the next frames.
void McComboBox::closeSoon() {
    pinned_ = false;
    wantOpen_ = false;
}

void McComboBox::onStageDown(engine::MouseEvent& e) {
    if (!pinned_) return;
    auto target = e.targetAs<engine::DisplayObject>();
    // A press on the picker itself belongs to onDown. Without this test, the press that pins the
    // list could close it again on reaching the stage.
    if (target && (target.get() == this || contains(target.get()))) return;
    closeSoon();
}

void McComboBox::onEnterFrame(engine::Event&) { step(); }

void McComboBox::onAddedToStage(engine::Event&) {
    addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &McComboBox::onEnterFrame);
    if (auto st = stage()) {
        // Remembered weakly so that removal can take the listener off this same stage without
        // keeping the stage alive.
        stage_ = st;
        st->addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &McComboBox::onStageDown);
    }
}

void McComboBox::onRemovedFromStage(engine::Event&) {
    removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &McComboBox::onEnterFrame);
    if (auto st = stage_.lock())
        st->removeEventListener(engine::MouseEvent::MOUSE_DOWN, this, &McComboBox::onStageDown);
    stage_.reset();
    // No pointer-out reaches a picker that leaves the stage under the pointer; without this it
    // would come back open on the next screen with nothing over it.
    closeNow();
}

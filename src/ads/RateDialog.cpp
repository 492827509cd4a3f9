/*
 * Turns a press anywhere inside the dialog into one of three choices by climbing from the pressed
 * object to a button with a known name. childrenReady prepares the buttons and the single press
 * listener, and setTexts fills the fields. Clip parts that are absent are skipped, so a partial
 * clip still works with what it has.
 */
#include "src/ads/RateDialog.h"

#include "engine/display/MouseEvent.h"
#include "engine/display/TextField.h"
#include "src/localization/LocalizationGAMETITLE.h"

namespace {
const char* choiceOf(const std::string& button) {
    if (button == RateDialog::RATE_BUTTON) return RatingExtension::RATE_SELECTED;
    if (button == RateDialog::LATER_BUTTON) return RatingExtension::LATER_SELECTED;
    if (button == RateDialog::NEVER_BUTTON) return RatingExtension::NEVER_SELECTED;
    return nullptr;
}
}  // namespace

void RateDialog::childrenReady() {
    for (const char* name : {RATE_BUTTON, LATER_BUTTON, NEVER_BUTTON}) {
        if (auto button = getChildAs<engine::Sprite>(name)) {
            button->setButtonMode(true);
            // The button itself becomes the event's target, not its label.
            button->setMouseChildren(false);
        }
    }
    addEventListener(engine::MouseEvent::MOUSE_DOWN, this, &RateDialog::onPress);
}

void RateDialog::setTexts(const RatingExtension::DialogTexts& texts) {
    auto& loc = LocalizationGAMETITLE::instance();
    if (auto field = getChildAs<engine::TextField>("title")) loc.writeInArea(field, texts.title, 1);
    if (auto field = getChildAs<engine::TextField>("message")) loc.writeInArea(field, texts.message, 3);
    writeLabel(RATE_BUTTON, texts.rateLabel);
    writeLabel(LATER_BUTTON, texts.laterLabel);
    writeLabel(NEVER_BUTTON, texts.neverLabel);
}

void RateDialog::writeLabel(const std::string& button, const std::string& text) {
    auto holder = getChildAs<engine::DisplayObjectContainer>(button);
    if (!holder) return;
    if (auto field = holder->getChildAs<engine::TextField>("label"))
        LocalizationGAMETITLE::instance().writeInArea(field, text, 2);
}

void RateDialog::onPress(engine::Event& event) {
    // The veil swallows presses around the panel, as a modal dialog does.
    auto* object = dynamic_cast<engine::DisplayObject*>(event.target());
    // The climb stops at the dialog or at a missing parent; a press on the veil or panel finds no
    // choice and changes nothing.
    while (object && object != this) {
        if (const char* choice = choiceOf(object->name())) {
            // Closing may release the last reference to this dialog, so the callback is copied
            // first and only locals are used afterwards.
            auto keep = onChoice;
            close();
            if (keep) keep(choice);
            return;
        }
        object = object->parent().get();
    }
}

void RateDialog::close() {
    if (auto up = parent()) up->removeChild(this);
}

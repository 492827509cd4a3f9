/*
 * Takes a whole age from one press, so a new press replaces the entry.
 */
#include "src/privacy/elements/TalAge20Btn.h"

TalAge20Btn::TalAge20Btn() : TalAgeInput("McAge20") {}

bool TalAge20Btn::setUpButtons() {
    for (int n = BUTTONS - 1; n >= 0; --n) {
        // b19 gets 0, b0 gets 19, and b1 gets 18, labelled "18+".
        const int age = BUTTONS - 1 - n;
        std::string label = std::to_string(age);
        if (age == 18) label += "+";
        // A clip without some of the buttons simply offers fewer ages.
        listenButton("b" + std::to_string(n), label, [this](const std::string& l) { choose(l); });
    }
    return true;
}

// Two characters drop the plus: "18+" is stored as "18", and shownEntry puts it back.
void TalAge20Btn::choose(const std::string& label) { entry_ = label.substr(0, 2); }

void TalAge20Btn::back() { entry_.clear(); }

std::string TalAge20Btn::shownEntry() const { return entry_ == "18" ? entry_ + "+" : entry_; }

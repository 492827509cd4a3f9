/*
 * Builds the age digit by digit; the base class refreshes the field after a press.
 */
#include "src/privacy/elements/TalAge9Btn.h"

TalAge9Btn::TalAge9Btn() : TalAgeInput("McAge9") {}

bool TalAge9Btn::setUpButtons() {
    for (int d = 9; d >= 0; --d) {
        const std::string digit = std::to_string(d);
        // One missing digit button stops set-up, so the back button is not connected either.
        if (!listenButton("b" + digit, digit, [this](const std::string& label) { addDigit(label[0]); })) return false;
    }
    return true;
}

void TalAge9Btn::addDigit(char digit) {
    if (digit < '0' || digit > '9' || entry_.size() >= MAX_DIGITS) return;
    entry_ += digit;
}

void TalAge9Btn::back() {
    // pop_back on an empty string is undefined.
    if (!entry_.empty()) entry_.pop_back();
}

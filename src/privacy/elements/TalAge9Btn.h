#pragma once
// The digit keypad (prefix "agebtns9", clip "McAge9": digit buttons "b0" to "b9", the back
// button "bb", the entry field "txt_age"): digits are appended up to two, "←" takes the
// last one away.

#include "src/privacy/elements/TalAgeInput.h"

class TalAge9Btn : public TalAgeInput {
public:
    static constexpr std::size_t MAX_DIGITS = 2;

    TalAge9Btn();

    // A digit button's press.
    void addDigit(char digit);
    void back() override;

protected:
    bool setUpButtons() override;
};

#pragma once
// The grid of age buttons (prefix "agebtns20", clip "McAge20": buttons "b0" to "b19", any of
// which may be missing, the back button "bb", the entry field "txt_age"). Button n is
// labelled 19 − n, the one of 18 as "18+"; a press takes its age, "←" clears the entry.

#include "src/privacy/elements/TalAgeInput.h"

class TalAge20Btn : public TalAgeInput {
public:
    static constexpr int BUTTONS = 20;

    TalAge20Btn();

    // A button's press with its label.
    void choose(const std::string& label);
    void back() override;

protected:
    bool setUpButtons() override;
    std::string shownEntry() const override;
};

#pragma once
// The rating service's own dialog in the game's look (library clip "RateDialog"): a veil over
// the screen, the star panel with the title and message, and the three buttons rate, later
// and never. A press on a button closes the dialog and hands the matching choice
// (RatingExtension::RATE_SELECTED, LATER_SELECTED, NEVER_SELECTED) to onChoice.

#include <functional>
#include <string>

#include "engine/display/MovieClip.h"
#include "src/ads/RatingExtension.h"

class RateDialog : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "RateDialog";
    static constexpr const char* RATE_BUTTON = "rate_btn";
    static constexpr const char* LATER_BUTTON = "later_btn";
    static constexpr const char* NEVER_BUTTON = "never_btn";

    void childrenReady() override;
    // Fits the title, message and labels into their fields.
    void setTexts(const RatingExtension::DialogTexts& texts);
    void close();

    std::function<void(const std::string& choice)> onChoice;

private:
    void onPress(engine::Event& event);
    void writeLabel(const std::string& button, const std::string& text);
};

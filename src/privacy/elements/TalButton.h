#pragma once
// A popup button (prefix "btn"): the picture "BmpBtnHoney" with a centred label on it.
// Description paths reach the parts as "txt" and "bg" ("btn_ok.txt.textSize").

#include <memory>

#include "src/privacy/elements/TalEf.h"
#include "src/privacy/elements/TalPicture.h"
#include "src/privacy/elements/TalText.h"

class TalButton : public TalEf {
public:
    static constexpr int DFL_SIZE = 36;
    // The label heights a description may add (either way); any other is logged and not taken.
    static constexpr int MAX_ADT = 500;

    TalButton();

    std::shared_ptr<TalText> txt;
    std::shared_ptr<TalPicture> bg;
    // Space added to the label's height.
    int adt = 10;

    void setTextSize(int size);

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;
    std::shared_ptr<engine::DisplayObject> popupMember(std::string_view name) const override;
};

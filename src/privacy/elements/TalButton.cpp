/*
 * Builds a popup button from a background picture and a text laid over it, and routes description
 * values to these two parts. The constructor gives it a complete default look, which
 * setPopupProperty then changes piece by piece; names it does not know go on to TalEf.
 */
#include "src/privacy/elements/TalButton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "src/privacy/PopupValue.h"

TalButton::TalButton() : txt(std::make_shared<TalText>()), bg(std::make_shared<TalPicture>()) {
    bg->setName("bg");
    txt->setName("txt");
    // The background is added first so that the text is drawn above it, and its picture is set
    // before its size is measured for the layout.
    addChild(bg);
    bg->setDefPic("BmpBtnHoney");
    addChild(txt);
    txt->setText("Accept");
    txt->setTextSize(DFL_SIZE);
    const double bw = bg->picWidth(), bh = bg->picHeight();
    // The text takes 90% of the picture's width and is centred: a picture 200 wide gives a text
    // 180 wide at x 10.
    txt->setPopupProperty("width", engine::Value(0.9 * bw));
    txt->setPopupProperty("height", engine::Value(double(DFL_SIZE + adt)));
    txt->setX((bw - 0.9 * bw) / 2);
    txt->setY((bh - (DFL_SIZE + adt)) / 2);
    txt->setTextColor(0);
    txt->setAlign("center");
}

void TalButton::setTextSize(int size) {
    if (!txt) return;
    txt->setTextSize(size);
    const double h = size + adt;
    txt->setPopupProperty("height", engine::Value(h));
    // With a picture 60 high, size 20 and adt 10, the text is 30 high and y is 3 + (60 - 30 - 10)
    // / 2 = 13.
    txt->setY(3 + ((bg ? bg->picHeight() : 0) - h - adt) / 2);
}

void TalButton::dispose() {
    if (txt) txt->dispose();
    if (bg) bg->dispose();
    TalEf::dispose();
}

bool TalButton::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "text") {
        if (txt) txt->setText(PopupValue::toText(value));
        return true;
    }
    if (name == "textSize") {
        const int size = PopupValue::toWhole(value);
        // A size outside 1 to 500 is ignored, yet the name counts as handled and does not reach
        // TalEf.
        if (size >= 1 && size <= 500) setTextSize(size);
        return true;
    }
    if (name == "textColor") {
        if (txt) txt->setColor(PopupValue::toText(value));
        return true;
    }
    if (name == "color") {
        if (bg) bg->setColor(PopupValue::toText(value));
        return true;
    }
    if (name == "adt") {
        // Storing adt moves nothing by itself; the next setTextSize uses it, so a description must
        // give adt before textSize.
        if (auto add = PopupValue::wholeIn(value, -MAX_ADT, MAX_ADT))
            adt = *add;
        else
            engine::log("\t!!!\t[TalButton] adt out of range: " + PopupValue::toText(value));
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalButton::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "adt") {
        out = double(adt);
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

std::shared_ptr<engine::DisplayObject> TalButton::popupMember(std::string_view name) const {
    if (name == "txt") return txt;
    if (name == "bg") return bg;
    return nullptr;
}

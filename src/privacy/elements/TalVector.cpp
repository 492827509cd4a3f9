/*
 * Shows one vector clip as the child of a popup element, at a size that is remembered across
 * changes of clip. Each clip is a fresh instance, so choosing a picture replaces the child itself
 * and then applies the wanted size to the new one. Property values are converted here, and names
 * not handled go on to TalEf.
 */
#include "src/privacy/elements/TalVector.h"

#include <cmath>

#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/GM.h"
#include "src/privacy/elements/TalPicBase.h"

void TalVector::setDefPic(std::string_view name) {
    // The old clip goes before the name is checked, so a bad or unknown name leaves the element
    // empty.
    if (mc) {
        removeChild(mc);
        mc.reset();
    }
    if (!PopupValue::isPlainName(name)) return;
    mc = TalPicBase::INS().getVec(name);
    if (!mc) return;
    mc->setName("mc");
    addChild(mc);
    // A wanted 0 is passed over here, and the new clip keeps its own width.
    if (wantW_ && *wantW_ != 0) mc->setWidth(*wantW_);
    if (wantH_ && *wantH_ != 0) mc->setHeight(*wantH_);
}

void TalVector::setColor(std::string_view colorText) { GM::setColorHex(*this, GM::colorHex(colorText)); }

void TalVector::setWantedWidth(double w) {
    wantW_ = w;
    // With no clip yet the width is only remembered, and setDefPic applies it.
    if (mc) mc->setWidth(w);
}

void TalVector::setWantedHeight(double h) {
    wantH_ = h;
    if (mc) mc->setHeight(h);
}

void TalVector::dispose() {
    if (mc) {
        removeChild(mc);
        mc.reset();
    }
    TalEf::dispose();
}

bool TalVector::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "defPic") {
        setDefPic(PopupValue::toText(value));
        return true;
    }
    if (name == "color") {
        setColor(PopupValue::toText(value));
        return true;
    }
    if (name == "width" || name == "height" || name == "scale") {
        const double d = PopupValue::toNumber(value);
        // The value is dropped but the name still counts as handled, so TalEf never sees it.
        if (!std::isfinite(d)) return true;
        if (name == "width")
            setWantedWidth(d);
        else if (name == "height")
            setWantedHeight(d);
        else {
            // This scales the element around the clip and leaves the wanted sizes alone.
            setScaleX(d);
            setScaleY(d);
        }
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalVector::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "width") {
        out = clipWidth();
        return true;
    }
    if (name == "height") {
        out = clipHeight();
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

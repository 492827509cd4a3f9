/*
 * Shows one shared library bitmap as the child of a popup element and keeps its size right whether
 * the picture or the size is set first. Popup properties arrive as loosely typed values, are
 * converted here and passed to the matching setter; names not known here go on to TalEf. Wanted
 * sizes are remembered, because each new picture starts again from scale 1. Once disposed, the
 * element has no bitmap and reports a size of 0.
 */
#include "src/privacy/elements/TalPicture.h"

#include <cmath>

#include "engine/display/Bitmap.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/GM.h"
#include "src/privacy/elements/TalPicBase.h"

TalPicture::TalPicture() : bmp(std::make_shared<engine::Bitmap>(nullptr, true)) {
    bmp->setName("bmp");
    addChild(bmp);
}

void TalPicture::setDefPic(std::string_view name) {
    if (!bmp) return;
    // A name that is not plain is never looked up and clears the picture, just as an unknown name
    // does.
    bmp->setBitmapData(PopupValue::isPlainName(name) ? TalPicBase::INS().getPic(name) : nullptr);
    // The previous picture's stretch is dropped first, so without a wanted size the new one shows
    // at its own size.
    bmp->setScaleX(1);
    bmp->setScaleY(1);
    // A remembered 0 counts as no wish here and leaves the picture's own width.
    if (wantW_ && *wantW_ != 0) bmp->setWidth(*wantW_);
    if (wantH_ && *wantH_ != 0) bmp->setHeight(*wantH_);
}

void TalPicture::setColor(std::string_view colorText) { GM::setColorHex(*this, GM::colorHex(colorText)); }

void TalPicture::setWantedWidth(double w) {
    wantW_ = w;
    // Without bitmap data there is nothing to stretch; the width then waits for setDefPic.
    if (bmp && bmp->bitmapData()) bmp->setWidth(w);
}

void TalPicture::setWantedHeight(double h) {
    wantH_ = h;
    if (bmp && bmp->bitmapData()) bmp->setHeight(h);
}

double TalPicture::picWidth() const { return bmp ? bmp->width() : 0; }
double TalPicture::picHeight() const { return bmp ? bmp->height() : 0; }

void TalPicture::dispose() {
    if (bmp) {
        removeChild(bmp);
        bmp.reset();
    }
    TalEf::dispose();
}

bool TalPicture::setPopupProperty(std::string_view name, const engine::Value& value) {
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
        // A size that is not finite would break the transform; it is not applied.
        if (!std::isfinite(d)) return true;
        if (name == "width")
            setWantedWidth(d);
        else if (name == "height")
            setWantedHeight(d);
        else {
            // Scale acts on the whole element, on top of the bitmap's own width and height.
            setScaleX(d);
            setScaleY(d);
        }
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalPicture::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "width") {
        out = picWidth();
        return true;
    }
    if (name == "height") {
        out = picHeight();
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

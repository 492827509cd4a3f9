#pragma once
// A popup element showing one of the built-in vector clips (prefix "vec"), sized by a
// wanted width and height that may come before or after the clip is chosen.

#include <memory>
#include <optional>

#include "src/privacy/elements/TalEf.h"

class TalVector : public TalEf {
public:
    std::shared_ptr<engine::MovieClip> mc;

    void setDefPic(std::string_view name);
    void setColor(std::string_view colorText);
    void setWantedWidth(double w);
    void setWantedHeight(double h);
    double clipWidth() const { return mc ? mc->width() : 0; }
    double clipHeight() const { return mc ? mc->height() : 0; }

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

private:
    std::optional<double> wantW_, wantH_;
};

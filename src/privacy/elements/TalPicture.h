#pragma once
// A popup element showing one of the built-in pictures (prefix "pic"). A wanted width or
// height given before the picture arrives is applied when it does.

#include <memory>
#include <optional>

#include "src/privacy/elements/TalEf.h"

namespace engine {
class Bitmap;
}

class TalPicture : public TalEf {
public:
    TalPicture();

    std::shared_ptr<engine::Bitmap> bmp;

    void setDefPic(std::string_view name);
    void setColor(std::string_view colorText);
    void setWantedWidth(double w);
    void setWantedHeight(double h);
    double picWidth() const;
    double picHeight() const;

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;

private:
    std::optional<double> wantW_, wantH_;
};

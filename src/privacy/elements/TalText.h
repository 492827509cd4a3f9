#pragma once
// A popup text (prefix "txt"): a field that is not itself a pointer target, with the
// element's own format (font, bold, size, colour, alignment) applied over the field's, and
// one inline link: the first "<a ...>...</a>" of a text is shown as its words only, coloured,
// sized and underlined by its attributes, and covered by an invisible button that runs the
// link's press script.
//
//   Read our <a color=0xFF9715 underline=1 onPress=[goto=privacy;]>privacy policy</a> now

#include <memory>
#include <string>

#include "engine/display/TextFormat.h"
#include "src/privacy/elements/TalEf.h"

namespace engine {
class TextField;
}
class TalButton;

class TalText : public TalEf {
public:
    TalText();
    ~TalText() override;

    std::shared_ptr<engine::TextField> tf;
    std::shared_ptr<TalButton> btn;

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setTextSize(int size);
    void setFont(const std::string& font);
    void setAlign(const std::string& align);
    void setColor(std::string_view colorText);
    void setTextColor(std::uint32_t rgb);
    const engine::TextFormat& format() const { return format_; }

    // The link of the text last set: its characters [linkBegin, linkEnd) of the field.
    int linkBegin() const { return linkBegin_; }
    int linkEnd() const { return linkEnd_; }

    void dispose() override;
    bool setPopupProperty(std::string_view name, const engine::Value& value) override;
    bool getPopupProperty(std::string_view name, engine::Value& out) const override;
    std::shared_ptr<engine::DisplayObject> popupMember(std::string_view name) const override;

private:
    void applyFormat();
    void placeLinkButton(const std::string& script);

    std::string text_;
    engine::TextFormat format_;
    int linkBegin_ = -1, linkEnd_ = -1;
};

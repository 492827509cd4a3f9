/*
 * Shows a popup text with one format and at most one link inside it. Setting a text splits it at
 * the link tag, writes only the visible words to the field, formats the whole field, then formats
 * the link's range and lays a transparent button over it. That order matters, because the link's
 * range and the button's place are both read from the text already in the field. Later format
 * changes are kept in the element's own format and applied to the whole field again.
 */
#include "src/privacy/elements/TalText.h"

#include <cmath>

#include "engine/display/TextField.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/GM.h"
#include "src/privacy/elements/TalButton.h"

namespace {

// Counts the characters of UTF-8 text by skipping continuation bytes (10xxxxxx), so a two-byte "é"
// counts once. Link positions need this, as the field's indices count characters and not bytes.
int codePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Device font names of descriptions map to the game's own face so text measures the same
// everywhere; any other name is a family for the text layout to look up (never a file).
std::string familyOf(const std::string& font) {
    // The three device names and an empty name all give the same face.
    if (font == "_sans" || font == "_serif" || font == "_typewriter" || font.empty()) return "Noto Sans";
    return font;
}

}  // namespace

TalText::TalText() : tf(std::make_shared<engine::TextField>()) {
    format_.font = "_sans";
    format_.bold = true;
    tf->setName("tf");
    tf->setSelectable(false);
    tf->setMouseEnabled(false);
    tf->setMultiline(true);
    tf->setWordWrap(true);
    addChild(tf);
}

TalText::~TalText() = default;

void TalText::applyFormat() {
    if (!tf) return;
    // Works on a copy, so format() still returns the font name that was asked for and not the
    // mapped one.
    engine::TextFormat f = format_;
    if (f.font) f.font = familyOf(*f.font);
    tf->setTextFormat(f);
}

void TalText::setText(const std::string& text) {
    text_ = text;
    // The old range belongs to the old text; -1 says there is no link until one is fully parsed.
    linkBegin_ = linkEnd_ = -1;
    if (!tf) return;
    const std::size_t open = text.find("<a");
    if (open == std::string::npos) {
        tf->setText(text);
        applyFormat();
        return;
    }
    const std::size_t gt = text.find('>', open);
    const std::size_t close = text.find("</a>");
    if (gt == std::string::npos || close == std::string::npos || close < gt) {
        // An unfinished link shows the words around its tag, without a link.
        std::string shown = text.substr(0, open);
        // With the closing bracket present, "See <a x>terms" shows as "See terms"; without it only
        // the words before the tag remain.
        if (gt != std::string::npos) shown += text.substr(gt + 1);
        tf->setText(shown);
        applyFormat();
        return;
    }
    const std::string before = text.substr(0, open);
    const std::string words = text.substr(gt + 1, close - gt - 1);
    const std::string after = text.substr(close + 4);

    engine::TextFormat link;
    // The link starts from the element's colour, or black when none is set, and its own attribute
    // may replace it.
    link.color = format_.color.value_or(0);
    if (auto at = text.find("color="); at != std::string::npos) {
        // Eight characters are the full length of a colour such as 0xFF9715. A value that does not
        // parse or lies outside 24 bits leaves the colour as it was.
        const double d = PopupValue::parseNumber(text.substr(at + 6, 8));
        if (std::isfinite(d) && d >= 0 && d <= 0xFFFFFF) link.color = static_cast<std::uint32_t>(d);
    }
    link.underline = false;
    // Only the digit 1 turns the underline on.
    if (auto at = text.find("underline="); at != std::string::npos) link.underline = text.substr(at + 10, 1) == "1";
    if (format_.size) link.size = format_.size;
    if (auto at = text.find("textSize="); at != std::string::npos) {
        std::size_t end = at + 9;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
        if (end > at + 9) {
            // The scan above stops at the first character that is neither digit nor point, so
            // "textSize=14.5 " gives 14.5, floored to 14. Sizes outside 1 to 500 are ignored.
            const double d = PopupValue::parseDecimal(text.substr(at + 9, end - at - 9));
            if (std::isfinite(d) && d >= 1 && d <= 500) link.size = std::floor(d);
        }
    }
    std::string script;
    bool hasScript = false;
    // A link without this attribute is still coloured and sized, but gets no button.
    if (auto at = text.find("onPress=["); at != std::string::npos) {
        const std::size_t end = text.find(']', at + 9);
        script = text.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
        hasScript = true;
    }

    tf->setText(before + words + after);
    // This formats the whole field, so it must come before the link's own format or it would wipe
    // that out.
    applyFormat();
    // For "Read our <a ...>privacy policy</a> now" the words before count 9 and the link 14,
    // giving the range [9, 23).
    linkBegin_ = codePoints(before);
    linkEnd_ = linkBegin_ + codePoints(words);
    // A link with no words has an empty range and nothing to format.
    if (linkEnd_ > linkBegin_) tf->setTextFormat(link, linkBegin_, linkEnd_);
    if (hasScript) placeLinkButton(script);
}

void TalText::placeLinkButton(const std::string& script) {
    // The button is made for the first link with a script and used again for later ones.
    if (!btn) {
        btn = std::make_shared<TalButton>();
        btn->setName("btn");
    }
    // The label is emptied and shrunk to 2 by 2, which leaves the background picture to define the
    // area that can be pressed.
    btn->setPopupProperty("text", engine::Value(std::string()));
    if (btn->txt) {
        btn->txt->setPopupProperty("width", engine::Value(2.0));
        btn->txt->setPopupProperty("height", engine::Value(2.0));
    }
    btn->setOnPress(script);
    if (btn->bg) {
        // A picture has to be present before the sizes below can stretch it.
        btn->bg->setDefPic("BmpBgDark");
    }
    engine::Rectangle first = tf->getCharBoundaries(linkBegin_);
    engine::Rectangle next = tf->getCharBoundaries(linkEnd_);
    const engine::Rectangle last = tf->getCharBoundaries(linkEnd_ - 1);
    // The left edge of the character after the link is the usual right edge, so the button reaches
    // exactly to where the following text begins.
    double right = next.x;
    double height = next.height;
    // At the end of the text, or when the next character wraps onto another line, the
    // link's own last character closes it.
    if (next.isEmpty() || next.y != last.y) {
        right = last.right();
        height = last.height;
    }
    // If the first character has no box, the last one gives the starting point.
    if (first.isEmpty()) first = last;
    const double width = std::max(1.0, right - first.x);
    // Character boxes are relative to the field, while the button is the field's sibling, so the
    // field's position is added.
    btn->setX(tf->x() + first.x);
    btn->setY(tf->y() + first.y);
    if (btn->bg) {
        // The max calls keep the button at least one pixel wide and high.
        btn->bg->setWantedWidth(width);
        btn->bg->setWantedHeight(std::max(1.0, height));
    }
    // Alpha 0 hides the button but leaves it in place to take presses.
    btn->setAlpha(0);
    addChild(btn);
}

void TalText::setTextSize(int size) {
    format_.size = size;
    applyFormat();
}

void TalText::setFont(const std::string& font) {
    format_.font = font;
    applyFormat();
}

void TalText::setAlign(const std::string& align) {
    format_.align = align;
    applyFormat();
}

void TalText::setColor(std::string_view colorText) {
    format_.color = GM::colorHex(colorText);
    applyFormat();
}

void TalText::setTextColor(std::uint32_t rgb) {
    // This goes straight to the field and not into format_, so the next applyFormat puts back a
    // colour set through setColor.
    if (tf) tf->setTextColor(rgb & 0xFFFFFF);
}

void TalText::dispose() {
    format_ = engine::TextFormat{};
    if (btn) {
        btn->dispose();
        removeChild(btn);
        btn.reset();
    }
    TalEf::dispose();
}

bool TalText::setPopupProperty(std::string_view name, const engine::Value& value) {
    if (name == "text") {
        setText(PopupValue::toText(value));
        return true;
    }
    if (name == "textSize") {
        const int size = PopupValue::toWhole(value);
        // A size the text layout cannot draw is not applied.
        if (size >= 1 && size <= 500) setTextSize(size);
        return true;
    }
    if (name == "font") {
        setFont(PopupValue::toText(value));
        return true;
    }
    if (name == "align") {
        const std::string align = PopupValue::toText(value);
        // An unknown alignment is ignored but still counts as handled; "justify" is shown as left.
        if (align == "left" || align == "center" || align == "right" || align == "justify")
            setAlign(align == "justify" ? "left" : align);
        return true;
    }
    if (name == "color") {
        setColor(PopupValue::toText(value));
        return true;
    }
    if (name == "textColor") {
        const double d = PopupValue::toNumber(value);
        // The remainder brings large values into 32 bits before the cast, which would be undefined
        // beyond them: 4294967551 becomes 255. Negative or non-finite values give black.
        setTextColor(std::isfinite(d) && d >= 0 ? static_cast<std::uint32_t>(std::fmod(d, 4294967296.0)) : 0);
        return true;
    }
    if (name == "width" || name == "height") {
        const double d = PopupValue::toNumber(value);
        // A negative size becomes 0; one that is not finite is dropped.
        if (std::isfinite(d) && tf) name == "width" ? tf->setWidth(std::max(0.0, d)) : tf->setHeight(std::max(0.0, d));
        return true;
    }
    return TalEf::setPopupProperty(name, value);
}

bool TalText::getPopupProperty(std::string_view name, engine::Value& out) const {
    if (name == "textSize") {
        out = format_.size ? static_cast<double>(PopupValue::toWhole(*format_.size)) : 0.0;
        return true;
    }
    if (name == "color") {
        // The colour reads back as decimal text, so 0xFF9715 gives "16750357"; textColor below
        // gives a number.
        out = std::to_string(format_.color.value_or(0));
        return true;
    }
    if (name == "textColor") {
        out = tf ? static_cast<double>(tf->textColor()) : 0.0;
        return true;
    }
    if (name == "width" || name == "height") {
        out = tf ? (name == "width" ? tf->boxWidth() : tf->boxHeight()) : 0.0;
        return true;
    }
    if (name == "text") {
        // Scripts get the text as it was set, link tag included, not the words shown.
        out = text_;
        return true;
    }
    return TalEf::getPopupProperty(name, out);
}

std::shared_ptr<engine::DisplayObject> TalText::popupMember(std::string_view name) const {
    if (name == "tf") return tf;
    if (name == "btn") return btn;
    return nullptr;
}

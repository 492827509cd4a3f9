/*
 * Combines partial text formats: merge overlays the set fields of one format on another, and
 * resolved fills the gaps so that layout code can dereference every field.
 */
#include "engine/display/TextFormat.h"

namespace engine {

void TextFormat::merge(const TextFormat& o) {
    // Tests presence, not value, so an explicit false or 0 replaces ours.
    if (o.font) font = o.font;
    if (o.size) size = o.size;
    if (o.color) color = o.color;
    if (o.bold) bold = o.bold;
    if (o.italic) italic = o.italic;
    if (o.underline) underline = o.underline;
    if (o.align) align = o.align;
    if (o.leading) leading = o.leading;
    if (o.letterSpacing) letterSpacing = o.letterSpacing;
}

TextFormat TextFormat::resolved() const {
    TextFormat r;
    r.font = font.value_or("Noto Sans");
    r.size = size.value_or(12);
    r.color = color.value_or(0x000000);
    r.bold = bold.value_or(false);
    r.italic = italic.value_or(false);
    r.underline = underline.value_or(false);
    r.align = align.value_or("left");
    r.leading = leading.value_or(0);
    r.letterSpacing = letterSpacing.value_or(0);
    return r;
}

}  // namespace engine

/*
 * Turns a content description into a new display object by its kind, handing symbols to the
 * definition's maker and pictures to their loader. Button states are descriptions themselves and
 * are built by recursion with the same definition.
 */
#include "engine/display/ClipDefinition.h"

#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace engine {

std::shared_ptr<DisplayObject> makeContent(const PlacedContent& content, const ClipDefinition& def) {
    switch (content.kind) {
        case PlacedContent::Kind::Symbol:
            // A definition without a maker gives null, just as an unknown symbol does.
            return def.makeSymbol ? def.makeSymbol(content.symbol) : nullptr;
        case PlacedContent::Kind::Picture:
            return Picture::load(content.picture);
        case PlacedContent::Kind::Shape: {
            auto s = std::make_shared<Shape>();
            // The commands are added to the new shape's own graphics, so the shared description
            // stays unchanged.
            s->graphics().appendCommands(content.shape.commands);
            return s;
        }
        case PlacedContent::Kind::Text: {
            auto t = std::make_shared<TextField>();
            const TextContent& c = content.text;
            t->setBoxWidth(c.width);
            t->setBoxHeight(c.height);
            t->setDefaultTextFormat(c.format);
            t->setMultiline(c.multiline);
            t->setWordWrap(c.wordWrap);
            t->setSelectable(c.selectable);
            t->setMouseEnabled(c.mouseEnabled);
            t->setText(c.text);
            t->setAutoSize(c.autoSize);
            return t;
        }
        case PlacedContent::Kind::Button: {
            // A state that is not described becomes a null part of the button. Symbols inside a
            // state resolve through the same def.
            auto make = [&](const std::shared_ptr<const PlacedContent>& s) -> std::shared_ptr<DisplayObject> {
                return s ? makeContent(*s, def) : nullptr;
            };
            const ButtonContent& b = content.button;
            return std::make_shared<SimpleButton>(make(b.up), make(b.over), make(b.down), make(b.hitTest));
        }
        case PlacedContent::Kind::Sprite:
            return std::make_shared<Sprite>();
    }
    return nullptr;
}

}  // namespace engine

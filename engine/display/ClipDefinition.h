#pragma once
// The immutable description of a library clip: frames, labels and placed children over
// frame spans. Shared by every instance; the library builds it from assets/clips/.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/display/ColorTransform.h"
#include "engine/display/Graphics.h"
#include "engine/display/TextFormat.h"

namespace engine {

class DisplayObject;
struct PlacedContent;

struct ShapeContent {
    std::vector<GraphicsCommand> commands;
};

struct TextContent {
    std::string text;
    TextFormat format;
    double width = 100, height = 100;
    bool multiline = false, wordWrap = false, selectable = false, mouseEnabled = true;
    std::string autoSize = "none";
};

struct ButtonContent {
    std::shared_ptr<const PlacedContent> up, over, down, hitTest;
};

// What a placement makes.
struct PlacedContent {
    enum class Kind { Symbol, Picture, Shape, Text, Button, Sprite };
    Kind kind = Kind::Sprite;
    std::string symbol;   // Symbol: a library class name
    std::string picture;  // Picture: the SVG file to read
    ShapeContent shape;
    TextContent text;
    ButtonContent button;
};

struct Placement {
    std::string name;  // instance name; may be empty
    PlacedContent content;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<ColorTransform> colorTransform;
    int firstFrame = 1, lastFrame = 1;  // the span, inclusive
    int startFrame = 1;                 // the frame a placed clip starts on
    std::string mask;                   // instance name of a sibling placement that masks this one
};

struct ClipDefinition {
    // Makes a library item by class name (the library installs it); null when unknown.
    using SymbolMaker = std::function<std::shared_ptr<DisplayObject>(const std::string& className)>;

    std::string name;
    int totalFrames = 1;
    std::vector<std::pair<std::string, int>> labels;  // in frame order
    std::vector<Placement> placements;                // depth order, bottom first
    std::vector<int> stopFrames;          // frames whose built-in action is stop() (art clips without a class)
    std::optional<ButtonContent> button;  // set for a library item that is a SimpleButton
    SymbolMaker makeSymbol;

    // 0 when there is no such label.
    int frameOfLabel(std::string_view label) const {
        for (const auto& [l, f] : labels)
            if (l == label) return f;
        return 0;
    }
    bool stopsAt(int frame) const {
        for (int f : stopFrames)
            if (f == frame) return true;
        return false;
    }
};

// Makes the display object for a content description (symbols through `def.makeSymbol`).
// Null when a symbol is unknown.
std::shared_ptr<DisplayObject> makeContent(const PlacedContent& content, const ClipDefinition& def);

}  // namespace engine

#pragma once
// Shows an SVG picture of assets/pictures/. The renderer rasterises it (once per scale);
// here it is a source path and an intrinsic box read from the SVG root element.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine {

// width, height and viewBox of an SVG document's root element.
struct SvgSize {
    double width = 0, height = 0;
    Rectangle viewBox;  // empty when absent
};
// Reads only the root element. Lengths in px or without unit count as given; pt, mm, cm and
// in are converted at 96 dpi; a missing or percentage size falls back to the viewBox.
std::optional<SvgSize> readSvgSize(std::string_view svgText);
std::optional<SvgSize> readSvgSizeFromFile(const std::filesystem::path& file);

class Picture : public DisplayObject {
public:
    // An alpha test the renderer may install: whether the drawn picture is opaque at `local`.
    using AlphaHitTest = std::function<bool(const Picture& picture, Point local)>;

    // `file` is where the SVG is read; its box is (0, 0, intrinsic width, intrinsic height).
    Picture(std::filesystem::path file, Rectangle box);
    // Reads the size from the file (cached per path); null (and a log line) when unreadable.
    static std::shared_ptr<Picture> load(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    const Rectangle& box() const { return box_; }

    Rectangle contentBounds() const override { return box_; }
    bool hitContent(Point local) const override;

    static void setAlphaHitTest(AlphaHitTest test);

private:
    std::filesystem::path file_;
    Rectangle box_;
};

}  // namespace engine

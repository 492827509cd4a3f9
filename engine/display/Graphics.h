#pragma once
// Recorded vector drawing of a Shape or Sprite.
//
// The renderer replays commands() in order: a fill (solid or gradient) covers every
// sub-path drawn until endFill or the next fill, open sub-paths are closed for filling,
// and overlapping sub-paths of one fill cancel out (even-odd rule). lineStyle strokes the
// path segments drawn after it; lineStyle() with no arguments (NaN thickness) ends strokes.
// Gradient matrices map the box −819.2…819.2 (both axes) onto the gradient, as
// createGradientBox builds them; ratios are 0–255 along that box.

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "engine/display/Geometry.h"

namespace engine {

class DisplayObject;

enum class GradientType { Linear, Radial };

namespace gfx {
struct BeginFill {
    std::uint32_t color;
    double alpha;
};
struct BeginGradientFill {
    GradientType type;
    std::vector<std::uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;  // 0–255
    Matrix matrix;
};
struct EndFill {};
struct LineStyle {
    double thickness;  // NaN: no stroke
    std::uint32_t color;
    double alpha;
};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {  // quadratic
    double controlX, controlY, anchorX, anchorY;
};
struct CubicCurveTo {
    double control1X, control1Y, control2X, control2Y, anchorX, anchorY;
};
struct Rect {
    double x, y, width, height;
};
struct RoundRect {  // ellipse sizes are full corner diameters, as in the drawing API
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
struct Circle {
    double x, y, radius;
};
struct Ellipse {  // the box it fills
    double x, y, width, height;
};
}  // namespace gfx

using GraphicsCommand =
    std::variant<gfx::BeginFill, gfx::BeginGradientFill, gfx::EndFill, gfx::LineStyle, gfx::MoveTo, gfx::LineTo,
                 gfx::CurveTo, gfx::CubicCurveTo, gfx::Rect, gfx::RoundRect, gfx::Circle, gfx::Ellipse>;

// The gradient box: width × height at (tx, ty), rotated by `rotation` radians about its centre.
Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

class Graphics {
public:
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1.0);
    void beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& matrix = {});
    void endFill();
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(), std::uint32_t rgb = 0,
                   double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // Replays recorded commands (a library shape) after the present ones.
    void appendCommands(const std::vector<GraphicsCommand>& commands);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    // Grows with every change, for renderer caches.
    std::uint64_t revision() const { return revision_; }

    // Box of everything drawn (strokes included), local space.
    Rectangle bounds() const;
    // Whether a point lies inside a filled area.
    bool hitTest(Point p) const;

private:
    struct Polygon {
        std::vector<Point> points;
    };
    struct FillGroup {
        std::vector<Polygon> polygons;
        Rectangle box;
    };
    DisplayObject* owner_;
    std::vector<GraphicsCommand> commands_;
    std::uint64_t revision_ = 0;
    mutable bool cacheValid_ = true;
    mutable Rectangle bounds_;
    mutable std::vector<FillGroup> fills_;

    void add(GraphicsCommand c);
    void rebuild() const;
};

}  // namespace engine

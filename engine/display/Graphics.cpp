/*
 * Records drawing calls as a command list and answers box and hit queries from geometry derived
 * from it. Changes to the list mark the cache stale, raise the revision and notify the owner, if
 * there is one. The next bounds or hitTest call then replays the whole list once, flattening
 * curves into points, grouping closed outlines by fill and growing one overall box. Later queries
 * reuse that result until the list changes again.
 */
#include "engine/display/Graphics.h"

#include <cmath>

#include "engine/display/DisplayObject.h"

namespace engine {

Matrix createGradientBox(double width, double height, double rotation, double tx, double ty) {
    // The unit gradient spans −819.2…819.2; scale it onto the box, turn it, centre it.
    Matrix m = Matrix::scaling(width / 1638.4, height / 1638.4);
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    m = m.then(Matrix{cs, sn, -sn, cs, 0, 0});
    // Scaling and turning about the origin leave no offset, so the translation can simply be set
    // to the box centre. With width 200, tx 10 and no rotation, the scale maps ±819.2 to ±100 and
    // the centre is 110, giving 10 to 210.
    m.tx = tx + width / 2;
    m.ty = ty + height / 2;
    return m;
}

void Graphics::add(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    cacheValid_ = false;
    ++revision_;
    if (owner_) owner_->touch();
}

void Graphics::appendCommands(const std::vector<GraphicsCommand>& commands) {
    // An empty append leaves the revision alone, so caches keyed on it stay valid.
    if (commands.empty()) return;
    commands_.insert(commands_.end(), commands.begin(), commands.end());
    cacheValid_ = false;
    ++revision_;
    if (owner_) owner_->touch();
}

void Graphics::clear() {
    if (commands_.empty()) return;
    commands_.clear();
    cacheValid_ = false;
    ++revision_;
    if (owner_) owner_->touch();
}

// The mask drops the top byte, so 0xFF336699 is stored as 0x336699; opacity comes only from alpha.
void Graphics::beginFill(std::uint32_t rgb, double alpha) { add(gfx::BeginFill{rgb & 0xFFFFFF, alpha}); }
void Graphics::beginGradientFill(GradientType type, std::vector<std::uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix& matrix) {
    add(gfx::BeginGradientFill{type, std::move(colors), std::move(alphas), std::move(ratios), matrix});
}
void Graphics::endFill() { add(gfx::EndFill{}); }
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    add(gfx::LineStyle{thickness, rgb & 0xFFFFFF, alpha});
}
void Graphics::moveTo(double x, double y) { add(gfx::MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { add(gfx::LineTo{x, y}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) { add(gfx::CurveTo{cx, cy, ax, ay}); }
void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
    add(gfx::CubicCurveTo{c1x, c1y, c2x, c2y, ax, ay});
}
void Graphics::drawRect(double x, double y, double w, double h) { add(gfx::Rect{x, y, w, h}); }
// A NaN corner height, the declared default, takes the corner width, giving circular corners.
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    add(gfx::RoundRect{x, y, w, h, ew, std::isnan(eh) ? ew : eh});
}
void Graphics::drawCircle(double x, double y, double r) { add(gfx::Circle{x, y, r}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add(gfx::Ellipse{x, y, w, h}); }

Rectangle Graphics::bounds() const {
    if (!cacheValid_) rebuild();
    return bounds_;
}

namespace {

// Replay state for one rebuild: the overall box, the current line's padding, the pen and the open
// sub-path. It starts afresh each time, so no pen or line style carries over from an earlier
// replay.
struct Builder {
    // Box of everything drawn.
    bool haveBox = false;
    double l = 0, t = 0, r = 0, b = 0;
    double stroke = 0;  // half the current line thickness; 0 when no line
    bool filling = false;
    Point pen;
    std::vector<Point> path;

    void extend(Point p, double pad) {
        if (!haveBox) {
            l = r = p.x;
            t = b = p.y;
            haveBox = true;
        }
        l = std::min(l, p.x - pad);
        r = std::max(r, p.x + pad);
        t = std::min(t, p.y - pad);
        b = std::max(b, p.y + pad);
    }
    // The pen position joins the path only when a segment really starts there, so a moveTo with
    // nothing drawn after it does not enlarge the box. After a flush the next segment continues
    // from the pen.
    void segmentTo(Point p) {
        if (path.empty()) {
            path.push_back(pen);
            extend(pen, stroke);
        }
        path.push_back(p);
        extend(p, stroke);
        pen = p;
    }
};

// Appends 32 points, 11.25 degrees apart, starting at the right-hand end. Steps 0, 8, 16 and 24
// fall on the axes, so the polygon reaches the full width and height of the ellipse.
void ellipsePoints(double cx, double cy, double rx, double ry, std::vector<Point>& out) {
    constexpr int kSteps = 32;
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2 * M_PI * i / kSteps;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

void roundRectPoints(const gfx::RoundRect& rr, std::vector<Point>& out) {
    // Radii are halves of the corner diameters, limited to half the side. A 100 × 20 box with 30 ×
    // 30 corners gets rx 15 and ry 10.
    const double rx = std::min(std::abs(rr.ellipseWidth) / 2, std::abs(rr.width) / 2);
    const double ry = std::min(std::abs(rr.ellipseHeight) / 2, std::abs(rr.height) / 2);
    if (rx <= 0 || ry <= 0) {
        out.insert(
            out.end(),
            {{rr.x, rr.y}, {rr.x + rr.width, rr.y}, {rr.x + rr.width, rr.y + rr.height}, {rr.x, rr.y + rr.height}});
        return;
    }
    const double cx[4] = {rr.x + rr.width - rx, rr.x + rr.width - rx, rr.x + rx, rr.x + rx};
    const double cy[4] = {rr.y + ry, rr.y + rr.height - ry, rr.y + rr.height - ry, rr.y + ry};
    constexpr int kSteps = 8;
    // Corners run top right, bottom right, bottom left, top left, nine points each; the straight
    // sides arise from joining one corner's last point to the next one's first.
    for (int q = 0; q < 4; ++q) {
        const double start = -M_PI / 2 + q * M_PI / 2;
        for (int i = 0; i <= kSteps; ++i) {
            const double a = start + (M_PI / 2) * i / kSteps;
            out.push_back({cx[q] + rx * std::cos(a), cy[q] + ry * std::sin(a)});
        }
    }
}

bool insideEvenOdd(const std::vector<Point>& poly, Point p) {
    bool in = false;
    const std::size_t n = poly.size();
    // j trails i and starts at the last point, so the closing edge is tested without repeating the
    // first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = poly[i];
        const Point& c = poly[j];
        // An edge counts only if its ends lie on different sides of p.y, with equality counted as
        // not greater. A shared vertex is thus not counted twice, and horizontal edges are
        // skipped, which keeps the division below from being by zero.
        if ((a.y > p.y) != (c.y > p.y)) {
            const double xCross = (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x;
            if (p.x < xCross) in = !in;
        }
    }
    return in;
}

}  // namespace

// Const, yet it writes the mutable caches, so even read-only queries from several threads need
// outside locking.
void Graphics::rebuild() const {
    fills_.clear();
    Builder bd;
    FillGroup* group = nullptr;

    auto flushPath = [&] {
        // Fewer than three points enclose no area. Such a path, or one drawn without a fill, still
        // counts in the overall box because segmentTo has already extended it.
        if (group && bd.path.size() >= 3) group->polygons.push_back({bd.path});
        bd.path.clear();
    };
    auto closedShape = [&](std::vector<Point>&& pts) {
        flushPath();
        for (const Point& p : pts) bd.extend(p, bd.stroke);
        if (group && pts.size() >= 3) group->polygons.push_back({std::move(pts)});
    };
    auto startFill = [&] {
        flushPath();
        fills_.emplace_back();
        // Taken anew after each emplace_back, which may move the groups and invalidate the old
        // pointer.
        group = &fills_.back();
    };

    for (const GraphicsCommand& cmd : commands_) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill> || std::is_same_v<T, gfx::BeginGradientFill>) {
                    startFill();
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    // The flush must come before the group is dropped, or the open path would be
                    // lost to its fill.
                    flushPath();
                    group = nullptr;
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    // NaN is tested first because std::max would pass it through. Thickness 4 pads
                    // by 2; negative values pad by 0.
                    bd.stroke = std::isnan(c.thickness) ? 0 : std::max(c.thickness, 0.0) / 2;
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    flushPath();
                    bd.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    bd.segmentTo({c.x, c.y});
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    // Copied because segmentTo moves the pen at each step, while the formula needs
                    // the curve's fixed start. From (0,0) with control (10,20) and anchor (20,0),
                    // step 6 gives (10,10); step 12 lands on the anchor.
                    const Point p0 = bd.pen;
                    constexpr int kSteps = 12;
                    for (int i = 1; i <= kSteps; ++i) {
                        const double t = double(i) / kSteps, u = 1 - t;
                        bd.segmentTo({u * u * p0.x + 2 * u * t * c.controlX + t * t * c.anchorX,
                                      u * u * p0.y + 2 * u * t * c.controlY + t * t * c.anchorY});
                    }
                } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                    const Point p0 = bd.pen;
                    constexpr int kSteps = 16;
                    for (int i = 1; i <= kSteps; ++i) {
                        const double t = double(i) / kSteps, u = 1 - t;
                        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                        bd.segmentTo({w0 * p0.x + w1 * c.control1X + w2 * c.control2X + w3 * c.anchorX,
                                      w0 * p0.y + w1 * c.control1Y + w2 * c.control2Y + w3 * c.anchorY});
                    }
                } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                    closedShape(
                        {{c.x, c.y}, {c.x + c.width, c.y}, {c.x + c.width, c.y + c.height}, {c.x, c.y + c.height}});
                    bd.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::RoundRect>) {
                    std::vector<Point> pts;
                    roundRectPoints(c, pts);
                    closedShape(std::move(pts));
                    bd.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::Circle>) {
                    std::vector<Point> pts;
                    ellipsePoints(c.x, c.y, c.radius, c.radius, pts);
                    closedShape(std::move(pts));
                    bd.pen = {c.x + c.radius, c.y};
                } else if constexpr (std::is_same_v<T, gfx::Ellipse>) {
                    std::vector<Point> pts;
                    ellipsePoints(c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2, pts);
                    closedShape(std::move(pts));
                    bd.pen = {c.x + c.width, c.y + c.height / 2};
                }
            },
            cmd);
    }
    // Keeps the last sub-path when the recording ends without endFill.
    flushPath();

    // Fill boxes leave out stroke padding, since hitTest uses them only to skip fills that cannot
    // contain the point.
    for (FillGroup& g : fills_) {
        bool first = true;
        double l = 0, t = 0, r = 0, b = 0;
        for (const Polygon& poly : g.polygons)
            for (const Point& p : poly.points) {
                if (first) {
                    l = r = p.x;
                    t = b = p.y;
                    first = false;
                }
                l = std::min(l, p.x);
                r = std::max(r, p.x);
                t = std::min(t, p.y);
                b = std::max(b, p.y);
            }
        g.box = {l, t, r - l, b - t};
    }
    bounds_ = bd.haveBox ? Rectangle{bd.l, bd.t, bd.r - bd.l, bd.b - bd.t} : Rectangle{};
    cacheValid_ = true;
}

bool Graphics::hitTest(Point p) const {
    if (!cacheValid_) rebuild();
    for (const FillGroup& g : fills_) {
        if (p.x < g.box.x || p.y < g.box.y || p.x > g.box.right() || p.y > g.box.bottom()) continue;
        bool in = false;
        // Toggling per polygon makes overlaps cancel. With a 0–100 square and a 25–75 square in
        // one fill, (10,10) toggles once and hits, while (50,50) toggles twice and misses; a
        // separate fill covering it can still hit.
        for (const Polygon& poly : g.polygons)
            if (insideEvenOdd(poly.points, p)) in = !in;
        if (in) return true;
    }
    return false;
}

}  // namespace engine

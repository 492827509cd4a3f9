/*
 * Value types for the display tree's coordinate math; operations return new values and leave their
 * operands alone. An object's matrix is chained with its ancestors' by then(), points go through
 * apply() and back through inverted(), and boxes go through applyBox() and are merged by unite().
 * An empty rectangle stands for no content.
 */
#pragma once
// Points, rectangles and 2D affine matrices in the Flash convention:
// x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open: a box from 0 to 10 holds 0 but not 10, so an edge shared by two adjoining boxes
    // belongs to one of them.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool intersects(const Rectangle& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // Union that ignores empty rectangles.
    Rectangle unite(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotationDeg(double deg) {
        double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // Applies this matrix, then `next`: result = next ∘ this.
    Matrix then(const Matrix& n) const {
        // Order matters: scaling(2, 2).then(translation(10, 0)) takes x 3 to 16, while the reverse
        // order gives 26.
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    Matrix inverted() const {
        double det = determinant();
        // There is no inverse here; the result sends every point to (-tx, -ty), which is why
        // hitSubtree tests determinant() first.
        if (det == 0) return {0, 0, 0, 0, -tx, -ty};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Axis-aligned box of a rectangle under this matrix.
    Rectangle applyBox(const Rectangle& r) const {
        if (r.isEmpty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        // All four corners count once there is rotation: a 10 by 10 box turned by 45 degrees gets
        // a box about 14.14 wide.
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

}  // namespace engine

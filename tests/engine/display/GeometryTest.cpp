/*
 * Checks the transform rules of display objects: how rotation and alpha are stored, how points map
 * between local and global space, and how bounds, size setters and hit tests follow from that.
 * `box()` supplies filled shapes of known size, and several tests put them below a Stage so that
 * global coordinates run through real parents. Results that pass through a rotation matrix are
 * compared with a small tolerance, because sine and cosine leave rounding errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"

using namespace engine;

namespace {
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}
}  // namespace

TEST(Geometry, RotationIsNormalised) {
    struct Case {
        double in, out;
    };
    // The range runs from above -180 up to and including 180: 190 - 360 = -170, 540 - 360 = 180,
    // and -180 itself becomes 180.
    const Case cases[] = {{190, -170}, {-180, 180}, {180, 180}, {540, 180}, {-190, 170}, {720, 0}, {45, 45}};
    for (const auto& c : cases) {
        Sprite s;
        s.setRotation(c.in);
        EXPECT_DOUBLE_EQ(s.rotation(), c.out) << c.in;
    }
}

TEST(Geometry, AlphaIsStoredUnclamped) {
    Sprite s;
    // A value far outside 0 to 1 must read back unchanged, so code that sets and reads alpha sees
    // its own numbers.
    s.setAlpha(-3.8);
    EXPECT_DOUBLE_EQ(s.alpha(), -3.8);
}

TEST(Geometry, LocalToGlobalRoundTripsThroughRotationAndScale) {
    auto stage = std::make_shared<Stage>();
    auto outer = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setX(100);
    outer->setY(50);
    outer->setRotation(90);
    inner->setScaleX(2);
    inner->setScaleY(0.5);
    inner->setX(10);
    const Point g = inner->localToGlobal({3, 4});
    // inner: (3,4) → (16, 2); outer rotated 90°: (x,y) → (−y, x) → (−2, 16); + (100, 50)
    EXPECT_NEAR(g.x, 98, 1e-9);
    EXPECT_NEAR(g.y, 66, 1e-9);
    // Undoes both levels in reverse order, outer first and then inner.
    const Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);
}

TEST(Geometry, BoundsIncludeHiddenChildrenAndFollowSpace) {
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<Sprite>();
    stage->addChild(holder);
    holder->setX(10);
    auto visible = box(0, 0, 10, 10);
    auto hidden = box(50, 0, 10, 20);
    hidden->setVisible(false);
    holder->addChild(visible);
    holder->addChild(hidden);
    // The boxes cover x from 0 to 10 and from 50 to 60, so the union is 60 wide, and the hidden
    // one sets the height of 20.
    EXPECT_EQ(holder->getBounds(holder.get()), (Rectangle{0, 0, 60, 20}));
    // Null asks for global space, which adds the holder's own x of 10.
    EXPECT_EQ(holder->getBounds(nullptr), (Rectangle{10, 0, 60, 20}));
    EXPECT_DOUBLE_EQ(holder->width(), 60);
}

TEST(Geometry, WidthSetterRescalesAndIsNoOpAtZeroSize) {
    auto s = std::make_shared<Sprite>();
    s->addChild(box(0, 0, 40, 10));
    // Width is not stored but turned into a scale: 100 / 40 = 2.5. Setting the height by property
    // name works the same way: 30 / 10 = 3.
    s->setWidth(100);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    s->setProperty("height", 30);
    EXPECT_DOUBLE_EQ(s->scaleY(), 3);
    auto empty = std::make_shared<Sprite>();
    // An empty sprite has width 0, so there is nothing to divide by and the scale stays at 1.
    empty->setWidth(100);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST(Geometry, WidthOfRotatedObjectIsTheBoxInParentSpace) {
    auto s = box(0, 0, 10, 20);
    s->setRotation(90);
    // A quarter turn swaps the sides: the 10 by 20 box takes up 20 by 10 in its parent.
    EXPECT_NEAR(s->width(), 20, 1e-9);
    EXPECT_NEAR(s->height(), 10, 1e-9);
}

TEST(Geometry, HitTestObjectWorksOnHiddenObjects) {
    auto stage = std::make_shared<Stage>();
    auto a = box(0, 0, 10, 10), b = box(5, 5, 10, 10), c = box(30, 30, 5, 5);
    for (auto& o : {a, b, c}) stage->addChild(o);
    b->setVisible(false);
    // The boxes share the area from (5,5) to (10,10), and hiding `b` does not change that.
    EXPECT_TRUE(a->hitTestObject(*b));
    EXPECT_FALSE(a->hitTestObject(*c));
}

TEST(Geometry, HitTestPointWithShapeFlagFollowsFilledArea) {
    auto stage = std::make_shared<Stage>();
    auto ring = std::make_shared<Shape>();
    ring->graphics().beginFill(0);
    ring->graphics().drawRect(0, 0, 30, 30);
    ring->graphics().drawRect(10, 10, 10, 10);  // even-odd: a hole
    ring->graphics().endFill();
    stage->addChild(ring);
    EXPECT_TRUE(ring->hitTestPoint(5, 5, true));
    EXPECT_FALSE(ring->hitTestPoint(15, 15, true));
    // Without the shape flag the bounding box decides, so the hole counts as a hit.
    EXPECT_TRUE(ring->hitTestPoint(15, 15, false));
}

TEST(Geometry, TextFieldWidthResizesTheBox) {
    TextField t;
    // A text field takes the width as its new box size and keeps its scale at 1, where a sprite
    // would be stretched.
    t.setWidth(200);
    EXPECT_DOUBLE_EQ(t.boxWidth(), 200);
    EXPECT_DOUBLE_EQ(t.scaleX(), 1);
}

/*
 * Feeds pointer and key input into a Stage and checks who is hit, which events arrive in which
 * order, and how dragging, the hand cursor and buttons respond. The fixture puts one sprite,
 * `screen`, on the stage; tests add squares and buttons at known places and then move, press and
 * release the pointer. `record()` turns events into lines of `log`, so the order across several
 * objects can be compared as one list. The stage remembers the pointer between calls, so the
 * sequence of moves and presses matters.
 */
#include <gtest/gtest.h>

#include "engine/display/KeyboardEvent.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"

using namespace engine;

namespace {

std::shared_ptr<Shape> square(double x, double y, double size) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRect(x, y, size, size);
    s->graphics().endFill();
    return s;
}

// A sprite has no area of its own; the square gives it one. The square is a Shape, so a hit on it
// resolves to this sprite and is reported under `name`.
std::shared_ptr<Sprite> button(const std::string& name, double x, double y, double size = 10) {
    auto b = std::make_shared<Sprite>();
    b->setName(name);
    b->setX(x);
    b->setY(y);
    b->addChild(square(0, 0, size));
    return b;
}

// The stage is recognised by type, because it is a DisplayObject too and would otherwise give its
// own name. A null pointer fails the cast and gives "?".
std::string nameOf(EventDispatcher* d) {
    if (auto* o = dynamic_cast<DisplayObject*>(d)) return dynamic_cast<Stage*>(o) ? "stage" : o->name();
    return "?";
}

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The drag belongs to no single sprite or stage, so one left over from an earlier test has
        // to end before this one starts.
        Sprite::cancelDrag();
        stage = std::make_shared<Stage>();
        screen = std::make_shared<Sprite>();
        screen->setName("screen");
        stage->addChild(screen);
    }
    void record(const std::shared_ptr<DisplayObject>& o, std::initializer_list<const char*> types) {
        // Logs "type target@currentTarget". The listeners keep the raw `t` and `this`, so the
        // strings must stay valid as long as the objects can send events; callers pass the event
        // classes' own constants.
        for (const char* t : types)
            o->addEventListener(t, [this, t](Event& e) {
                log.push_back(std::string(t) + " " + nameOf(e.target()) + "@" + nameOf(e.currentTarget()));
            });
    }
    std::string target(double x, double y) { return nameOf(stage->targetAt(x, y).get()); }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<Sprite> screen;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PointerTest, DownBubblesWithTargetAndCurrentTarget) {
    auto b = button("b", 0, 0);
    screen->addChild(b);
    record(b, {MouseEvent::MOUSE_DOWN});
    record(screen, {MouseEvent::MOUSE_DOWN});
    record(stage, {MouseEvent::MOUSE_DOWN});
    stage->pointerDown(5, 5);
    // The target stays `b` while the current target climbs from `b` to the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown b@b", "mouseDown b@screen", "mouseDown b@stage"}));
}

TEST_F(PointerTest, TargetResolution) {
    // Each case builds one object at (0,0)-(10,10) in `screen`, then asks who is hit at (5,5).
    struct Case {
        const char* what;
        std::function<void(Sprite& screen)> build;
        const char* expected;
    };
    // The expected name shows how far a hit got: "stage" means nothing in `screen` was hit, while
    // "screen" means something was hit but could not be the target itself.
    const std::vector<Case> cases = {
        {"shape resolves to its parent", [](Sprite& s) { s.addChild(square(0, 0, 10)); }, "screen"},
        {"deepest interactive object", [](Sprite& s) { s.addChild(button("b", 0, 0)); }, "b"},
        {"alpha 0 still hits",
         [](Sprite& s) {
             auto b = button("b", 0, 0);
             b->setAlpha(0);
             s.addChild(b);
         },
         "b"},
        {"invisible does not hit",
         [](Sprite& s) {
             auto b = button("b", 0, 0);
             b->setVisible(false);
             s.addChild(b);
         },
         "stage"},
        {"zero scale does not hit",
         [](Sprite& s) {
             auto b = button("b", 0, 0);
             b->setScaleX(0);
             s.addChild(b);
         },
         "stage"},
        {"empty container has no area", [](Sprite& s) { s.addChild(std::make_shared<Sprite>()); }, "stage"},
        {"mouseChildren off makes the clip the target",
         [](Sprite& s) {
             auto clip = std::make_shared<MovieClip>();
             clip->setName("clip");
             clip->addChild(button("inner", 0, 0));
             clip->setMouseChildren(false);
             s.addChild(clip);
         },
         "clip"},
        {"mouseEnabled off alone passes to the ancestor",
         [](Sprite& s) {
             auto b = button("b", 0, 0);
             // The square inside is still hit, but `b` may not be the target, so the hit goes up
             // to `screen`.
             b->setMouseEnabled(false);
             s.addChild(b);
         },
         "screen"},
        {"mouseEnabled and mouseChildren off is transparent",
         [](Sprite& s) {
             auto under = button("under", 0, 0);
             auto over = button("over", 0, 0);
             // With both flags off the hit drops to the sibling underneath instead of going up to
             // the parent.
             over->setMouseEnabled(false);
             over->setMouseChildren(false);
             s.addChild(under);
             s.addChild(over);
         },
         "under"},
        {"disabled text field counts for its parent",
         [](Sprite& s) {
             auto holder = button("holder", 0, 0);
             auto t = std::make_shared<TextField>();
             t->setName("t");
             t->setMouseEnabled(false);
             holder->addChild(t);
             s.addChild(holder);
         },
         "holder"},
        {"topmost sibling wins",
         [](Sprite& s) {
             s.addChild(button("low", 0, 0));
             // Later children lie on top, so the second of two equal buttons is hit.
             s.addChild(button("high", 0, 0));
         },
         "high"},
        {"mask limits hits",
         [](Sprite& s) {
             auto b = button("b", 0, 0);
             // The mask covers (8,8) to (10,10) only, so (5,5) falls outside it although `b` has
             // area there.
             auto m = square(8, 8, 2);
             s.addChild(m);
             s.addChild(b);
             b->setMask(m);
         },
         "stage"},
        {"simple button is a target",
         [](Sprite& s) {
             auto sb = std::make_shared<SimpleButton>(square(0, 0, 10));
             sb->setName("sb");
             s.addChild(sb);
         },
         "sb"},
    };
    for (const auto& c : cases) {
        // The cases share one `screen`, so objects left from the previous case could be hit
        // instead.
        screen->removeChildren();
        c.build(*screen);
        EXPECT_EQ(target(5, 5), c.expected) << c.what;
    }
}

TEST_F(PointerTest, OutBeforeOverBetweenSiblingsWithRolls) {
    auto a = button("a", 0, 0), b = button("b", 20, 0);
    screen->addChild(a);
    screen->addChild(b);
    for (auto& o : {a, b})
        record(o, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
    stage->pointerMove(5, 5);
    // Drops the events of entering `a`, leaving only the change from `a` to `b` in the log.
    log.clear();
    stage->pointerMove(25, 5);
    // The old object hears everything about leaving before the new one hears about entering.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOut a@a", "rollOut a@a", "mouseOver b@b", "rollOver b@b"}));
}

TEST_F(PointerTest, OverAndOutBubbleFromChildrenToTheScreen) {
    auto nail = button("mczj1", 0, 0);
    screen->addChild(nail);
    // Only the screen listens, so both lines must have bubbled up, with the nail still named as
    // target.
    record(screen, {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT});
    stage->pointerMove(5, 5);
    stage->pointerMove(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver mczj1@screen", "mouseOut mczj1@screen"}));
}

TEST_F(PointerTest, ClickNeedsDownAndUpOnTheSameObject) {
    auto a = button("a", 0, 0), b = button("b", 20, 0);
    screen->addChild(a);
    screen->addChild(b);
    record(stage, {MouseEvent::CLICK});
    stage->pointerDown(5, 5);
    // Pressed on `a` but released over `b`: neither gets a click.
    stage->pointerUp(25, 5);
    EXPECT_TRUE(log.empty());
    stage->pointerDown(25, 5);
    // The pointer may shift between press and release; what counts is that both fall on the same
    // object.
    stage->pointerUp(26, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"click b@stage"}));
}

TEST_F(PointerTest, StageHearsEveryReleaseAlsoOverEmptyStage) {
    screen->addChild(button("a", 0, 0));
    record(stage, {MouseEvent::MOUSE_UP});
    stage->pointerDown(5, 5);
    // Nothing lies at (500,500), so the stage itself is the target. The release goes to what is
    // under the pointer then, not to the object that was pressed.
    stage->pointerUp(500, 500);
    stage->pointerDown(5, 5);
    stage->pointerUp(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseUp stage@stage", "mouseUp a@stage"}));
}

TEST_F(PointerTest, MoveGoesOnlyToTheObjectUnderThePointer) {
    auto a = button("a", 0, 0);
    screen->addChild(a);
    int moves = 0;
    a->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) { ++moves; });
    stage->pointerMove(5, 5);
    // Leaving the object sends it no further move, so the count stays at 1.
    stage->pointerMove(50, 50);
    EXPECT_EQ(moves, 1);
}

TEST_F(PointerTest, MouseEventCarriesLocalCoordinates) {
    auto a = button("a", 100, 50);
    a->setScaleX(2);
    screen->addChild(a);
    double lx = -1, ly = -1;
    a->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        lx = m.localX;
        ly = m.localY;
    });
    // Local x is (110 - 100) / 2 = 5, because the button is scaled by 2 in x; local y is 55 - 50 =
    // 5.
    stage->pointerDown(110, 55);
    EXPECT_DOUBLE_EQ(lx, 5);
    EXPECT_DOUBLE_EQ(ly, 5);
}

TEST_F(PointerTest, DragKeepsOffsetAndMovesBeforeTargeting) {
    auto tool = button("tool", 100, 100, 20);
    screen->addChild(tool);
    stage->pointerDown(105, 108);
    // Takes the pointer position from the press: (105,108) is (5,8) from the tool's corner. That
    // offset is kept, so a pointer at (205,208) puts the tool at (200,200).
    tool->startDrag();
    stage->pointerMove(205, 208);
    EXPECT_DOUBLE_EQ(tool->x(), 200);
    EXPECT_DOUBLE_EQ(tool->y(), 200);
    // The moved object is under the pointer for this same move.
    std::string hit;
    tool->addEventListener(MouseEvent::MOUSE_MOVE, [&](Event& e) { hit = nameOf(e.target()); });
    // Before this move the tool covers 200 to 220, which does not contain (305,308). It can only
    // be the target because the drag first carries it to (300,300).
    stage->pointerMove(305, 308);
    EXPECT_EQ(hit, "tool");
    tool->stopDrag();
    // After stopDrag() the pointer moves alone and the tool stays at 300.
    stage->pointerMove(0, 0);
    EXPECT_DOUBLE_EQ(tool->x(), 300);
}

TEST_F(PointerTest, LockCenterAndBoundsAndOneDragAtATime) {
    auto a = button("a", 0, 0), b = button("b", 0, 0);
    screen->addChild(a);
    screen->addChild(b);
    stage->pointerMove(40, 40);
    // With the centre locked the object jumps to the pointer at once, which is why x is 40 before
    // any further move.
    a->startDrag(true, Rectangle{0, 0, 50, 50});
    EXPECT_DOUBLE_EQ(a->x(), 40);
    // The bounds cap x at 50, while y = 10 lies within them and is taken as it is.
    stage->pointerMove(80, 10);
    EXPECT_DOUBLE_EQ(a->x(), 50);
    EXPECT_DOUBLE_EQ(a->y(), 10);
    // Starting a second drag ends the first, so `a` stays at 50 while `b` follows the pointer to
    // 30.
    b->startDrag(true);
    stage->pointerMove(30, 30);
    EXPECT_DOUBLE_EQ(a->x(), 50);
    EXPECT_DOUBLE_EQ(b->x(), 30);
}

TEST_F(PointerTest, DragEndsWhenItsObjectLeavesTheStage) {
    auto a = button("a", 0, 0);
    screen->addChild(a);
    a->startDrag(true);
    // Removes the parent, not the dragged object: losing the stage through an ancestor must end
    // the drag too.
    stage->removeChild(screen);
    EXPECT_EQ(Sprite::dragged(), nullptr);
}

TEST_F(PointerTest, HandCursorFollowsTheDeepestTarget) {
    auto main = std::make_shared<MovieClip>();
    stage->addChild(main);
    main->setButtonMode(true);  // the root asking does not make the whole window a button
    auto plain = button("plain", 0, 0);
    auto btn = button("btn", 20, 0);
    btn->setButtonMode(true);
    main->addChild(plain);
    main->addChild(btn);
    stage->pointerMove(5, 5);
    EXPECT_FALSE(stage->cursorWantsHand());
    stage->pointerMove(25, 5);
    EXPECT_TRUE(stage->cursorWantsHand());
    // The answer has to change without another pointer move. Button mode alone is not enough once
    // the hand cursor is switched off.
    btn->setUseHandCursor(false);
    EXPECT_FALSE(stage->cursorWantsHand());
}

TEST_F(PointerTest, SimpleButtonShowsStatesByPointer) {
    // The three shapes look alike but are separate objects, so the checks below compare which
    // object is shown.
    auto up = square(0, 0, 10), over = square(0, 0, 10), down = square(0, 0, 10);
    auto sb = std::make_shared<SimpleButton>(up, over, down);
    screen->addChild(sb);
    EXPECT_EQ(sb->currentStateObject(), up);
    stage->pointerMove(5, 5);
    EXPECT_EQ(sb->currentStateObject(), over);
    stage->pointerDown(5, 5);
    EXPECT_EQ(sb->currentStateObject(), down);
    // The pointer is still over the button after the release, so it shows `over`; `up` returns
    // only when the pointer leaves.
    stage->pointerUp(5, 5);
    EXPECT_EQ(sb->currentStateObject(), over);
    stage->pointerMove(50, 50);
    EXPECT_EQ(sb->currentStateObject(), up);
}

TEST_F(PointerTest, KeysGoToStageListenersByPriority) {
    std::vector<std::string> seen;
    stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { seen.push_back("overlay"); });
    // Added second, but its priority of 100 puts it ahead of the first listener.
    stage->addEventListener(
        KeyboardEvent::KEY_DOWN,
        [&](Event& e) {
            seen.push_back("client " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode));
            // Both listeners sit on the stage itself, so only the immediate form of stopping keeps
            // "overlay" out of the list.
            e.stopImmediatePropagation();
        },
        100);
    stage->keyDown(27);
    EXPECT_EQ(seen, (std::vector<std::string>{"client 27"}));
}

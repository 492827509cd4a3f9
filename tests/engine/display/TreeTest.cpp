/*
 * Tests the display tree: adding, moving and removing children, the stage events this causes, the
 * revision counters that tell whether a frame needs drawing again, and the delivery of enter-frame
 * ticks. Tests build small trees of named sprites under a Stage and compare recorded events or
 * counters. Counters are compared only with an earlier reading of the same object, so the reading
 * has to be taken right before the change under test.
 */
#include <gtest/gtest.h>

#include "engine/display/DisplayEvents.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

// Records "type:name" for the stage events of every object it is attached to.
struct Recorder {
    std::vector<std::string> log;
    // The listener keeps a plain pointer to its object. A shared one would make the object own
    // itself through its own listener and never be freed. The recorder is captured by address, so
    // it must stay in place while events can fire.
    void attach(const std::shared_ptr<DisplayObject>& o) {
        for (const char* t : {DisplayEvents::ADDED_TO_STAGE, DisplayEvents::REMOVED_FROM_STAGE})
            o->addEventListener(
                t, [this, t, raw = o.get()](Event&) { log.push_back(std::string(t) + ":" + raw->name()); });
    }
};

}  // namespace

TEST(Tree, AddedToStageReachesWholeSubtreeParentFirst) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    Recorder r;
    for (auto& o : {std::static_pointer_cast<DisplayObject>(a), std::static_pointer_cast<DisplayObject>(b),
                    std::static_pointer_cast<DisplayObject>(c)})
        r.attach(o);
    // The subtree is already complete when it joins the stage, so a single call must announce all
    // three objects. Removing it announces them in the same order, parent first.
    stage->addChild(a);
    EXPECT_EQ(r.log, (std::vector<std::string>{"addedToStage:a", "addedToStage:b", "addedToStage:c"}));
    EXPECT_EQ(c->stage(), stage);
    r.log.clear();
    stage->removeChild(a);
    EXPECT_EQ(r.log, (std::vector<std::string>{"removedFromStage:a", "removedFromStage:b", "removedFromStage:c"}));
    EXPECT_EQ(c->stage(), nullptr);
}

TEST(Tree, ReAddingOnlyReordersWithoutStageEvents) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b");
    stage->addChild(a);
    stage->addChild(b);
    Recorder r;
    r.attach(a);
    // Taking a out moves b to index 0, and a goes back in at the end as index 1. It never leaves
    // the stage, so no events are sent.
    stage->addChild(a);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(stage->getChildIndex(a), 1);
}

TEST(Tree, ReparentingMovesAndKeepsOneParent) {
    auto p1 = named("p1"), p2 = named("p2"), c = named("c");
    p1->addChild(c);
    // There is no removal first: adding to a new parent must take the child from the old one, or
    // it would be listed twice.
    p2->addChild(c);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(c->parent(), p2);
}

TEST(Tree, RemoveAbsentChildIsSafeAndLookupsReturnNull) {
    auto p = named("p"), other = named("x");
    // A missing child, an index out of range and an unknown name all give null and do not throw,
    // so callers can test the result.
    EXPECT_EQ(p->removeChild(other), nullptr);
    EXPECT_EQ(p->removeChildAt(3), nullptr);
    EXPECT_EQ(p->getChildByName("nothing"), nullptr);
    EXPECT_EQ(p->getChildAt(0), nullptr);
}

TEST(Tree, AddChildAtAndSetChildIndex) {
    auto p = named("p");
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChildAt(b, 0);
    p->addChildAt(c, 1);  // above the first child
    EXPECT_EQ(p->getChildAt(0), b);
    EXPECT_EQ(p->getChildAt(1), c);
    EXPECT_EQ(p->getChildAt(2), a);
    // The order goes from b, c, a to c, a, b: the index is the place after the move, with the
    // others closing the gap.
    p->setChildIndex(b, 2);
    EXPECT_EQ(p->getChildIndex(b), 2);
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0);
}

TEST(Tree, AddingAnAncestorThrows) {
    auto a = named("a"), b = named("b");
    a->addChild(b);
    // Either call would close a loop in the tree, and walks up to the root or down through the
    // children would then never end.
    EXPECT_THROW(b->addChild(a), std::invalid_argument);
    EXPECT_THROW(a->addChild(a), std::invalid_argument);
}

TEST(Tree, RootIsTopmostBelowStage) {
    auto stage = std::make_shared<Stage>();
    auto main = named("main"), child = named("child");
    main->addChild(child);
    EXPECT_EQ(child->root(), main);  // off the list: topmost ancestor
    stage->addChild(main);
    EXPECT_EQ(child->root(), main);
    EXPECT_EQ(stage->root(), stage);
}

TEST(Tree, RemovedChildSurvivesWhileHeld) {
    auto p = named("p");
    // Watches the object without keeping it alive. After the block, `held` is the only owner, so
    // the pointer returned by removeChild() is what saves the child.
    std::weak_ptr<DisplayObject> weak;
    std::shared_ptr<DisplayObject> held;
    {
        auto c = named("c");
        weak = c;
        p->addChild(c);
        held = p->removeChild(c);
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(held->parent(), nullptr);
}

TEST(Revision, GrowsUpTheChainAndOnlyThere) {
    auto stage = std::make_shared<Stage>();
    auto a = named("a"), b = named("b"), sib = named("sib");
    stage->addChild(a);
    stage->addChild(sib);
    a->addChild(b);
    const auto s0 = stage->revision(), a0 = a->revision(), sib0 = sib->revision();
    b->setX(5);
    EXPECT_GT(stage->revision(), s0);
    EXPECT_GT(a->revision(), a0);
    // The sibling has not changed, so whatever is cached for it by revision can still be used.
    EXPECT_EQ(sib->revision(), sib0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    auto shape = std::make_shared<Shape>();
    b->addChild(shape);
    // The order matters. The shape must be drawn into before it is removed, and the rotation comes
    // before hiding, because changes to a hidden object no longer reach the stage.
    const std::vector<Change> changes = {
        {"alpha", [&] { b->setAlpha(0.5); }},
        {"filters", [&] { b->setFilters({GlowFilter{}}); }},
        {"colour", [&] { b->setColorTransform(ColorTransform{0.5}); }},
        {"graphics", [&] { shape->graphics().drawRect(0, 0, 1, 1); }},
        {"child removed", [&] { b->removeChild(shape); }},
        {"rotation", [&] { b->setRotation(30); }},
        {"visible", [&] { b->setVisible(false); }},
        {"visible again", [&] { b->setVisible(true); }},
    };
    for (const auto& c : changes) {
        const auto before = stage->revision();
        c.apply();
        EXPECT_GT(stage->revision(), before) << c.what;
    }
    const auto before = stage->revision();
    // Setting the value it already has must not count as a change, or still scenes would be drawn
    // again.
    b->setX(b->x());  // no change
    EXPECT_EQ(stage->revision(), before);
}

// What changes inside an object that draws nothing shows on no frame: the stage keeps its
// revision (idle frames stay idle), while the object's own revision still tells its caches.
TEST(Revision, ChangesUnderAnObjectThatDrawsNothingStopThere) {
    // Pairs one way of making an object draw nothing with the step that makes it draw again.
    struct Case {
        const char* what;
        std::function<void(DisplayObject&)> silence, wake;
    };
    const std::vector<Case> cases = {
        {"hidden", [](DisplayObject& o) { o.setVisible(false); }, [](DisplayObject& o) { o.setVisible(true); }},
        {"alpha 0", [](DisplayObject& o) { o.setAlpha(0); }, [](DisplayObject& o) { o.setAlpha(0.3); }},
        {"colour alpha 0", [](DisplayObject& o) { o.setColorTransform(ColorTransform{1, 1, 1, 0}); },
         [](DisplayObject& o) { o.setColorTransform(ColorTransform{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = std::make_shared<Stage>();
        auto holder = named("holder"), inner = named("inner");
        stage->addChild(holder);
        holder->addChild(inner);
        // Done before the readings are taken, because going invisible does change the picture and
        // may raise the stage's revision.
        c.silence(*holder);
        const auto s0 = stage->revision(), h0 = holder->revision(), i0 = inner->revision();
        inner->setX(40);
        // The silent object's own move must stop there too, not only changes of its children.
        holder->setY(12);
        EXPECT_EQ(stage->revision(), s0);
        EXPECT_GT(holder->revision(), h0);
        EXPECT_GT(inner->revision(), i0);
        c.wake(*holder);
        EXPECT_GT(stage->revision(), s0) << "drawing again is a change";
    }
    // Going from one invisible alpha to another changes nothing on screen either.
    auto stage = std::make_shared<Stage>();
    auto o = named("o");
    stage->addChild(o);
    o->setAlpha(0);
    const auto s0 = stage->revision();
    o->setAlpha(-0.5);
    EXPECT_EQ(stage->revision(), s0);
    o->setAlpha(1);
    EXPECT_GT(stage->revision(), s0);
}

TEST(EnterFrame, ReachesListenersOnAndOffListInRegistrationOrder) {
    auto stage = std::make_shared<Stage>();
    auto on = named("on"), off = named("off"), late = named("late");
    stage->addChild(on);
    std::vector<std::string> seen;
    // Registered first although it is not on the stage: ticks follow the order of registration,
    // not the place in the tree.
    off->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { seen.push_back("off"); });
    on->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) {
        seen.push_back("on");
        // One that starts listening during the pass waits for the next.
        late->addEventListener(
            DisplayEvents::ENTER_FRAME, [&](Event&) { seen.push_back("late"); }, 0, false,
            listenerKey(late.get(), "tick"));
    });
    stage->dispatchEnterFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "on"}));
    seen.clear();
    // The handler adds the late listener a second time under the same key during this pass, and
    // that must not cost it the tick it is already due.
    stage->dispatchEnterFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "on", "late"}));
}

TEST(EnterFrame, ObjectDestroyedDuringPassIsSkipped) {
    auto stage = std::make_shared<Stage>();
    auto killer = named("killer");
    auto victim = named("victim");
    int victimCalls = 0;
    // The variable is the victim's only owner, so this destroys it in the middle of the pass,
    // before its turn. The stage must notice that and not call into a freed object.
    killer->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { victim.reset(); });
    victim->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { ++victimCalls; });
    stage->dispatchEnterFrame();
    stage->dispatchEnterFrame();
    EXPECT_EQ(victimCalls, 0);
}

TEST(EnterFrame, RemovingTheListenerStopsTicks) {
    auto stage = std::make_shared<Stage>();
    auto o = named("o");
    int n = 0;
    auto h = o->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { ++n; });
    stage->dispatchEnterFrame();
    // Removal goes by the handle that adding returned, since two lambdas cannot be compared with
    // each other.
    o->removeEventListener(h);
    stage->dispatchEnterFrame();
    EXPECT_EQ(n, 1);
}

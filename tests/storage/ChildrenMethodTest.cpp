/*
 * Checks the ChildrenMethod helpers, which apply one action to the direct children of a clip,
 * either to all its child clips or to those whose names begin with a prefix. The tests run them on
 * a Holder, a small tree mixing clips with a sprite and a shape, and then look at the children's
 * flags, positions or removal order. The Holder keeps its own references to the children, so they
 * can still be inspected after they leave the clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/MovieClip.h"
#include "engine/display/Shape.h"
#include "engine/display/Sprite.h"
#include "src/shell/ChildrenMethod.h"

namespace {

struct Holder {
    std::shared_ptr<engine::MovieClip> clip = std::make_shared<engine::MovieClip>();
    std::vector<std::shared_ptr<engine::DisplayObject>> kids;

    Holder() {
        // Clips with children of their own, a sprite (not a clip) and a shape.
        for (const char* name : {"bottle1", "bottle2", "pen"}) {
            auto mc = std::make_shared<engine::MovieClip>();
            mc->setName(name);
            // The seventh character of a bottle's name is its digit, giving x = 10 for bottle1 and
            // 20 for bottle2. "pen" is too short for that index, so it is handled first and gets
            // 5.
            mc->setX(name[0] == 'p' ? 5 : 10 * (name[6] - '0'));
            mc->setY(3);
            mc->addChild(std::make_shared<engine::Sprite>());
            add(mc);
        }
        auto sprite = std::make_shared<engine::Sprite>();
        // The name matches the prefix "bottle" but the object is no MovieClip, so it shows whether
        // a helper filters by type as well as by name.
        sprite->setName("bottle9");
        add(sprite);
        add(std::make_shared<engine::Shape>());
    }
    void add(std::shared_ptr<engine::DisplayObject> child) {
        clip->addChild(child);
        // Index i in kids stays the same child for the whole test, even once the clip has been
        // emptied: 0 to 2 are the clips, 3 the sprite and 4 the shape.
        kids.push_back(child);
    }
    // Gives null for indexes 3 and 4, which are not clips, so callers stay within 0 to 2.
    std::shared_ptr<engine::MovieClip> mc(int i) const { return std::dynamic_pointer_cast<engine::MovieClip>(kids[i]); }
};

}  // namespace

TEST(ChildrenMethod, RemoveChildrenEmptiesTheClipFromTheLastChild) {
    Holder h;
    std::vector<std::string> order;
    for (auto& kid : h.kids)
        kid->addEventListener("removed", [&order, raw = kid.get()](engine::Event& e) {
            // Ignores an event that reaches this child on behalf of another object, so each child
            // is recorded for its own removal only.
            if (e.target() == raw) order.push_back(raw->name());
        });
    ChildrenMethod::removeChildren(h.clip);
    EXPECT_EQ(h.clip->numChildren(), 0);
    // The children were added as bottle1, bottle2, pen, bottle9 and the unnamed shape. The list is
    // the exact reverse, with the shape's empty name first.
    EXPECT_EQ(order, (std::vector<std::string>{"", "bottle9", "pen", "bottle2", "bottle1"}));

    ChildrenMethod::removeChildren(h.clip);  // nothing left: nothing happens
    ChildrenMethod::removeChildren(nullptr);
    EXPECT_EQ(h.clip->numChildren(), 0);
}

TEST(ChildrenMethod, ChildClipsBecomeSinglePointerTargets) {
    struct Case {
        const char* prefix;                     // nullptr: every clip
        std::vector<bool> childrenTakePointer;  // bottle1, bottle2, pen
    };
    for (const Case& c : {Case{nullptr, {false, false, false}}, Case{"bottle", {false, false, true}},
                          Case{"pen", {true, true, false}}}) {
        // A fresh tree for each case, since the flags set by one case would otherwise still be set
        // in the next.
        Holder h;
        if (c.prefix)
            ChildrenMethod::child_childrenMouseEnabledByName(h.clip, c.prefix);
        else
            ChildrenMethod::child_childrenMouseEnabled(h.clip);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(h.mc(i)->mouseChildren(), c.childrenTakePointer[i]) << h.kids[i]->name();
            // The clip itself must go on taking the pointer. Only its inner children give it up,
            // which makes the clip the single target.
            EXPECT_TRUE(h.mc(i)->mouseEnabled()) << h.kids[i]->name();
        }
        // The sprite named bottle9 keeps its setting in all three cases, even with the matching
        // prefix.
        EXPECT_TRUE(std::static_pointer_cast<engine::Sprite>(h.kids[3])->mouseChildren());
    }
}

TEST(ChildrenMethod, HideStopAndSavePositionTouchOnlyClipChildren) {
    Holder h;
    ChildrenMethod::child_visibleFalse(h.clip);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(h.kids[i]->visible());
    EXPECT_TRUE(h.kids[3]->visible());
    EXPECT_TRUE(h.kids[4]->visible());

    ChildrenMethod::child_stopByName(h.clip, "bottle");
    EXPECT_FALSE(h.mc(0)->isPlaying());
    EXPECT_FALSE(h.mc(1)->isPlaying());
    // The pen is still playing after the call with the prefix, so its stop further down can only
    // come from child_stop.
    EXPECT_TRUE(h.mc(2)->isPlaying());
    ChildrenMethod::child_stop(h.clip);
    EXPECT_FALSE(h.mc(2)->isPlaying());

    auto saved = ChildrenMethod::child_savePosition(h.clip, "bottle");
    // Two entries, not three: bottle9 has the prefix but is not a clip. The entries follow child
    // order, so they are bottle1 at x = 10 and bottle2 at x = 20.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].child, h.kids[0]);
    EXPECT_EQ(saved[0].px, 10);
    EXPECT_EQ(saved[1].px, 20);
    EXPECT_EQ(saved[1].py, 3);
}

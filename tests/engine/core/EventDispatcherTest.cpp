/*
 * Checks the order, phases and cancelling rules of event dispatch. Tests build one Node or a short
 * parent chain, register listeners that append to a list or count calls, dispatch an Event and
 * compare. The path from target to root is found through eventParent(). Listeners run inside
 * dispatchEvent(), so results can be checked as soon as it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A minimal tree of dispatchers to exercise capture and bubble.
class Node : public EventDispatcher {
public:
    // The parent is not owned, so it must be declared before its children and outlive them.
    explicit Node(std::string n, Node* parent = nullptr) : name(std::move(n)), parent_(parent) {}
    EventDispatcher* eventParent() const override { return parent_; }
    std::string name;

private:
    Node* parent_;
};

struct Recorder {
    std::vector<std::string> calls;
    // The returned listener holds this Recorder's address and its own copy of the tag, so the
    // Recorder must not move or die while the listener can still run.
    Listener make(std::string tag) {
        return [this, tag](Event&) { calls.push_back(tag); };
    }
};

}  // namespace

TEST(EventOrder, PriorityThenRegistrationOrder) {
    struct Case {
        std::vector<std::pair<std::string, int>> adds;
        std::vector<std::string> expected;
    };
    // Higher priority runs first and equal priorities keep registration order: in the last row b
    // and d both have 100, so b goes before d, then c with 10 and a with -1.
    const std::vector<Case> cases = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        {{{"a", 0}, {"b", 10}, {"c", 0}}, {"b", "a", "c"}},
        {{{"a", -1}, {"b", 100}, {"c", 10}, {"d", 100}}, {"b", "d", "c", "a"}},
    };
    for (const auto& c : cases) {
        Node n("n");
        Recorder r;
        for (const auto& [tag, prio] : c.adds) n.addEventListener("x", r.make(tag), prio);
        n.dispatchEvent(Event("x"));
        EXPECT_EQ(r.calls, c.expected);
    }
}

TEST(EventOrder, SameKeyTwiceIsNoOp) {
    Node n("n");
    int count = 0;
    int owner = 0;
    auto key = listenerKey(&owner, "onX");
    // The two lambdas are distinct closures, so the shared key is what marks the second call as a
    // repeat. It gets the first registration's id back, and one removal then leaves nothing
    // registered.
    auto h1 = n.addEventListener("x", [&](Event&) { ++count; }, 0, false, key);
    auto h2 = n.addEventListener("x", [&](Event&) { ++count; }, 0, false, key);
    EXPECT_EQ(h1.id, h2.id);
    n.dispatchEvent(Event("x"));
    EXPECT_EQ(count, 1);
    n.removeEventListener(h1);
    EXPECT_FALSE(n.hasEventListener("x"));
}

TEST(EventOrder, MemberListenerRegisteredOnceAndRemovable) {
    struct Screen {
        int hits = 0;
        void onPress(Event&) { ++hits; }
    } s;
    Node n("n");
    n.addEventListener("press", &s, &Screen::onPress);
    n.addEventListener("press", &s, &Screen::onPress);
    n.dispatchEvent(Event("press"));
    EXPECT_EQ(s.hits, 1);
    n.removeEventListener("press", &s, &Screen::onPress);
    n.dispatchEvent(Event("press"));
    EXPECT_EQ(s.hits, 1);
}

TEST(EventOrder, SnapshotAtDispatch) {
    Node n("n");
    Recorder r;
    ListenerHandle second;
    n.addEventListener("x", [&](Event&) {
        r.calls.push_back("first");
        n.removeEventListener(second);
        n.addEventListener("x", r.make("late"));
    });
    second = n.addEventListener("x", r.make("second"));
    n.dispatchEvent(Event("x"));
    // Removed during the dispatch: still called this time; added during it: waits.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second"}));
    r.calls.clear();
    // The first listener runs again and adds another late, which waits in turn, so a single late
    // is seen here.
    n.dispatchEvent(Event("x"));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "late"}));
}

TEST(EventOrder, ThrowingListenerEndsOnlyItself) {
    Node n("n");
    Recorder r;
    LogCapture logs;
    n.addEventListener("x", [](Event&) { throw std::runtime_error("bad reply"); });
    n.addEventListener("x", r.make("after"));
    n.dispatchEvent(Event("x"));
    EXPECT_EQ(r.calls, std::vector<std::string>{"after"});
    EXPECT_TRUE(logs.contains("bad reply"));
}

TEST(EventPhases, CaptureTargetBubble) {
    Node root("root"), mid("mid", &root), leaf("leaf", &mid);
    std::vector<std::string> calls;
    auto rec = [&](std::string tag) {
        // The casts hold because every dispatcher in this tree is a Node. An entry reads tag,
        // current node, target, phase: cap:root:leaf:1 is root's capture listener seeing an event
        // aimed at leaf, with 1 for capture, 2 for target and 3 for bubble.
        return [&calls, tag](Event& e) {
            auto* cur = static_cast<Node*>(e.currentTarget());
            auto* tgt = static_cast<Node*>(e.target());
            calls.push_back(tag + ":" + cur->name + ":" + tgt->name + ":" +
                            std::to_string(static_cast<int>(e.eventPhase())));
        };
    };
    root.addEventListener("x", rec("cap"), 0, true);
    mid.addEventListener("x", rec("cap"), 0, true);
    leaf.addEventListener("x", rec("cap"), 0, true);  // capture listener on the target: not called
    leaf.addEventListener("x", rec("t"));
    mid.addEventListener("x", rec("b"));
    root.addEventListener("x", rec("b"));

    leaf.dispatchEvent(Event("x", true));
    EXPECT_EQ(calls, (std::vector<std::string>{"cap:root:leaf:1", "cap:mid:leaf:1", "t:leaf:leaf:2",
                                               "b:mid:leaf:3", "b:root:leaf:3"}));
    calls.clear();
    leaf.dispatchEvent(Event("x", false));  // not bubbling: capture and target only
    EXPECT_EQ(calls, (std::vector<std::string>{"cap:root:leaf:1", "cap:mid:leaf:1", "t:leaf:leaf:2"}));
}

TEST(EventPhases, StopPropagationVariants) {
    struct Case {
        bool immediate;
        std::vector<std::string> expected;
    };
    // stopPropagation() lets the remaining listeners on leaf finish but keeps the event from root;
    // the immediate form also skips leaf2.
    for (const Case& c : {Case{false, {"leaf1", "leaf2"}}, Case{true, {"leaf1"}}}) {
        Node root("root"), leaf("leaf", &root);
        Recorder r;
        leaf.addEventListener("x", [&](Event& e) {
            r.calls.push_back("leaf1");
            if (c.immediate)
                e.stopImmediatePropagation();
            else
                e.stopPropagation();
        });
        leaf.addEventListener("x", r.make("leaf2"));
        root.addEventListener("x", r.make("root"));
        leaf.dispatchEvent(Event("x", true));
        EXPECT_EQ(r.calls, c.expected);
    }
}

TEST(EventPhases, PreventDefaultOnlyWhenCancelable) {
    Node n("n");
    n.addEventListener("x", [](Event& e) { e.preventDefault(); });
    // The third Event argument makes it cancelable. dispatchEvent() returns false when the default
    // was prevented, and a non-cancelable event ignores the request and returns true.
    EXPECT_FALSE(n.dispatchEvent(Event("x", false, true)));
    EXPECT_TRUE(n.dispatchEvent(Event("x", false, false)));
}

TEST(EventPayload, CloneKeepsPayload) {
    DataEvent<std::string> e("full in", "game1");
    auto copy = e.clone();
    auto* typed = dynamic_cast<DataEvent<std::string>*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->data, "game1");
    EXPECT_EQ(typed->type(), "full in");
}

TEST(EventQueries, HasEventListenerAndWillTrigger) {
    Node root("root"), leaf("leaf", &root);
    EXPECT_FALSE(leaf.hasEventListener("x"));
    root.addEventListener("x", [](Event&) {});
    // hasEventListener() looks at the node itself, while willTrigger() also counts ancestors, so
    // root's listener shows up in the second check alone.
    EXPECT_FALSE(leaf.hasEventListener("x"));
    EXPECT_TRUE(leaf.willTrigger("x"));
}

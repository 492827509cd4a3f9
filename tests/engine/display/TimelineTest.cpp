/*
 * Checks how a MovieClip's timeline behaves: which placed children exist on which frame, when
 * frame scripts run, and how a Stage drives playback. Most tests build a clip from the popup()
 * definition with makeClip(), move it with goto calls or Stage::advanceTimelines(), then inspect
 * the children, the current frame or a list filled by the scripts. A goto runs the destination's
 * script at once, while a new clip's frame-1 script waits for a tick, so the number of ticks in a
 * test matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"

using namespace engine;

namespace {

// Frames count from 1 and both ends belong to the span, so placed("box", 1, 3) covers frames 1, 2
// and 3. Position, mask, start frame and the rest keep the defaults of Placement; tests that need
// them set them on the returned value.
Placement placed(const std::string& name, int first, int last, PlacedContent::Kind kind = PlacedContent::Kind::Sprite,
                 const std::string& symbol = {}) {
    Placement p;
    p.name = name;
    p.content.kind = kind;
    p.content.symbol = symbol;
    p.firstFrame = first;
    p.lastFrame = last;
    return p;
}

// A popup clip: "box" on frames 1–3, "refresh" on 4 (no children), "late" on 3–5.
std::shared_ptr<ClipDefinition> popup() {
    // A new definition is built on each call, so a test may change its own copy, for example its
    // stopFrames, without touching the others.
    auto d = std::make_shared<ClipDefinition>();
    d->name = "Popup";
    d->totalFrames = 5;
    d->labels = {{"open", 1}, {"more", 3}, {"refresh", 4}};
    // The order of this list is also the depth order: on frame 3, where both spans overlap, "box"
    // lies below "late".
    d->placements = {placed("box", 1, 3), placed("late", 3, 5)};
    return d;
}

// Setting the definition already places the frame-1 children, so callers can look up "box" without
// a goto or a tick.
std::shared_ptr<MovieClip> makeClip(std::shared_ptr<const ClipDefinition> def) {
    auto c = std::make_shared<MovieClip>();
    c->setDefinition(std::move(def));
    return c;
}

}  // namespace

TEST(Timeline, SpanKeepsIdentityAndReentryMakesFreshInstance) {
    auto clip = makeClip(popup());
    auto box = clip->getChildByName("box");
    ASSERT_NE(box, nullptr);
    box->setX(42);  // state set by a script survives while the span lasts
    // Frame 3 is the last frame of the 1–3 span of "box", so the move from 1 to 3 must leave the
    // same instance in place.
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->getChildByName("box"), box);
    EXPECT_DOUBLE_EQ(clip->getChildByName("box")->x(), 42);
    // Frame 4 lies outside the span and drops the child. The local pointer still holds the old
    // object, so its address can't be reused and the later comparison with the fresh one is
    // reliable.
    clip->gotoAndStop("refresh");
    EXPECT_EQ(clip->getChildByName("box"), nullptr);
    clip->gotoAndStop(1);
    auto fresh = clip->getChildByName("box");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, box);
    // The new instance starts from its placement's values again; the 42 stayed with the old one.
    EXPECT_DOUBLE_EQ(fresh->x(), 0);
}

TEST(Timeline, DepthOrderFromDefinitionAndCodeChildrenSurvive) {
    auto clip = makeClip(popup());
    auto mine = std::make_shared<Sprite>();
    mine->setName("mine");
    // Only "box" is present now, so this child lands at index 1. When "late" arrives on frame 3 it
    // has to be slipped in between, which pushes this one to index 2.
    clip->addChild(mine);
    clip->gotoAndStop(3);  // "late" placed above "box", below code's child
    ASSERT_EQ(clip->numChildren(), 3);
    EXPECT_EQ(clip->getChildAt(0)->name(), "box");
    EXPECT_EQ(clip->getChildAt(1)->name(), "late");
    EXPECT_EQ(clip->getChildAt(2), mine);
    // Frame 5 drops "box", but a child with no placement isn't the timeline's to remove.
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->getChildByName("mine"), mine);
}

TEST(Timeline, ScriptsRunForDestinationOnlyAndNotForCurrentFrame) {
    auto clip = makeClip(popup());
    std::vector<int> ran;
    for (int f = 1; f <= 5; ++f) clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    // The jump from 1 to 4 runs nothing for frames 2 and 3, and the frame-1 script that was still
    // waiting isn't run either. The next two calls target the frame the clip is already on, so
    // they change only the play state and the list stays {4}.
    clip->gotoAndStop(4);
    clip->gotoAndStop(4);
    clip->gotoAndPlay(4);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(ran, (std::vector<int>{4}));
}

TEST(Timeline, ChildrenExistAndAreOnStageBeforeTheFrameScript) {
    auto stage = std::make_shared<Stage>();
    auto clip = makeClip(popup());
    stage->addChild(clip);
    bool lateOnStage = false;
    // The script does the lookup itself, so the flag turns true only if the child was both created
    // and attached to the stage before the script ran.
    clip->addFrameScript(3, [&] {
        auto late = clip->getChildByName("late");
        lateOnStage = late && late->stage() == stage;
    });
    clip->gotoAndStop("more");
    EXPECT_TRUE(lateOnStage);
}

TEST(Timeline, NestedGotoInsideAScriptWins) {
    auto clip = makeClip(popup());
    std::vector<int> ran;
    // The inner goto completes, frame 5's script included, before it returns, hence 2, 5, -2. When
    // the outer gotoAndPlay(2) resumes, it must not bring back frame 2 or its playing state.
    clip->addFrameScript(2, [&] {
        ran.push_back(2);
        clip->gotoAndStop(5);
        ran.push_back(-2);
    });
    clip->addFrameScript(5, [&] { ran.push_back(5); });
    clip->gotoAndPlay(2);
    EXPECT_EQ(ran, (std::vector<int>{2, 5, -2}));
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_FALSE(clip->isPlaying());
    // The children must match the inner destination: frame 5 is inside the 3–5 span of "late" and
    // past the 1–3 span of "box".
    EXPECT_NE(clip->getChildByName("late"), nullptr);
    EXPECT_EQ(clip->getChildByName("box"), nullptr);
}

TEST(Timeline, FramesClampAndEndScriptStillRuns) {
    struct Case {
        int from, to, expected;
        bool scriptRuns;
    };
    // Targets are clamped to 1–5 first and only then compared with the current frame. So 1→99
    // becomes 1→5 and runs the script, while 5→99 becomes 5→5 and counts as no move.
    const Case cases[] = {{1, 99, 5, true}, {3, -4, 1, true}, {5, 99, 5, false}, {1, 0, 1, false}};
    for (const auto& c : cases) {
        auto clip = makeClip(popup());
        clip->gotoAndStop(c.from);
        int runs = 0;
        // Added after the clip has reached its starting frame, so that the setup move can't be
        // counted.
        clip->addFrameScript(c.expected, [&] { ++runs; });
        clip->gotoAndStop(c.to);
        EXPECT_EQ(clip->currentFrame(), c.expected) << c.from << "→" << c.to;
        EXPECT_EQ(runs, c.scriptRuns ? 1 : 0) << c.from << "→" << c.to;
    }
}

TEST(Timeline, UnknownLabelIsLoggedAndIgnored) {
    LogCapture logs;
    auto clip = makeClip(popup());
    clip->gotoAndStop(3);
    // Playing is switched on first so that the test can tell the whole call was ignored: a
    // gotoAndStop that kept the frame but still stopped the clip would fail below.
    clip->play();
    clip->gotoAndStop("nowhere");
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(logs.contains("nowhere"));
}

TEST(Timeline, LabelsAndQueries) {
    auto clip = makeClip(popup());
    clip->gotoAndStop(2);
    // The current label is the last one at or before the frame, so frame 2 still reports "open"
    // from frame 1. The frame label belongs to the exact frame and is empty here.
    EXPECT_EQ(clip->currentLabel(), "open");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    clip->gotoAndStop("more");
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->currentFrameLabel(), "more");
    EXPECT_TRUE(clip->hasLabel("refresh"));
    EXPECT_FALSE(clip->hasLabel("nope"));
    EXPECT_EQ(clip->totalFrames(), 5);
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 2);
    // A fractional frame is rounded, not cut off: 4.6 gives 5, where truncation would give 4.
    clip->setProperty("frame", 4.6);
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST(Timeline, PlaybackAdvancesOnStageAndLoops) {
    auto stage = std::make_shared<Stage>();
    auto clip = makeClip(popup());
    stage->addChild(clip);
    std::vector<int> ran;
    for (int f = 1; f <= 5; ++f) clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    stage->advanceTimelines();  // the first tick runs the waiting frame-1 script
    // After the tick that settles frame 1, five more visit 2, 3, 4 and 5 and wrap to 1, which
    // makes six entries.
    for (int i = 0; i < 5; ++i) stage->advanceTimelines();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    auto off = makeClip(popup());
    // Settles the frame-1 script by hand. Otherwise the tick below might be spent on that script,
    // and staying on frame 1 would prove nothing about being off the stage.
    off->runPendingFirstFrame();
    stage->advanceTimelines();
    EXPECT_EQ(off->currentFrame(), 1);  // off the list: does not play
}

TEST(Timeline, StopFramesOfDefinitionStopPlayback) {
    auto def = popup();
    def->stopFrames = {2};
    auto stage = std::make_shared<Stage>();
    auto clip = makeClip(def);
    stage->addChild(clip);
    // The first tick settles frame 1, the second enters frame 2 and stops there, and the last two
    // must leave the clip alone.
    for (int i = 0; i < 4; ++i) stage->advanceTimelines();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
}

TEST(Timeline, CodeMadeClipRunsFrameOneScriptAtNextTickEvenOffStage) {
    // The clip is never added to this stage; the stage is here only to supply the ticks.
    auto stage = std::make_shared<Stage>();
    auto clip = makeClip(popup());
    int runs = 0;
    clip->addFrameScript(1, [&] {
        ++runs;
        clip->stop();
    });
    EXPECT_EQ(runs, 0);
    EXPECT_NE(clip->getChildByName("box"), nullptr);  // frame-1 children exist at once
    stage->advanceTimelines();
    EXPECT_EQ(runs, 1);
    stage->advanceTimelines();
    EXPECT_EQ(runs, 1);
}

TEST(Timeline, GotoBeforeFirstTickSettlesFrameOne) {
    auto stage = std::make_shared<Stage>();
    auto clip = makeClip(popup());
    std::vector<int> ran;
    clip->addFrameScript(1, [&] { ran.push_back(1); });
    clip->addFrameScript(3, [&] { ran.push_back(3); });
    // Leaving frame 1 while its script is still waiting cancels that script, so the tick below
    // must not run it late.
    clip->gotoAndStop(3);
    stage->advanceTimelines();
    EXPECT_EQ(ran, (std::vector<int>{3}));
}

TEST(Timeline, PlacedClipsRunFirstFrameAfterPlacementBeforeParentScript) {
    auto stage = std::make_shared<Stage>();
    std::vector<std::string> order;
    auto childDef = std::make_shared<ClipDefinition>();
    childDef->name = "Child";
    childDef->totalFrames = 3;
    auto parentDef = std::make_shared<ClipDefinition>();
    parentDef->name = "Parent";
    parentDef->totalFrames = 2;
    Placement kid = placed("kid", 2, 2, PlacedContent::Kind::Symbol, "Child");
    // Starting on a frame other than 1 shows in the log whether the child goes straight to its
    // start frame or passes through frame 1 first.
    kid.startFrame = 3;
    parentDef->placements = {kid};
    // Filled in only once the parent exists. The child scripts capture it by reference and so read
    // the final value when they run.
    std::weak_ptr<MovieClip> parentWeak;
    parentDef->makeSymbol = [&](const std::string& name) -> std::shared_ptr<DisplayObject> {
        if (name != "Child") return nullptr;
        auto c = std::make_shared<MovieClip>();
        c->setDefinition(childDef);
        // The scripts must be added inside the factory, because the child's first frame runs
        // during the parent's goto, before the test can reach the child. They capture a raw
        // pointer since the clip owns them; a shared one would keep the clip alive for ever.
        for (int f = 1; f <= 3; ++f)
            c->addFrameScript(f, [&order, f, raw = c.get(), &parentWeak] {
                order.push_back("kid frame " + std::to_string(f) +
                                (raw->parent() == parentWeak.lock() ? " placed" : " loose"));
            });
        return c;
    };
    auto parent = makeClip(parentDef);
    parentWeak = parent;
    stage->addChild(parent);
    parent->addFrameScript(2, [&] { order.push_back("parent frame 2"); });
    parent->gotoAndStop(2);
    EXPECT_EQ(order, (std::vector<std::string>{"kid frame 3 placed", "parent frame 2"}));
    auto kidClip = parent->getChildAs<MovieClip>("kid");
    ASSERT_NE(kidClip, nullptr);
    EXPECT_EQ(kidClip->currentFrame(), 3);
    order.clear();
    stage->advanceTimelines();  // the placed child plays on; its start script is not run again
    // Frame 3 is the child's last, so one tick wraps it to frame 1. The parent stands stopped on
    // frame 2 and logs nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"kid frame 1 placed"}));
}

TEST(Timeline, PlacementTransformAndMask) {
    auto def = std::make_shared<ClipDefinition>();
    def->totalFrames = 1;
    Placement m = placed("m", 1, 1);
    Placement art = placed("art", 1, 1);
    art.x = 10;
    art.y = 20;
    art.scaleX = 2;
    art.rotation = 45;
    art.alpha = 0.5;
    art.visible = false;
    // A mask is given by the name of another placement in the same definition, and the clip
    // resolves it to the instance it placed under that name.
    art.mask = "m";
    def->placements = {m, art};
    auto clip = makeClip(def);
    auto a = clip->getChildByName("art");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->x(), 10);
    EXPECT_DOUBLE_EQ(a->y(), 20);
    EXPECT_DOUBLE_EQ(a->scaleX(), 2);
    EXPECT_DOUBLE_EQ(a->rotation(), 45);
    EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->mask(), clip->getChildByName("m"));
}

// The foot spa's clip definitions against what the code looks up, and the spot contract:
// idle at frame 1 with the hint hidden, "starmc" at the end frame however it is reached.

#include <string>

#include "engine/display/MouseEvent.h"
#include "src/spa/Symbol58_206.h"
#include "src/spa/cover_copy_127.h"
#include "tests/spa/SpaFixture.h"

namespace {

// Checks the timelines and child names the spa code relies on without playing any step: clips are
// fetched through the scene, sent to a frame by hand, then asked for their children, frame counts
// and mouse flags. Sounds are read from the mixer's operation log, which is emptied before the
// goto whose sounds are to be counted. Each test gets a new game, but within one test the pass
// number, the tray page and the tool's visibility persist, so they are put back by hand once a
// loop has changed them.
class SpaClips : public SpaFixture {};

TEST_F(SpaClips, EveryNameTheSceneLooksUpExists) {
    for (const char* name :
         {"panel", "obj", "leg", "plate", "loader", "hand_mc", "done_bt", "bt_mc", "dreenbubble", "angle"})
        EXPECT_TRUE(scene->getChildByName(name)) << name;
    EXPECT_TRUE(child("angle")->getChildByName("dreenbubble"));
    EXPECT_TRUE(child("plate")->getChildByName("target1"));
    EXPECT_GE(child("plate")->totalFrames(), 3);
    EXPECT_GE(child("loader")->totalFrames(), 97);

    for (const char* name :
         {"place11",     "place12",      "place15",  "place41",  "place42",   "place51",   "left_leg", "right_leg",
          "left_leg_de", "right_leg_de", "place111", "place112", "placem111", "placem112", "leg",      "place141",
          "place142",    "place171",     "place172", "place181", "place182",  "dust1",     "dust2"})
        EXPECT_TRUE(scene->clip("leg")->getChildByName(name)) << name;
    for (int step = 1; step <= SpaSteps::COUNT; ++step) {
        if (step == 7) continue;
        for (bool rubbing : {false, true}) {
            // Step 11 is the one step checked with a second, rubbing set of spots, because it
            // drops first and rubs afterwards.
            if (rubbing && step != 11) continue;
            const auto names = SpaSteps::spots(step, rubbing);
            for (int pass = 0; pass < 2; ++pass) {
                scene->legcount = pass;
                EXPECT_EQ(scene->spotsOf(step, rubbing).size(), names.size()) << "step " << step << " pass " << pass;
                // Steps off the zoomed foot are checked for pass 0 alone. On the zoomed foot both
                // values of legcount must resolve every name, since pass 0 works on the left foot
                // and pass 1 on the right.
                if (!SpaSteps::onZoomedFoot(step)) break;
            }
            // The loop above can end with legcount at 1, so the hint check below starts again from
            // pass 0.
            scene->legcount = 0;
            for (const auto& spot : scene->spotsOf(step, rubbing))
                if (step != 12) {
                    EXPECT_TRUE(spot->getChildByName("target1")) << spot->name();
                }
        }
    }
    EXPECT_TRUE(leg("place51")->getChildByName("target2"));
    for (const char* foot : {"left_leg", "right_leg"}) EXPECT_TRUE(leg(foot)->getChildByName("zoomtool")) << foot;

    auto panel = child("panel");
    for (int page = 1; page <= SpaSteps::PAGES; ++page) {
        panel->gotoAndStop(page);
        // Three tools to a page: page 1 has items 1 to 3, page 4 has items 10 to 12. The goto
        // comes first because item() searches the tray as it stands.
        for (int n = 3 * page - 2; n <= 3 * page; ++n) EXPECT_TRUE(item(n)) << "item " << n << " on page " << page;
        EXPECT_TRUE(panel->getChildByName("hand_mc"));
    }
    panel->gotoAndStop(1);
    for (int f = 1; f <= SpaSteps::RUB_TOOL_FRAME; ++f) {
        obj()->gotoAndStop(f);
        ASSERT_TRUE(look()) << "obj frame " << f;
        // A look needs a second frame: in step 1, for example, frame 2 shows the tongs carrying a
        // sock.
        EXPECT_GE(look()->totalFrames(), 2) << "obj frame " << f;
    }
}

TEST_F(SpaClips, TheFeetLayerHidesTheZoomedFeetAndTheSceneHidesItsHints) {
    EXPECT_FALSE(leg("left_leg")->visible());
    EXPECT_FALSE(leg("right_leg")->visible());
    EXPECT_TRUE(legPart("left_leg_de")->visible());
    for (const char* name : {"place11", "place31", "place41", "place111", "place171"}) {
        EXPECT_EQ(leg(name)->currentFrame(), 1) << name;
        EXPECT_FALSE(leg(name)->isPlaying()) << name;
        EXPECT_FALSE(leg(name)->getChildByName("target1")->visible()) << name;
    }
    auto lens = leg("left_leg")->getChildAs<engine::DisplayObjectContainer>("zoomtool");
    ASSERT_TRUE(lens);
    EXPECT_FALSE(lens->mouseEnabled());
    EXPECT_FALSE(lens->mouseChildren());
}

// End frames however they are reached: played to, put there by a goto, rubbed into.
TEST_F(SpaClips, SpotsPlayTheirStarAtTheirEndFrame) {
    struct Case {
        const char* path;
        int end;
    };
    for (const Case c : {Case{"place41", 100}, Case{"place51", 100}, Case{"place141", 50}, Case{"place181", 50},
                         Case{"placem111", 50}}) {
        SCOPED_TRACE(c.path);
        game.mixer().clearOperations();
        auto spot = leg(c.path);
        // One frame short must stay silent: for place41, frame 99 logs nothing, while the goto to
        // 101 lands on 100 and logs one star.
        spot->gotoAndStop(c.end - 1);
        EXPECT_EQ(count("play starmc"), 0);
        spot->gotoAndStop(c.end + 1);  // clamped to the end
        EXPECT_EQ(spot->currentFrame(), c.end);
        EXPECT_EQ(count("play starmc"), 1);
        spot->gotoAndStop(1);
    }
    auto callus = leg("left_leg")->getChildAs<engine::MovieClip>("place81");
    game.mixer().clearOperations();
    callus->gotoAndStop(33);
    EXPECT_EQ(count("play starmc"), 1);
}

TEST_F(SpaClips, TheTwoTimersWaitOneAndTwoSecondsAfterTheirEnd) {
    auto clock = std::dynamic_pointer_cast<Symbol58_206>(leg("place15"));
    auto glass = std::dynamic_pointer_cast<cover_copy_127>(leg("leg"));
    ASSERT_TRUE(clock);
    ASSERT_TRUE(glass);
    EXPECT_DOUBLE_EQ(clock->endDelayMs(), 1000);
    EXPECT_DOUBLE_EQ(glass->endDelayMs(), 2000);
    EXPECT_EQ(clock->totalFrames(), Symbol58_206::END);
    EXPECT_EQ(glass->totalFrames(), Symbol58_206::END);
}

// The rub tools' looks: one sound at frame 3, back at frame 1 by themselves.
TEST_F(SpaClips, RubToolLooksPlayTheirSoundAndReturnToIdle) {
    struct Case {
        int tool;
        const char* sound;
        int frames;
    };
    for (const Case c : {Case{4, "cleanso", 15}, Case{8, "cleanso", 15}, Case{6, "dsound", 10}, Case{18, "dsound", 10},
                         Case{19, "dsound", 10}}) {
        SCOPED_TRACE(c.tool);
        obj()->setVisible(true);
        obj()->gotoAndStop(c.tool);
        auto ob = look();
        ASSERT_TRUE(ob);
        EXPECT_EQ(ob->totalFrames(), c.frames);
        game.mixer().clearOperations();
        // Starting at 2 means the single frame run next enters frame 3, where the sound sits.
        ob->gotoAndPlay(2);
        game.frames(1);
        EXPECT_EQ(count(std::string("play ") + c.sound), 1);
        // A full length more tells a stop from a loop: a 15-frame look that kept playing would go
        // from 3 round to 3 again, while one that halts on its return is found at 1.
        game.frames(c.frames);
        EXPECT_EQ(ob->currentFrame(), 1);
        EXPECT_FALSE(ob->isPlaying());
    }
    obj()->setVisible(false);
}

}  // namespace

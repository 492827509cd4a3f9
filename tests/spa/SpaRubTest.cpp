// Rub steps: the move counter that lets every second move count across steps, the bar and the
// spots moving by the step's rate within their caps, two spots worked by one move, the
// thresholds, the loops and the steps' side effects.

#include "engine/display/MouseEvent.h"
#include "tests/spa/SpaFixture.h"

namespace {

using engine::MouseEvent;

class SpaRub : public SpaFixture {
protected:
    // The rub steps' progress bar: frame 1 is empty, and the frame number is what the step
    // thresholds are compared with.
    Clip loader() const { return child("loader"); }
    // Two pointer moves: exactly one of them counts, whatever the counter held before.
    void rubPairs(engine::Point c, int pairs) { rub(c, 2 * pairs); }
    // Reads the clip's centre at the moment of the call, so a spot that has been moved is rubbed
    // where it now lies. The named clip must exist, because the result of leg() is dereferenced
    // unchecked.
    engine::Point at(const char* name) const { return centre(*leg(name)); }
};

TEST_F(SpaRub, TheFirstMoveOfAVisitCountsThenEverySecondMove) {
    playUntil(4);
    // A fatal failure inside a helper such as playUntil only returns from that helper. This check
    // ends the test itself, so the lines below never run on a scene that stopped at an earlier
    // step.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(4));
    ASSERT_TRUE(pick(4));
    EXPECT_TRUE(obj()->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(obj()->hasEventListener(MouseEvent::MOUSE_UP));
    // The counter flips between 1 and 0 and a move counts when it lands on 0. Starting from 1 is
    // what makes the very first move count.
    EXPECT_EQ(scene->movecnt, 1);

    struct Case {
        int moves;  // total moves over the left foot so far
        int movecnt, bar, spot;
        double dust;
    };
    // Each counted move adds 2 frames to the bar and to the spot and takes 0.2 from the dust's
    // alpha. After 8 moves, numbers 1, 3, 5 and 7 have counted: 1 + 4 * 2 = 9 and 1 - 4 * 0.2 =
    // 0.2. The last row shows that the alpha is not held at zero: the sixth counted move takes it
    // to -0.2.
    const Case cases[] = {{1, 0, 3, 3, 0.8}, {2, 1, 3, 3, 0.8}, {3, 0, 5, 5, 0.6},   {4, 1, 5, 5, 0.6},
                          {5, 0, 7, 7, 0.4}, {8, 1, 9, 9, 0.2}, {9, 0, 11, 11, 0.0}, {11, 0, 13, 13, -0.2}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // The table holds running totals, so only the moves added since the previous row are sent.
        // The clip states carry over from row to row.
        rub(at("place41"), c.moves - done);
        done = c.moves;
        EXPECT_EQ(scene->movecnt, c.movecnt);
        EXPECT_TRUE(loader()->visible());
        EXPECT_EQ(loader()->currentFrame(), c.bar);
        EXPECT_EQ(leg("place41")->currentFrame(), c.spot);
        EXPECT_EQ(leg("place42")->currentFrame(), 1);
        // Repeated subtraction of 0.2 gathers rounding error, hence a tolerance here and an exact
        // comparison for the untouched dust2.
        EXPECT_NEAR(legPart("dust1")->alpha(), c.dust, 1e-9);
        EXPECT_DOUBLE_EQ(legPart("dust2")->alpha(), 1.0);
    }
}

TEST_F(SpaRub, StepFourCapsEachFootAtFiftyEndsAtNinetyFiveAndStopsItsLoop) {
    playUntil(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(4));
    ASSERT_TRUE(pick(4));
    // Thirty counted moves would take the spot to 61, but it stops after 24 of them, at 1 + 24 * 2
    // = 49. The bar stops with it, since only a spot that is still being worked moves the bar.
    rubPairs(at("place41"), 30);
    EXPECT_EQ(leg("place41")->currentFrame(), 49);  // worked while at most 48
    EXPECT_EQ(loader()->currentFrame(), 49);
    // The looping sound is started by the first counted move and must not be started again by
    // later ones, while cleanso below is played repeatedly.
    EXPECT_EQ(count("play PaoPaoSound"), 1);
    EXPECT_TRUE(looping("PaoPaoSound"));
    EXPECT_TRUE(game.root()->wtVar);
    EXPECT_GT(count("play cleanso"), 1);  // the soap's look plays again and again

    // The bar goes on from 49 to 49 + 22 * 2 = 93, just below the threshold of 95, so the step
    // must still be running.
    rubPairs(at("place42"), 22);
    EXPECT_EQ(loader()->currentFrame(), 93);
    EXPECT_EQ(scene->nxtVar, 4);
    rubPairs(at("place42"), 1);  // bar 95: done
    // Rubbing left the feet at 49 and about 47. The end of the step puts both on frame 100,
    // whatever frame each had reached.
    EXPECT_EQ(leg("place41")->currentFrame(), 100);
    EXPECT_EQ(leg("place42")->currentFrame(), 100);
    EXPECT_FALSE(loader()->visible());
    // The bar goes back to frame 1 as it is hidden, so the next rub step starts counting from
    // empty.
    EXPECT_EQ(loader()->currentFrame(), 1);
    EXPECT_FALSE(obj()->visible());
    EXPECT_FALSE(obj()->isDragged());
    EXPECT_FALSE(obj()->hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(looping("PaoPaoSound"));
    EXPECT_FALSE(game.root()->wtVar);
    // The step can only end on a counted move, so the counter is left at 0. The next rub step
    // inherits that value.
    EXPECT_EQ(scene->movecnt, 0);
    ASSERT_TRUE(waitArmed(5));
}

TEST_F(SpaRub, AMoveOverBothFeetWorksBothAndMovesTheBarTwice) {
    playUntil(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(4));
    ASSERT_TRUE(pick(4));
    // The midpoint has to lie within both feet's hit areas for this test to mean anything. The two
    // expectations after the first pair prove that it does.
    const engine::Point between{(at("place41").x + at("place42").x) / 2, at("place41").y};
    rubPairs(between, 1);
    EXPECT_EQ(leg("place41")->currentFrame(), 3);
    EXPECT_EQ(leg("place42")->currentFrame(), 3);
    // Both feet add their own 2 frames in the same counted move: 1 + 2 + 2 = 5.
    EXPECT_EQ(loader()->currentFrame(), 5);
    rubPairs(between, 22);  // 4 a move
    // 5 + 22 * 4 = 93. Each foot is then at 3 + 44 = 47, still below its cap, so both keep feeding
    // the bar and the next move takes it past 95 without ever landing on it.
    EXPECT_EQ(loader()->currentFrame(), 93);
    rubPairs(between, 1);  // 97, beyond the threshold
    EXPECT_EQ(scene->nxtVar, 4);
    EXPECT_FALSE(loader()->visible());
    EXPECT_EQ(leg("place41")->currentFrame(), 100);
}

// The counter is never reset: step 4 ends on a counted move (counter 0), so step 5's first
// move does not count and its second does.
TEST_F(SpaRub, TheMoveCounterCarriesOverIntoTheNextRubStep) {
    playUntil(5);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scene->movecnt, 0);
    ASSERT_TRUE(waitArmed(5));
    ASSERT_TRUE(pick(5));
    auto water = leg("place51");
    rub(centre(*water), 1);
    EXPECT_EQ(water->currentFrame(), 1);
    // The bar is shown by the first counted move, not by picking the tool, so an uncounted move
    // leaves it hidden.
    EXPECT_FALSE(loader()->visible());
    rub(centre(*water), 1);
    EXPECT_EQ(water->currentFrame(), 3);
    EXPECT_EQ(loader()->currentFrame(), 3);
}

TEST_F(SpaRub, FillingTheBathRinsesTheFoamAndDrainingEmptiesIt) {
    playUntil(5);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(5));
    ASSERT_TRUE(pick(5));
    EXPECT_TRUE(leg("place51")->getChildByName("target1")->visible());
    EXPECT_TRUE(leg("place51")->getChildByName("target2")->visible());
    // Taken once and used for both the filling and the draining, although the clip's frame changes
    // in between.
    auto water = centre(*leg("place51"));
    rubPairs(water, 1);
    EXPECT_EQ(look()->currentFrame(), 2);  // the shower holds its look
    EXPECT_FALSE(look()->isPlaying());
    // While the water rises by 2 frames a counted move, both feet run backwards by 2 from the 100
    // that step 4 left them on.
    EXPECT_EQ(leg("place41")->currentFrame(), 98);
    EXPECT_EQ(leg("place42")->currentFrame(), 98);
    // The foot may have no target1 at all on this frame. Missing and hidden both pass, and the
    // first half of the condition keeps a null child from being dereferenced.
    EXPECT_FALSE(leg("place41")->getChildByName("target1") && leg("place41")->getChildByName("target1")->visible());
    EXPECT_TRUE(looping("wat1"));
    // With the first pair this makes 47 counted moves: the water is at 1 + 94 = 95 and the feet at
    // 100 - 94 = 6. A bar of 95 ended step 4 but does not end this step.
    rubPairs(water, 46);
    EXPECT_EQ(leg("place51")->currentFrame(), 95);
    EXPECT_EQ(leg("place41")->currentFrame(), 6);
    rubPairs(water, 1);  // bar 97
    EXPECT_EQ(leg("place51")->currentFrame(), 100);
    // Another move of 2 would leave the feet on 4, so frame 1 comes from the end of the step and
    // not from the rubbing.
    EXPECT_EQ(leg("place41")->currentFrame(), 1);
    EXPECT_EQ(leg("place42")->currentFrame(), 1);
    EXPECT_FALSE(leg("place51")->getChildByName("target1")->visible());
    EXPECT_FALSE(looping("wat1"));
    EXPECT_FALSE(game.root()->wtVar);

    ASSERT_TRUE(waitArmed(6));
    ASSERT_TRUE(pick(6));
    // Taking tool 6 moves the water from 100 to 99. Draining then goes down by 2 a counted move:
    // 99 - 47 * 2 = 5.
    EXPECT_EQ(leg("place51")->currentFrame(), 99);
    EXPECT_FALSE(leg("place51")->getChildByName("target1")->visible());
    rubPairs(water, 47);
    EXPECT_EQ(leg("place51")->currentFrame(), 5);
    rubPairs(water, 1);
    // The last counted move alone would give 3. The end of the step sets the emptied bath to frame
    // 1.
    EXPECT_EQ(leg("place51")->currentFrame(), 1);
    EXPECT_EQ(scene->nxtVar, 6);  // ended; the next step follows 100 ms later
    ASSERT_TRUE(waitArmed(7));
    EXPECT_EQ(child("panel")->currentFrame(), 3);
}

// Step 8 moves the bar one frame per worked spot: its three spots allow 96 advances and the
// step ends after the 95th.
TEST_F(SpaRub, StepEightEndsAfterNinetyFiveSpotAdvances) {
    playUntil(8);
    ASSERT_FALSE(HasFatalFailure());
    auto foot = scene->passFoot();
    ASSERT_TRUE(foot->visible());
    // Far apart, so one spot is worked at a time.
    const engine::Point spots[] = {{650, 250}, {1000, 250}, {825, 620}};
    const char* names[] = {"place81", "place82", "place83"};
    for (int i = 0; i < 3; ++i) {
        auto s = foot->getChildAs<engine::MovieClip>(names[i]);
        // The same numbers place a spot inside the foot and later aim the rub, so the test relies
        // on both coordinate spaces agreeing closely enough for a hit.
        s->setX(spots[i].x);
        s->setY(spots[i].y);
    }
    ASSERT_TRUE(waitArmed(8));
    ASSERT_TRUE(pick(8));
    for (const char* n : names)
        EXPECT_TRUE(foot->getChildAs<engine::MovieClip>(n)->getChildByName("target1")->visible());
    // A spot takes 32 advances, from frame 1 to 33, so the last 8 of these 40 pairs change neither
    // the spot nor the bar.
    rubPairs(spots[0], 40);
    EXPECT_EQ(foot->getChildAs<engine::MovieClip>("place81")->currentFrame(), 33);
    EXPECT_EQ(loader()->currentFrame(), 33);
    rubPairs(spots[1], 40);
    EXPECT_EQ(loader()->currentFrame(), 65);
    int worked = 0;
    // The bound of 40 keeps the test from hanging should the step never end. Two spots have given
    // 64 advances, so the step ends on the 31st here: 64 + 31 = 95.
    while (loader()->visible() && worked < 40) {
        rubPairs(spots[2], 1);
        ++worked;
    }
    EXPECT_EQ(worked, 31);
    // place83 was advanced only 31 times, to frame 32. Frame 33 on all three shows that the end of
    // the step completes the unfinished one.
    for (const char* n : names) EXPECT_EQ(foot->getChildAs<engine::MovieClip>(n)->currentFrame(), 33) << n;
    EXPECT_TRUE(foot->visible());  // the zoomed foot stays for steps 9 and 10
}

TEST_F(SpaRub, StepNineEndsAtNinetyFourAndPutsAllFiveSpotsAtTheirEnd) {
    playUntil(9);
    ASSERT_FALSE(HasFatalFailure());
    auto foot = scene->passFoot();
    const char* names[] = {"place91", "place92", "place93", "place94", "place95"};
    for (int i = 0; i < 5; ++i) {
        auto s = foot->getChildAs<engine::MovieClip>(names[i]);
        // The spots stand 220 apart at alternating heights, from x = 300 to 1180, so that a rub at
        // one centre does not work its neighbour too.
        s->setX(300 + 220 * i);
        s->setY(i % 2 ? 250 : 620);
    }
    ASSERT_TRUE(waitArmed(9));
    ASSERT_TRUE(pick(9));
    for (int i = 0; i < 4; ++i) rubPairs(centre(*foot->getChildByName(names[i])), 12);
    // Each of the four spots gives the bar ten advances of 2: 1 + 4 * 20 = 81. Twelve pairs are
    // more than a spot can use, and the surplus adds nothing.
    EXPECT_EQ(loader()->currentFrame(), 81);
    // Six counted moves bring the spot to 1 + 12 = 13 and the bar to 81 + 12 = 93, one short of
    // this step's threshold of 94.
    rubPairs(centre(*foot->getChildByName(names[4])), 6);
    EXPECT_EQ(foot->getChildAs<engine::MovieClip>("place95")->currentFrame(), 13);
    EXPECT_TRUE(loader()->visible());
    rubPairs(centre(*foot->getChildByName(names[4])), 1);  // bar 95 >= 94
    EXPECT_FALSE(loader()->visible());
    for (const char* n : names) EXPECT_EQ(foot->getChildAs<engine::MovieClip>(n)->currentFrame(), 20) << n;
}

TEST_F(SpaRub, TheRightPassWorksTheRightFootsOwnSpots) {
    // The second argument is the pass: 0 works the left foot and 1 the right. Steps 7 to 10 run
    // once in each.
    playUntil(9, 1);
    ASSERT_FALSE(HasFatalFailure());
    auto right = leg("right_leg");
    auto left = leg("left_leg");
    EXPECT_EQ(scene->passFoot(), right);
    EXPECT_TRUE(right->visible());
    EXPECT_FALSE(left->visible());
    EXPECT_EQ(right->getChildAs<engine::MovieClip>("place81")->currentFrame(), 33);  // step 8 on this foot
    ASSERT_TRUE(waitArmed(9));
    ASSERT_TRUE(pick(9));
    auto spot = right->getChildAs<engine::MovieClip>("place91");
    EXPECT_EQ(spot->currentFrame(), 1);
    EXPECT_TRUE(spot->getChildByName("target1")->visible());
    rubPairs(centre(*spot), 1);
    EXPECT_EQ(spot->currentFrame(), 3);
    // The left foot's spot keeps the end frame from the first pass. Both feet have children of the
    // same names, so this shows that the rub reached only the foot of the current pass.
    EXPECT_EQ(left->getChildAs<engine::MovieClip>("place91")->currentFrame(), 20);
}

}  // namespace

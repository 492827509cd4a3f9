// Mixing: the colour's recipe names the tubes to tap; the result's chip and pattern are
// appended to the game store's lists without a flush, and the decoration screen's slots show
// them once the machine closes.

#include <filesystem>

#include "engine/io/Json.h"
#include "engine/io/LocalStore.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/ItemPanelChip.h"
#include "src/studio/MachineTube.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol7copy3_538.h"
#include "tests/machine/MachineFixture.h"

namespace {

// Tests call readyMachine themselves instead of getting it from SetUp, so that one can fill the
// store before the colour page is shown.
class Mix : public MachineFixture {
protected:
    // An assembled machine, open and ready for a colour.
    void readyMachine() {
        ASSERT_TRUE(openMachine());
        assemble();
    }
    std::shared_ptr<ItemPanelChip> resultChip() {
        return machine()->getChildAs<engine::MovieClip>("final_mc")->getChildAs<ItemPanelChip>("cc");
    }
    int tubesAt(int frame) {
        int n = 0;
        for (int t = 1; t <= 3; ++t) n += machine()->tube(t)->currentFrame() == frame;
        return n;
    }
};

// The first three fields are the input, the last three the expected outcome. The chip is the
// colour for family 1 and 14 more for family 2, so 2/9 gives 23; the stored pattern is the picked
// one, or 20 when there is none; taps is the number of tubes in the colour's recipe.
struct MixCase {
    int family, colour, pattern;
    int chip, storedPattern, taps;
};

class MixTable : public Mix, public ::testing::WithParamInterface<MixCase> {};

// Runs the same steps as mix, but one at a time, so the needed taps, the tube hints and the tap
// count can be checked between them.
TEST_P(MixTable, AppendsTheChipAndPatternFramesOfTheMix) {
    const MixCase c = GetParam();
    readyMachine();
    auto m = machine();
    pickSwatch(c.family, c.colour);
    EXPECT_EQ(m->neededTaps, c.taps);
    pickPatternOrClose(c.pattern);
    tapMix();
    // The recipe's tubes point at themselves, the others do not.
    const auto& recipe = Symbol310_518::RECIPES[std::size_t(c.family - 1)][std::size_t(c.colour - 1)];
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(m->tube(t)->hint()->visible(), recipe[std::size_t(t - 1)] == 1);
    tapRecipeTubes();
    EXPECT_EQ(m->tapsMade, c.taps);
    tapFinish();
    game.advance(1100);

    // The whole list is compared, so this also shows that the mix added exactly one entry. The
    // braces build a one-element list; round brackets would give as many zeros as the chip's
    // number.
    EXPECT_EQ(stored("machine1ColorArray"), std::vector<int>{c.chip});
    EXPECT_EQ(stored("machine1PatternArray"), std::vector<int>{c.storedPattern});
    auto chip = resultChip();
    EXPECT_TRUE(m->getChildByName("final_mc")->visible());
    EXPECT_DOUBLE_EQ(m->getChildByName("final_mc")->scaleX(), 1);
    EXPECT_EQ(chip->colour(), c.chip);
    EXPECT_EQ(chip->pattern(), c.storedPattern);
    EXPECT_TRUE(m->getChildByName("done_bt")->visible());
}

INSTANTIATE_TEST_SUITE_P(Colours, MixTable,
                         ::testing::Values(
                             // Family 1 colour 3 needs tube 1 only.
                             MixCase{1, 3, 4, 3, 4, 1},
                             // Family 2 colour 9 needs all three tubes; no pattern stores 20.
                             MixCase{2, 9, 0, 23, 20, 3}, MixCase{1, 14, 10, 14, 10, 2},
                             // The second family starts at chip 15.
                             MixCase{2, 1, 1, 15, 1, 2}, MixCase{2, 14, 0, 28, 20, 2}));

TEST_F(Mix, TheStoreIsNotFlushedByAMix) {
    readyMachine();
    auto store = ItemPanel::gameStore();
    const auto file = store->filePath();
    const bool existed = std::filesystem::exists(file);
    // last_write_time throws for a missing file, so the time is read only when the file exists;
    // otherwise just its continued absence is checked.
    const auto written = existed ? std::filesystem::last_write_time(file) : std::filesystem::file_time_type{};
    mix(1, 5, 2);
    // Without an entry in memory an untouched file would prove nothing.
    ASSERT_EQ(stored("machine1ColorArray").size(), 1u);
    EXPECT_EQ(std::filesystem::exists(file), existed);
    if (existed) {
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }
}

TEST_F(Mix, TubesOutsideTheRecipeOrTappedTooEarlyOnlyClick) {
    readyMachine();
    auto m = machine();
    pickSwatch(1, 3);  // tube 1 only
    // Before the mixer has mixed, even the recipe's tube does nothing.
    clearSounds();
    tapOn(*m->tube(1)->getChildByName("hit1"));
    EXPECT_EQ(played("click"), 1);
    EXPECT_EQ(m->tapsMade, 0);
    EXPECT_EQ(m->tube(1)->currentFrame(), MachineTube::READY);
    pickPatternOrClose(0);
    tapMix();
    ASSERT_TRUE(m->tube(1)->hint()->visible());
    clearSounds();
    tapOn(*m->tube(2)->getChildByName("hit1"));
    tapOn(*m->tube(3)->getChildByName("hit1"));
    EXPECT_EQ(played("click"), 2);
    EXPECT_EQ(m->tapsMade, 0);
    EXPECT_EQ(tubesAt(MachineTube::READY), 3);
    EXPECT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::TAP_TUBES);
    // The right one counts once, then the mixer is ready to finish.
    tapOn(*m->tube(1)->getChildByName("hit1"));
    EXPECT_FALSE(m->tube(1)->hint()->visible());
    EXPECT_EQ(m->tapsMade, 1);
    EXPECT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_FINISH);
    game.advance(600);
    // The mixer has moved on from TAP_TUBES, so a further tap on the recipe's own tube must not
    // count.
    tapOn(*m->tube(1)->getChildByName("hit1"));
    EXPECT_EQ(m->tapsMade, 1);
}

TEST_F(Mix, PickingAnotherColourResetsTheCountAndTheTubes) {
    readyMachine();
    auto m = machine();
    pickSwatch(2, 9);
    pickPatternOrClose(3);
    tapMix();
    tapOn(*m->tube(1)->getChildByName("hit1"));
    tapOn(*m->tube(2)->getChildByName("hit1"));
    ASSERT_EQ(m->tapsMade, 2);
    // Called directly with two of colour 9's three taps made, so that a count carried over would
    // show: the new colour needs one.
    m->pickColour(1, 3);
    EXPECT_EQ(m->tapsMade, 0);
    EXPECT_EQ(m->neededTaps, 1);
    EXPECT_EQ(m->pattern, 0);
    EXPECT_EQ(m->colour2, 0);
    EXPECT_EQ(m->colour1, 3);
    EXPECT_EQ(tubesAt(MachineTube::READY), 3);
    // The new colour's own recipe now counts.
    pickPatternOrClose(0);
    tapMix();
    tapRecipeTubes();
    tapFinish();
    // One entry in each list: the abandoned 2/9 left nothing behind, and its pattern 3 gave way to
    // none, stored as 20.
    EXPECT_EQ(stored("machine1ColorArray"), std::vector<int>{3});
    EXPECT_EQ(stored("machine1PatternArray"), std::vector<int>{20});
}

TEST_F(Mix, ClosingThePatternTrayKeepsThePatternPicked) {
    readyMachine();
    auto m = machine();
    pickSwatch(1, 7);
    tapOn(*part("panel2", "p4"));
    game.advance(1100);
    EXPECT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_MIX);
    // Here 0 only presses the close button; it does not ask for no pattern, since pattern 4 has
    // already landed and armed the mixer.
    pickPatternOrClose(0);
    EXPECT_EQ(m->pattern, 4);
    EXPECT_DOUBLE_EQ(m->getChildByName("panel2")->x(), Symbol310_518::PATTERNS_AWAY_X);
    tapMix();
    tapRecipeTubes();
    tapFinish();
    EXPECT_EQ(stored("machine1PatternArray"), std::vector<int>{4});
}

TEST_F(Mix, TheChipFollowsTheSwatchPickedNotTheTabPressedSince) {
    readyMachine();
    auto m = machine();
    pickSwatch(1, 5);
    pickPatternOrClose(0);
    // The tab changes after the swatch was picked. tapRecipeTubes reads pickedFamily, so it still
    // taps the recipe of family 1, colour 5, and chip 5 is stored.
    m->pickFamilyTab(3);
    tapMix();
    tapRecipeTubes();
    tapFinish();
    EXPECT_EQ(stored("machine1ColorArray"), std::vector<int>{5});
}

TEST_F(Mix, APatternLandingAfterTheLastTubeLeavesTheMixFinishing) {
    readyMachine();
    auto m = machine();
    pickSwatch(1, 3);
    pickPatternOrClose(0);
    tapMix();
    // A pattern picked while the tray is still in, landing after the tube was tapped.
    m->pickPattern(6);
    // This passes little more than 100 ms, less than the pattern takes to land, so the last tube
    // moves the mixer to ARM_FINISH first. A landing that set ARM_MIX as usual would send it back,
    // and tapFinish would fail its check.
    tapRecipeTubes();
    ASSERT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_FINISH);
    game.advance(1100);
    EXPECT_EQ(m->mixer()->currentFrame(), Symbol7copy3_538::ARM_FINISH);
    tapFinish();
    EXPECT_EQ(stored("machine1PatternArray"), std::vector<int>{6});
}

TEST_F(Mix, DoneHidesTheMachineAndTheSlotsShowTheNewColour) {
    readyMachine();
    mix(2, 4, 7);
    auto m = machine();
    tapOn(*m->getChildByName("done_bt"));
    EXPECT_FALSE(m->visible());
    ASSERT_EQ(screen->itemPanel()->currentFrame(), ItemPanel::COLOUR_PAGE);
    auto first = slot(1);
    ASSERT_EQ(first->currentFrame(), ItemPanel::FILLED_SLOT);
    auto chip = first->getChildAs<ItemPanelChip>("cc");
    // Family 2 starts after the first 14 chips, so colour 4 is chip 14 + 4 = 18.
    EXPECT_EQ(chip->colour(), 18);
    EXPECT_EQ(chip->pattern(), 7);
    EXPECT_EQ(slot(2)->currentFrame(), ItemPanel::ADD_SLOT);
    // Back on the screen: its presses work again, the chip drags its colour.
    tapOn(*screen->getChildByName("main_panel")->as<engine::DisplayObjectContainer>()->getChildByName("s1"));
    EXPECT_EQ(screen->itemPanel()->currentFrame(), 1);
}

TEST_F(Mix, TheTenthColourFillsTheLastSlotAndTheAddSlotGoes) {
    // Nine entries leave slot 10 as the add slot that openMachine looks for, so the lists must be
    // filled before it runs. Both lists get the same number of entries, as a mix adds one to each.
    engine::ValueList colours, patterns;
    for (int k = 1; k <= 9; ++k) {
        colours.emplace_back(k);
        patterns.emplace_back(20);
    }
    ItemPanel::gameStore()->data()["machine1ColorArray"] = colours;
    ItemPanel::gameStore()->data()["machine1PatternArray"] = patterns;
    readyMachine();
    mix(1, 12, 0);
    tapOn(*machine()->getChildByName("close_bt"));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(slot(k)->currentFrame(), ItemPanel::FILLED_SLOT) << k;
    EXPECT_EQ(slot(10)->getChildAs<ItemPanelChip>("cc")->colour(), 12);
    // With ten filled slots the search finds no add slot and returns false without opening the
    // machine.
    EXPECT_FALSE(openMachine());
}

TEST_F(Mix, AMixClosedBeforeItIsDoneStoresNothing) {
    readyMachine();
    auto m = machine();
    pickSwatch(1, 3);
    pickPatternOrClose(0);
    tapMix();
    tapRecipeTubes();
    // Pressed directly because tapFinish would wait 600 ms, long enough for the result to be
    // stored. The 1000 ms after closing give a finish still running time to show itself.
    tapOn(*m->mixer()->getChildByName("hit3"));
    tapOn(*m->getChildByName("close_bt"));
    game.advance(1000);
    EXPECT_TRUE(stored("machine1ColorArray").empty());
    EXPECT_EQ(slot(1)->currentFrame(), ItemPanel::ADD_SLOT);
}

TEST_F(Mix, APatternLandingSparklesAndTheResultShinesWithStarSounds) {
    readyMachine();
    // Sounds of the assembly must not count: from here the landing pattern makes one starmc and
    // the result a second.
    clearSounds();
    pickSwatch(1, 1);
    tapOn(*part("panel2", "p2"));
    game.advance(1100);
    EXPECT_EQ(played("starmc"), 1);
    EXPECT_EQ(machine()->mixer()->sparkle()->currentFrame(), 2);
    EXPECT_FALSE(machine()->getChildByName("tw_mc5")->visible());
    tapMix();
    tapRecipeTubes();
    tapFinish();
    EXPECT_EQ(played("starmc"), 2);
}

TEST_F(Mix, TheResultChipTakesNoPresses) {
    readyMachine();
    mix(1, 2, 0);
    auto chip = resultChip();
    ASSERT_TRUE(chip);
    tapOn(*chip);
    // The press must neither start a colour drag nor reach something that closes the machine.
    EXPECT_FALSE(screen->colourDragging);
    EXPECT_TRUE(machine()->visible());
}

}  // namespace

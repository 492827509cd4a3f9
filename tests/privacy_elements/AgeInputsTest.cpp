// The birth-year scroller, the digit keypad and the grid of age buttons.

#include <string>
#include <vector>

#include "ElementsFixture.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/TalAge20Btn.h"
#include "src/privacy/elements/TalAge9Btn.h"
#include "src/privacy/elements/TalScroll.h"

namespace {

// Builds the text the scroller tests expect from shownText(): three rows, each closed by a
// newline. The first row is a number because a year stands there in these tests, while the other
// two are strings so that one of them can hold the "---" marker. With a year of 2026, years(2008,
// "---", "2009") gives "2008\n---\n2009\n".
std::string years(int a, const std::string& b, const std::string& c) {
    return std::to_string(a) + "\n" + b + "\n" + c + "\n";
}

using Scroller = ElementsFixture;

// With no ageAdult in the description the marker row stands between 2008 and 2009, counted from
// the fixed year 2026. userAge() already answers 18 at this point, so yearMoved is the sign that
// tells an untouched scroller from one where a year was picked.
TEST_F(Scroller, StartsNeutralWithTheMarkerBelowTheAdultYear) {
    popup("scroll_a:{ }");
    auto s = el<TalScroll>("scroll_a");
    ASSERT_TRUE(s && s->mc);
    EXPECT_EQ(s->newestYear, YEAR);
    EXPECT_EQ(s->shownText(), years(YEAR - 18, "---", std::to_string(YEAR - 17)));
    EXPECT_EQ(s->userAge(), 18);
    EXPECT_FALSE(s->yearMoved);
}

struct MoveCase {
    std::vector<int> moves;
    // Zero or negative: -18 stands for 2008, and the expected age is the same number with its sign
    // turned.
    int yearUser;  // relative to the current year
    // Rows written with tokens such as "Y-19", which the test turns into real years before it
    // compares.
    std::string shown;
};

class ScrollerMoves : public ElementsFixture, public ::testing::WithParamInterface<MoveCase> {};

// Each case starts from the neutral display and applies its moves in order. The marker lies
// between two years, so the first step lands on a neighbour of the marker: -1 picks the year above
// it and +1 the year below it.
TEST_P(ScrollerMoves, MovesByYearsAndNeverPastTheCurrentOne) {
    popup("scroll_a:{ }");
    auto s = el<TalScroll>("scroll_a");
    for (int m : GetParam().moves) s->move(m);
    EXPECT_EQ(s->yearUser, YEAR + GetParam().yearUser);
    EXPECT_EQ(s->userAge(), -GetParam().yearUser);
    EXPECT_TRUE(s->yearMoved);
    std::string shown = GetParam().shown;
    // Each pass replaces one token by plain digits, so the number of 'Y' characters falls and the
    // loop ends. A token runs up to the next newline, which is there because every row in the
    // cases ends with one. "Y-19" is read as -19 and becomes 2007.
    for (std::size_t at; (at = shown.find('Y')) != std::string::npos;) {
        // "Y-19" style tokens stand for years relative to the current one.
        std::size_t end = shown.find('\n', at);
        int rel = std::stoi(shown.substr(at + 1, end - at - 1));
        shown.replace(at, end - at, std::to_string(YEAR + rel));
    }
    EXPECT_EQ(s->shownText(), shown);
}

// Thirty steps forward show the upper limit: the first lands on -17, seventeen more reach 0, and
// the last twelve change nothing. Ninety steps back take the first to -18 and the other 89 to
// -107, that is 1919. The row after the current year stays blank, since no later year is offered.
INSTANTIATE_TEST_SUITE_P(Moves, ScrollerMoves,
                         ::testing::Values(MoveCase{{-1}, -18, "Y-19\nY-18\nY-17\n"},
                                           MoveCase{{1}, -17, "Y-18\nY-17\nY-16\n"},
                                           MoveCase{{-1, -1}, -19, "Y-20\nY-19\nY-18\n"},
                                           MoveCase{std::vector<int>(30, 1), 0, "Y-1\nY0\n\n"},
                                           MoveCase{std::vector<int>(90, -1), -107, "Y-108\nY-107\nY-106\n"}));

// ageAdult moves the marker, so 16 puts it between 2010 and 2011. Setting it again later discards
// the chosen year and shows the marker again, but yearMoved stays true.
TEST_F(Scroller, AgeAdultBringsBackTheNeutralDisplayButKeepsTheMovedFlag) {
    popup("scroll_a:{ ageAdult:'16' }");
    auto s = el<TalScroll>("scroll_a");
    EXPECT_EQ(s->shownText(), years(YEAR - 16, "---", std::to_string(YEAR - 15)));
    // This move has to come before the setter: it raises yearMoved, and without it the later check
    // could not show that the flag is kept.
    s->move(1);
    s->setAgeAdult(0);
    EXPECT_EQ(s->shownText(), years(YEAR, "---", ""));
    EXPECT_TRUE(s->yearMoved);
    engine::Value v;
    ASSERT_TRUE(s->getPopupProperty("userAge", v));
    EXPECT_EQ(PopupValue::toNumber(v), 0);
}

// Counts frames from the press. The year steps in frame 1, rests through frame 7, steps again in
// frame 8 and then in frame 16. The down arrow goes towards later years, from the neutral display
// to YEAR - 17 first.
TEST_F(Scroller, AHeldArrowStepsAtOnceThenEveryEighthFrame) {
    popup("scroll_a:{ }");
    auto s = el<TalScroll>("scroll_a");
    auto down = s->mc->getChildByName("btnDown");
    ASSERT_TRUE(down);
    // The box is taken in stage coordinates because the host's pointer calls expect stage points.
    const engine::Rectangle box = down->getBounds(&game->stage());
    game->host().pointerDown(box.x + box.width / 2, box.y + box.height / 2);
    frames(1);
    EXPECT_EQ(s->pressState(), TalScroll::DOWN_HELD);
    EXPECT_EQ(s->yearUser, YEAR - 17);
    // The press's own frame counts as the first of eight.
    frames(6);
    EXPECT_EQ(s->yearUser, YEAR - 17);
    frames(1);
    EXPECT_EQ(s->yearUser, YEAR - 16);
    frames(8);
    EXPECT_EQ(s->yearUser, YEAR - 15);
    game->host().pointerUp(box.x + box.width / 2, box.y + box.height / 2);
    // Twenty frames are long enough for two more steps if the arrow still counted as held, so an
    // unchanged year shows that the release ended the repeat.
    frames(20);
    EXPECT_EQ(s->pressState(), TalScroll::IDLE);
    EXPECT_EQ(s->yearUser, YEAR - 15);
}

// The pointer goes down on the text and not on an arrow, which puts the scroller in its dragging
// state. A frame runs after each pointer call so that the scroller takes up the new position
// before the year is read.
TEST_F(Scroller, DraggingUpGoesToEarlierYears) {
    popup("scroll_a:{ }");
    auto s = el<TalScroll>("scroll_a");
    const engine::Rectangle box = s->mc->getChildByName("txt")->getBounds(&game->stage());
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    game->host().pointerDown(x, y);
    frames(1);
    EXPECT_EQ(s->pressState(), TalScroll::DRAGGING);
    game->host().pointerMove(x, y - 30);
    frames(1);
    EXPECT_EQ(s->yearUser, YEAR - 18);  // the first step up keeps the year above the marker
    EXPECT_TRUE(s->yearMoved);
    game->host().pointerMove(x, y - 60);
    frames(1);
    EXPECT_EQ(s->yearUser, YEAR - 19);
    // This move covers 70 pixels, from y - 60 to y + 10, yet the year changes by one, just as it
    // does for the moves of 30 pixels.
    game->host().pointerMove(x, y + 10);
    frames(1);
    EXPECT_EQ(s->yearUser, YEAR - 18);
    game->host().pointerUp(x, y + 10);
    frames(1);
    EXPECT_EQ(s->pressState(), TalScroll::IDLE);
}

// One key sequence and all that the keypad should report after it. correctValue is 1 when the
// entry is worth more than zero. The colour turns red for an entry that has digits but is worth
// zero.
struct KeyCase {
    std::string keys;  // digits, "<" for back
    std::string entry;
    int userAge, correctValue;
    std::uint32_t color;
};

class Keypad : public ElementsFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keypad, TakesUpToTwoDigits) {
    popup("agebtns9_a:{ }");
    auto k = el<TalAge9Btn>("agebtns9_a");
    ASSERT_TRUE(k && k->mc);
    for (char c : GetParam().keys) {
        // Keys are found by child name: '4' becomes "b4", and '<' becomes "bb".
        auto key = k->mc->getChildByName(c == '<' ? std::string("bb") : std::string("b") + c);
        ASSERT_TRUE(key);
        tap(*key);
    }
    EXPECT_EQ(k->entry(), GetParam().entry);
    EXPECT_EQ(k->userAge(), GetParam().userAge);
    EXPECT_EQ(k->correctValue, GetParam().correctValue);
    auto field = k->mc->getChildAs<engine::TextField>("txt_age");
    EXPECT_EQ(field->text(), GetParam().entry);
    EXPECT_EQ(field->textColor(), GetParam().color);
}

// A third digit is dropped, so "123" leaves "12". Back on an empty entry does nothing, so "<<7"
// gives "7", and "17<8" goes through "1" to "18". A leading zero is kept in the text but not in
// the number: "05" reads as 5, while "00" is worth zero and turns red.
INSTANTIATE_TEST_SUITE_P(Entries, Keypad,
                         ::testing::Values(KeyCase{"", "", 0, 0, 0xCBCBCB}, KeyCase{"0", "0", 0, 0, 0xFF0000},
                                           KeyCase{"05", "05", 5, 1, 0xCBCBCB}, KeyCase{"123", "12", 12, 1, 0xCBCBCB},
                                           KeyCase{"99", "99", 99, 1, 0xCBCBCB}, KeyCase{"00", "00", 0, 0, 0xFF0000},
                                           KeyCase{"4<", "", 0, 0, 0xCBCBCB}, KeyCase{"<<7", "7", 7, 1, 0xCBCBCB},
                                           KeyCase{"17<8", "18", 18, 1, 0xCBCBCB}));

// A plain test on a parameterized fixture, so GetParam() must not be called in here.
TEST_F(Keypad, LabelsItsKeys) {
    popup("agebtns9_a:{ ageAdult:'16' }");
    auto k = el<TalAge9Btn>("agebtns9_a");
    EXPECT_EQ(k->adultAge, 16);
    for (int d = 0; d <= 9; ++d) {
        auto key = k->mc->getChildAs<engine::DisplayObjectContainer>("b" + std::to_string(d));
        EXPECT_EQ(key->getChildAs<engine::TextField>("txt")->text(), std::to_string(d));
    }
    auto back = k->mc->getChildAs<engine::DisplayObjectContainer>("bb");
    EXPECT_EQ(back->getChildAs<engine::TextField>("txt")->text(), "\u2190");
}

// The button's script reads the keypad's properties at the moment of the press. On the first press
// correctValue is 0, so the bracketed part is skipped and int_age stays null. After the keys 1 and
// 4 the same press stores 14.
TEST_F(Keypad, ScriptsReadTheEnteredAge) {
    popup("agebtns9_a:{ }, btn_ok:{ y:'300', onPress:'if(agebtns9_a.correctValue==1)[int_age=agebtns9_a.userAge;];' }");
    auto k = el<TalAge9Btn>("agebtns9_a");
    tap(*el<engine::DisplayObject>("btn_ok"));
    EXPECT_TRUE(ctrl->getVal("int_age").isNull());
    tap(*k->mc->getChildByName("b1"));
    tap(*k->mc->getChildByName("b4"));
    tap(*el<engine::DisplayObject>("btn_ok"));
    EXPECT_EQ(num("int_age"), 14);
}

using AgeGrid = ElementsFixture;

// Button n stands for the age 19 - n, so b0 is 19 and b19 is 0. b1 would be 18 and carries the
// label "18+" instead.
TEST_F(AgeGrid, LabelsRunDownFromNineteenWithEighteenPlus) {
    popup("agebtns20_a:{ }");
    auto g = el<TalAge20Btn>("agebtns20_a");
    ASSERT_TRUE(g && g->mc);
    for (int n = 0; n < 20; ++n) {
        auto b = g->mc->getChildAs<engine::DisplayObjectContainer>("b" + std::to_string(n));
        ASSERT_TRUE(b) << n;
        const std::string want = n == 1 ? "18+" : std::to_string(19 - n);
        EXPECT_EQ(b->getChildAs<engine::TextField>("txt")->text(), want);
    }
}

// Every tap replaces the previous choice, unlike the keypad, where digits are joined. b5 gives 19
// - 5 = 14. b19 gives 0, which counts as no valid age and colours the text red, and the back
// button clears the choice.
TEST_F(AgeGrid, EighteenPlusIsEighteenAndZeroIsNotAnAge) {
    popup("agebtns20_a:{ }");
    auto g = el<TalAge20Btn>("agebtns20_a");
    auto field = g->mc->getChildAs<engine::TextField>("txt_age");
    tap(*g->mc->getChildByName("b1"));
    EXPECT_EQ(g->userAge(), 18);
    EXPECT_EQ(g->correctValue, 1);
    EXPECT_EQ(field->text(), "18+");
    tap(*g->mc->getChildByName("b19"));
    EXPECT_EQ(g->userAge(), 0);
    EXPECT_EQ(g->correctValue, 0);
    EXPECT_EQ(field->textColor(), 0xFF0000u);
    tap(*g->mc->getChildByName("b5"));
    EXPECT_EQ(g->userAge(), 14);
    tap(*g->mc->getChildByName("bb"));
    EXPECT_EQ(g->entry(), "");
    EXPECT_EQ(g->correctValue, 0);
}

TEST_F(AgeGrid, AClipWithoutSomeButtonsOffersFewerAges) {
    // A grid of only three buttons and no back button.
    game->library().loadText(R"({"name": "McAge20", "children": [
        {"name": "b0", "symbol": "McAgeKeySmall"}, {"name": "b7", "symbol": "McAgeKeySmall", "x": 80},
        {"name": "b19", "symbol": "McAgeKeySmall", "x": 160},
        {"name": "txt_age", "text": {"text": "", "width": 200, "height": 60}, "y": -80}]})");
    // The popup is built after the clip is loaded, because the element has to find the reduced
    // McAge20 when it makes its grid. The ages still follow the button names and not the number of
    // buttons present: b7 is 19 - 7 = 12.
    popup("agebtns20_a:{ }");
    auto g = el<TalAge20Btn>("agebtns20_a");
    ASSERT_TRUE(g->mc);
    tap(*g->mc->getChildByName("b7"));
    EXPECT_EQ(g->userAge(), 12);
    EXPECT_EQ(g->correctValue, 1);
}

}  // namespace

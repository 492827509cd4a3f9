// Numbers that a description gives the elements are checked before an element counts with
// them: one out of its range is logged and not taken, so nothing overflows.

#include <climits>

#include "ElementsFixture.h"
#include "src/privacy/elements/TalButton.h"
#include "src/privacy/elements/TalParentsTask.h"
#include "src/privacy/elements/TalScroll.h"
#include "src/privacy/elements/TalText.h"

namespace {

using ElementNumbers = ElementsFixture;

TEST_F(ElementNumbers, AScrollerTakesOnlyAnAdultAgeItCanCountYearsWith) {
    // The list holds both ends of int, a number far beyond it, the nearest values on each side of
    // the accepted range (-1 and 151) and two texts that give no usable number.
    for (const char* age : {"-2147483648", "2147483647", "1e300", "-1", "151", "nan", "str"}) {
        game->logs().clear();
        popup(std::string("scroll_a:{ ageAdult:'") + age + "' }");
        auto s = el<TalScroll>("scroll_a");
        ASSERT_TRUE(s) << age;
        EXPECT_EQ(s->adultAge, 18) << age;
        // A refused age leaves the 18 in place, so the year is 2026 - 18 = 2008 and the shown text
        // is 2008, the dashes and 2009.
        EXPECT_EQ(s->yearUser, YEAR - 18) << age;
        EXPECT_EQ(s->userAge(), 18) << age;
        EXPECT_EQ(s->shownText(), std::to_string(YEAR - 18) + "\n---\n" + std::to_string(YEAR - 17) + "\n") << age;
        EXPECT_TRUE(game->logs().contains("ageAdult out of range")) << age;
    }
    popup("scroll_a:{ ageAdult:'150' }");
    EXPECT_EQ(el<TalScroll>("scroll_a")->userAge(), 150);
}

TEST_F(ElementNumbers, AButtonTakesOnlyALabelAdjustmentItCanAddToASize) {
    for (const char* adt : {"2147483647", "-2147483648", "501", "1e20"}) {
        game->logs().clear();
        popup(std::string("btn_a:{ adt:'") + adt + "', textSize:'48' }");
        auto b = el<TalButton>("btn_a");
        ASSERT_TRUE(b) << adt;
        EXPECT_EQ(b->adt, 10) << adt;
        // This is the same y that TextSizePlacesTheLabel expects for size 48 without any adt, so a
        // refused value leaves the layout as if the parameter had not been given.
        EXPECT_DOUBLE_EQ(b->txt->y(), 3 + (b->bg->picHeight() - 68) / 2) << adt;
        EXPECT_TRUE(game->logs().contains("adt out of range")) << adt;
    }
    popup("btn_a:{ adt:'-500', textSize:'48' }");
    EXPECT_EQ(el<TalButton>("btn_a")->adt, -500);
}

TEST_F(ElementNumbers, TheParentsTaskTakesOnlyWrongAnswerCountsItCanCountOn) {
    for (const char* count : {"2147483647", "-2147483648", "-1", "1001", "1e10"}) {
        game->logs().clear();
        // Both counts get the same bad value in one description; each must be refused and logged
        // by itself, and each keeps its own start value, 0 and 2.
        popup(std::string("prtask_a:{ errorK:'") + count + "', errorMax:'" + count + "' }");
        auto t = el<TalParentsTask>("prtask_a");
        ASSERT_TRUE(t) << count;
        EXPECT_EQ(t->errorK, 0) << count;
        EXPECT_EQ(t->errorMax, 2) << count;
        EXPECT_TRUE(game->logs().contains("errorK out of range")) << count;
        EXPECT_TRUE(game->logs().contains("errorMax out of range")) << count;
    }
    // At the top of the range a wrong answer still counts without wrapping.
    popup("prtask_a:{ errorK:'1000', errorMax:'1000' }");
    auto t = el<TalParentsTask>("prtask_a");
    // One more than the result is wrong whatever task was drawn. errorK already stands at 1000
    // here, so the count has to stop at its maximum.
    t->answer(t->result + 1);
    EXPECT_EQ(t->errorK, TalParentsTask::MAX_ERRORS);
    EXPECT_EQ(t->state, 3);
}

}  // namespace

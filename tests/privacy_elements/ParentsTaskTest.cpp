// The parents' arithmetic task: the two kinds of task, answers and their states.

#include <deque>
#include <vector>

#include "ElementsFixture.h"
#include "engine/display/TextField.h"
#include "src/privacy/elements/TalParentsTask.h"

namespace {

// Gives the tests control over the random draws and finds buttons by what they show.
class ParentsTask : public ElementsFixture {
protected:
    // The task's draws come from this list (then 0).
    void draws(std::vector<double> values) {
        // Replaces whatever an earlier call left over. The draws must be set before the popup is
        // built, because the task uses them while it is created.
        queue_.assign(values.begin(), values.end());
        // The function reads the fixture's queue through this, so it may be called only while the
        // fixture exists.
        TalParentsTask::random = [this] {
            if (queue_.empty()) return 0.0;
            double v = queue_.front();
            queue_.pop_front();
            return v;
        };
    }
    std::string text(TalParentsTask& t, const char* name) { return t.mc->getChildAs<engine::TextField>(name)->text(); }
    std::shared_ptr<engine::DisplayObject> button(TalParentsTask& t, int i) {
        return t.mc->getChildByName("b" + std::to_string(i));
    }
    // A button showing a number other than the result.
    int wrongButton(TalParentsTask& t) {
        // Takes the first match. The result of -1 means that every button shows the right number,
        // which can happen when the draws coincide.
        for (int i = 0; i < TalParentsTask::ANSWERS; ++i)
            if (t.buttonNumber(i) != t.result) return i;
        return -1;
    }
    int rightButton(TalParentsTask& t) {
        for (int i = 0; i < TalParentsTask::ANSWERS; ++i)
            if (t.buttonNumber(i) == t.result) return i;
        return -1;
    }
    std::deque<double> queue_;
};

// A task of version 1 uses nine draws in a fixed order: two factors, six wrong numbers and the
// place of the right answer.
TEST_F(ParentsTask, MultiplicationFromTheDraws) {
    // a = 1 + 9 × 0.5 → 5, b = 1 + 9 × 0.95 → 9; six wrong numbers; the right one on button 3.
    draws({0.5, 0.95, 0.10, 0.20, 0.30, 0.40, 0.50, 0.999, 0.5});
    popup("prtask_a:{ }");
    auto t = el<TalParentsTask>("prtask_a");
    ASSERT_TRUE(t && t->mc);
    EXPECT_EQ(t->result, 45);
    EXPECT_EQ(text(*t, "txt_task"), "5 x 9 = ");
    EXPECT_EQ(text(*t, "txt_X"), "");
    EXPECT_DOUBLE_EQ(t->mc->getChildByName("txt_task")->y(), t->mc->getChildByName("txt_X")->y() - 35);
    // The fourth wrong number would be 40, from the draw 0.40. The last draw, 0.5, picks button 6
    // × 0.5 = 3, so the result 45 takes its place there.
    const std::vector<int> want = {10, 20, 30, 45, 50, 99};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t->buttonNumber(i), want[i]) << i;
    EXPECT_FALSE(t->mc->getChildByName("txt_wrong")->visible());
    EXPECT_EQ(t->state, TalParentsTask::UNANSWERED);
}

TEST_F(ParentsTask, VersionTwoInTheDescriptionReplacesTheFirstTask) {
    // First task (version 1) takes nine draws; then b = 11 + 50 × 0.5 → 36, a = 36 + 39 × 0.25 → 45.
    std::vector<double> d(9, 0.0);
    // These nine make the second task. b = 36 is the unknown X, and a = 36 + 9.75 is cut to 45, so
    // the task shows the difference 45 - 36 = 9. The wrong numbers start at 11, so 0.5 gives 11 +
    // 89 × 0.5, cut to 55. The last draw puts the result on button 0.
    d.insert(d.end(), {0.5, 0.25, 0.0, 0.5, 0.999, 0.1, 0.2, 0.3, 0.0});
    draws(d);
    popup("prtask_a:{ version:'2' }");
    auto t = el<TalParentsTask>("prtask_a");
    EXPECT_EQ(t->version(), 2);
    EXPECT_EQ(t->result, 36);
    EXPECT_EQ(text(*t, "txt_task"), "45 - X = 9");
    EXPECT_EQ(text(*t, "txt_X"), "X=?");
    EXPECT_DOUBLE_EQ(t->mc->getChildByName("txt_task")->y(), t->mc->getChildByName("txt_X")->y() - 70);
    const std::vector<int> want = {36, 55, 99, 19, 28, 37};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t->buttonNumber(i), want[i]) << i;
}

// The values 1.0, -0.5 and 7.0 lie outside the usual range of a random draw, and the limits must
// hold even so. For r = 1.0 the plain sum 11 + 50 × 1.0 would be 61, one above the largest allowed
// result. setVersion() makes a new task at once, and its result lies between 1 × 1 and 9 × 9.
TEST_F(ParentsTask, NumbersStayInTheirRangesWhateverTheDraws) {
    for (double r : {0.0, 0.999999, 1.0, -0.5, 7.0}) {
        TalParentsTask::random = [r] { return r; };
        popup("prtask_a:{ version:'2' }");
        auto t = el<TalParentsTask>("prtask_a");
        EXPECT_GE(t->result, 11) << r;
        EXPECT_LE(t->result, 60) << r;
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(t->buttonNumber(i), 11) << r;
            EXPECT_LE(t->buttonNumber(i), 99) << r;
        }
        t->setVersion(1);
        EXPECT_GE(t->result, 1) << r;
        EXPECT_LE(t->result, 81) << r;
    }
}

// A series of answers and the state expected after each one.
struct AnswerCase {
    const char* answers;  // r right, w wrong
    std::vector<int> states;
};

class ParentsTaskAnswers : public ParentsTask, public ::testing::WithParamInterface<AnswerCase> {};

// The button is looked up anew for every answer, because a wrong one brings a new task. With a
// constant draw each new task has the same numbers, so both a right and a wrong button can be
// found every time.
TEST_P(ParentsTaskAnswers, StatesFollowTheAnswers) {
    TalParentsTask::random = [] { return 0.5; };  // 6 × 6 = 36 on every button but one that shows 50
    popup("prtask_a:{ errorMax:'2' }");
    auto t = el<TalParentsTask>("prtask_a");
    ASSERT_GE(wrongButton(*t), 0);
    std::vector<int> seen;
    for (const char* a = GetParam().answers; *a; ++a) {
        tap(*button(*t, *a == 'r' ? rightButton(*t) : wrongButton(*t)));
        seen.push_back(t->state);
    }
    EXPECT_EQ(seen, GetParam().states);
}

// With errorMax 2 the first wrong answer gives state 2 and the second gives 3, where further wrong
// ones leave it. A right answer gives 1 from either state, and a wrong one after it gives 2.
INSTANTIATE_TEST_SUITE_P(Answers, ParentsTaskAnswers,
                         ::testing::Values(AnswerCase{"r", {1}}, AnswerCase{"ww", {2, 3}}, AnswerCase{"wr", {2, 1}},
                                           AnswerCase{"wwr", {2, 3, 1}}, AnswerCase{"rw", {1, 2}},
                                           AnswerCase{"www", {2, 3, 3}}));

TEST_F(ParentsTask, AWrongAnswerShowsTheWarningAndANewTask) {
    draws({0.5, 0.95, 0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.0, /* next task */ 0.2, 0.3, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.0});
    popup("prtask_a:{ }");
    auto t = el<TalParentsTask>("prtask_a");
    // Button 5 shows 70, from the draw 0.7, while the right answer 45 is on button 0. The second
    // half of the draws then gives 1 + 9 × 0.2, cut to 2, and 1 + 9 × 0.3, cut to 3.
    tap(*button(*t, 5));
    EXPECT_EQ(t->state, TalParentsTask::WRONG);
    EXPECT_EQ(t->errorK, 1);
    EXPECT_TRUE(t->mc->getChildByName("txt_wrong")->visible());
    EXPECT_EQ(text(*t, "txt_task"), "2 x 3 = ");
    EXPECT_EQ(t->result, 6);
}

// A press on the task text still sets clicked, as it does anywhere on the element, but it is not
// taken as an answer: state and error count stay as they were.
TEST_F(ParentsTask, PressesOffTheButtonsAreIgnored) {
    popup("prtask_a:{ }");
    auto t = el<TalParentsTask>("prtask_a");
    tap(*t->mc->getChildByName("txt_task"));
    EXPECT_EQ(t->state, TalParentsTask::UNANSWERED);
    EXPECT_EQ(t->errorK, 0);
    EXPECT_TRUE(t->clicked);
}

// The watching script belongs to another element and reads the task's state by name as the frames
// run. The tap takes two frames and one more follows, yet the forms are closed only once.
TEST_F(ParentsTask, ScriptsWatchTheStateAndMayResetIt) {
    TalParentsTask::random = [] { return 0.5; };
    popup("prtask_a:{ }, ctrl_w:{ onEf:'if(prtask_a.state==1)[int_parental_check=1; goto=game;];' }");
    auto t = el<TalParentsTask>("prtask_a");
    tap(*button(*t, rightButton(*t)));
    frames(1);
    EXPECT_EQ(num("int_parental_check"), 1);
    EXPECT_EQ(formsClosed, 1);
}

}  // namespace

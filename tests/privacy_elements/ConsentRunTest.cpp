// The publisher's consent description run with the real elements: the age question leads
// to the right popup, the parents' task guards the consent popup, and screenshots of both.

#include <cstdlib>
#include <filesystem>

#include "ElementsFixture.h"
#include "SimContent.h"
#include "engine/display/TextField.h"
#include "src/privacy/elements/TalAge20Btn.h"
#include "src/privacy/elements/TalAge9Btn.h"
#include "src/privacy/elements/TalButton.h"
#include "src/privacy/elements/TalParentsTask.h"
#include "src/privacy/elements/TalScroll.h"
#include "src/privacy/elements/TalText.h"

namespace {

// Starts each test at the age question, the first popup of the publisher's description.
class ConsentRun : public ElementsFixture {
protected:
    // The base SetUp has to come first, since run() needs the controller that it creates. The
    // frame afterwards lets the new popup settle before the first tap.
    void SetUp() override {
        ElementsFixture::SetUp();
        run(pubsim::consentDescription("AND"));
        frames(1);
    }
    // Taps one key per character and then confirms. A failed assertion leaves only this helper and
    // the test goes on, so callers check for an element of the next popup themselves.
    void enterAge(const std::string& digits) {
        auto k = el<TalAge9Btn>("agebtns9_age");
        ASSERT_TRUE(k);
        for (char c : digits) tap(*k->mc->getChildByName(std::string("b") + c));
        tap(*el<TalButton>("btn_ok"));
    }
    void shot(const char* name) {
        const char* dir = std::getenv("VAY_PRIVACY_SHOTS");
        // Unset and empty are treated alike, so a normal run writes no files.
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(game->host().saveScreenshot((std::filesystem::path(dir) / name).string()));
    }
};

// Looks the elements up by the names in the description, then reads two texts through the text
// fields inside the elements.
TEST_F(ConsentRun, BuildsTheAgeQuestionWithEveryElement) {
    for (const char* name : {"vec_bg", "txt_title", "txt_info", "agebtns9_age", "btn_ok"})
        EXPECT_TRUE(ctrl->element(name)) << name;
    EXPECT_EQ(el<TalText>("txt_title")->tf->text(), "How old are you?");
    EXPECT_EQ(el<TalButton>("btn_ok")->txt->tf->text(), "OK");
    shot("consent_age.png");
}

// txt_info exists in the age question too, so it is btn_play that shows the popup has changed. The
// link is a button of its own inside the text element. Tapping it calls the privacy page hook and
// leaves the popup open, so Play can still be tapped afterwards and closes the forms.
TEST_F(ConsentRun, AChildGoesToTheChildPopupAndItsLinkOpensThePrivacyPage) {
    enterAge("9");
    ASSERT_TRUE(el<TalText>("txt_info"));
    EXPECT_EQ(el<TalButton>("btn_play")->txt->tf->text(), "Play");
    EXPECT_EQ(num("int_age"), 9);
    auto info = el<TalText>("txt_info");
    ASSERT_TRUE(info->btn);
    tap(*info->btn);
    EXPECT_EQ(privacyOpened, 1);
    shot("consent_child.png");
    tap(*el<TalButton>("btn_play"));
    EXPECT_EQ(formsClosed, 1);
    EXPECT_EQ(num("int_coppa"), 1);
    EXPECT_EQ(num("int_agree"), 1);
}

// Answering no is also an answer: int_iba is set to 0 and the forms close, just as they do for the
// child's Play button.
TEST_F(ConsentRun, AnAdultGoesToTheConsentChoice) {
    enterAge("34");
    ASSERT_TRUE(el<TalButton>("btn_yes"));
    EXPECT_EQ(num("int_age"), 34);
    shot("consent_choice.png");
    tap(*el<TalButton>("btn_no"));
    EXPECT_EQ(num("int_iba"), 0);
    EXPECT_EQ(formsClosed, 1);
}

TEST_F(ConsentRun, TheParentsTaskLeadsToTheConsentPopupWhenSolved) {
    // Fixed before the popup is opened, because the task makes its draws while it is being built.
    TalParentsTask::random = [] { return 0.5; };
    ctrl->gotoPopup("popup_parents_flag");
    frames(1);
    auto t = el<TalParentsTask>("prtask_task");
    ASSERT_TRUE(t);
    shot("consent_parents_task.png");
    // The right number's position depends on the draws, so it is searched for. The loop has to
    // stop after one tap, since a tap changes the task it is looking at.
    for (int i = 0; i < TalParentsTask::ANSWERS; ++i)
        if (t->buttonNumber(i) == t->result) {
            tap(*t->mc->getChildByName("b" + std::to_string(i)));
            break;
        }
    // The frame gives the description's scripts time to see the solved state and move on to the
    // consent popup.
    frames(1);
    EXPECT_EQ(num("int_parental_check"), 1);
    EXPECT_TRUE(el<TalButton>("btn_yes"));
}

}  // namespace

namespace {

// Looks of the inputs the publisher's description does not use (written only when asked).
TEST_F(ConsentRun, ShotsOfTheOtherInputs) {
    if (!std::getenv("VAY_PRIVACY_SHOTS")) GTEST_SKIP() << "set VAY_PRIVACY_SHOTS to a folder to write the screenshots";
    const std::string bg = "vec_bg:{ defPic:'VecBgHoney', width:'860', height:'600', x:'-430', y:'-300' }, ";
    // Three popups in one group: s with the scroller, g with the grid and t with the task. The
    // first one is shown at once and the others are reached by name through gotoPopup().
    run("popup_group:{ s:{ " + bg +
        "scroll_year:{ x:'0', y:'0' }, btn_ok:{ text:'OK', x:'-110', y:'180' } }, "
        "g:{ " +
        bg +
        "agebtns20_age:{ x:'0', y:'0' }, btn_ok:{ text:'OK', x:'-110', y:'180' } }, "
        "t:{ vec_bg:{ defPic:'VecBgBlue', width:'860', height:'640', x:'-430', y:'-320' }, "
        "prtask_task:{ x:'0', y:'-20', version:'2' } } }");
    frames(1);
    // The first step back leaves the neutral display for 2008 and the second goes on to 2007.
    el<TalScroll>("scroll_year")->move(-1);
    el<TalScroll>("scroll_year")->move(-1);
    frames(1);
    shot("inputs_scroll.png");
    ctrl->gotoPopup("g");
    frames(1);
    tap(*el<TalAge20Btn>("agebtns20_age")->mc->getChildByName("b1"));
    shot("inputs_grid.png");
    ctrl->gotoPopup("t");
    frames(1);
    auto t = el<TalParentsTask>("prtask_task");
    // Searches for a button that does not show the result. The break matters because a wrong
    // answer brings a new task, and the remaining buttons would then be compared with different
    // numbers.
    for (int i = 0; i < TalParentsTask::ANSWERS; ++i)
        if (t->buttonNumber(i) != t->result) {
            tap(*t->mc->getChildByName("b" + std::to_string(i)));
            break;
        }
    shot("inputs_task_wrong.png");
}

}  // namespace

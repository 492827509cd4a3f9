// The caption clips: each shows its key's text through the root's localizer, sets up pointer input
// as its kind does, and the overlay's panels show theirs through the shared string table, which
// keeps its language when the player changes the root's.

#include <algorithm>
#include <cctype>

#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/host/FrameLoop.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/LeaveUi.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

using L = LocalizationGAMETITLE;

// Comparing without white space keeps line breaks and padding in a field from failing a test; "BUY
// COINS" becomes "BUYCOINS". The character goes through unsigned char because isspace is undefined
// for negative values, which bytes of accented text can be.
std::string squeezed(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    return s;
}

std::string expected(const Localization& loc, const char* key, const char* caseOption) {
    auto text = loc.getTxt(key);
    // The marker keeps its space while a squeezed field has none, so a missing key can't match a
    // field.
    return text ? squeezed(Localization::applyCase(*text, caseOption)) : std::string("<no text>");
}

// What each kind of caption changes. The three HandOn kinds turn the root's buttonMode on, and
// only HandOnClipAndRoot turns the clip's on as well; HandOnRootTextIgnores also takes the text
// field out of pointer input, ChildrenIgnore takes out the clip's children, and None leaves these
// settings alone.
enum Pointer { None, HandOnClipAndRoot, HandOnRoot, HandOnRootTextIgnores, ChildrenIgnore };

// clip is the class name in the library, field the name of its text child, and stops says whether
// the clip stands still after its first frame.
struct CaptionCase {
    const char* clip;
    const char* field;
    const char* key;
    Pointer pointer;
    bool stops;
};

class Captions : public OverlayFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Captions, ShowTheirKeysTextInUpperCaseAndSetUpPointerInput) {
    const CaptionCase c = GetParam();
    toStartScreen();
    auto root = game->root();
    // Cleared before the clip exists, so a hand found on the root later was put there by the clip.
    root->setButtonMode(false);
    auto clip = game->library().createAs<engine::MovieClip>(c.clip);
    ASSERT_TRUE(clip) << c.clip;
    root->addChild(clip);
    // The clip is checked after one frame under the root, which gives it the chance to find the
    // localizer and set its text.
    game->frames(1);
    auto field = clip->getChildAs<engine::TextField>(c.field);
    ASSERT_TRUE(field) << c.clip << " has no field " << c.field;
    EXPECT_EQ(squeezed(field->text()), expected(*root->LOC, c.key, "caseUp")) << c.clip;
    // expected reads the same localizer, so a marker in its text would match on both sides and
    // needs its own check.
    EXPECT_EQ(field->text().find("!!!"), std::string::npos);
    EXPECT_EQ(clip->isPlaying(), !c.stops);
    EXPECT_EQ(clip->buttonMode(), c.pointer == HandOnClipAndRoot);
    EXPECT_EQ(root->buttonMode(),
              c.pointer == HandOnClipAndRoot || c.pointer == HandOnRoot || c.pointer == HandOnRootTextIgnores);
    EXPECT_EQ(clip->mouseChildren(), c.pointer != ChildrenIgnore);
    if (c.pointer == HandOnRootTextIgnores) {
        EXPECT_FALSE(field->mouseEnabled());
    }
}

// The last three rows are the ones that keep playing and leave pointer input as it was.
INSTANTIATE_TEST_SUITE_P(
    Family, Captions,
    ::testing::Values(CaptionCase{"base_background_button_807", "txt", L::IDS_TR_PLAY, HandOnClipAndRoot, true},
                      CaptionCase{"copiebase_background_button222_502", "txt", L::IDS_TR_BACK, HandOnRoot, true},
                      CaptionCase{"copiebase_background_button223_694", "txt", L::IDS_TR_REPLAY, HandOnRoot, true},
                      CaptionCase{"copiebase_background_button223copy_697", "txt", L::IDS_TR_SAVE,
                                  HandOnRootTextIgnores, true},
                      CaptionCase{"copiebase_background_button22_504", "txt", L::IDS_TR_MORE_GAMES, HandOnRoot, true},
                      CaptionCase{"copieround_base_background_button2_686", "txt", L::IDS_TR_NEXT, HandOnRoot, true},
                      CaptionCase{"copieround_base_background_button_503", "txt", L::IDS_TR_SHOW, HandOnRoot, true},
                      CaptionCase{"Symbol510copy_60", "totscore", L::IDS_TR_BUY_COINS, HandOnRoot, true},
                      CaptionCase{"btnRestorecopy2_75", "txt", L::IDS_TR_RESTORE, HandOnRoot, true},
                      CaptionCase{"btnShowcopy_74", "txt", L::IDS_TR_CONTINUE, HandOnRoot, true},
                      CaptionCase{"元件259copy3_684", "txt", L::IDS_TR_LOAD, ChildrenIgnore, true},
                      CaptionCase{"元件260copy2_742", "txt", L::IDS_TR_YES, ChildrenIgnore, true},
                      CaptionCase{"元件260copy3_743", "txt", L::IDS_TR_NO, ChildrenIgnore, true},
                      CaptionCase{"元件260copy4_741", "txt", L::IDS_TR_TRY_AGAIN, ChildrenIgnore, true},
                      CaptionCase{"元件260copy5_737", "txt", L::IDS_TR_GREAT_JOB, ChildrenIgnore, true},
                      CaptionCase{"元件260copy6_738", "txt", L::IDS_TR_DONE, ChildrenIgnore, true},
                      CaptionCase{"元件371_31", "txt", L::IDS_TR_YES, None, false},
                      CaptionCase{"元件372_33", "txt", L::IDS_TR_NO, None, false},
                      CaptionCase{"元件438_30", "txt", L::IDS_TR_OVERWRITE, None, false}));

class CaptionRoots : public OverlayFixture {};

// start stops short of the hand-over, so main::instanse is still null although the root is there
// and has its LOC. The store caption must reach it another way, while the other caption stays
// empty.
TEST_F(CaptionRoots, BeforeTheHandOverOnlyTheStorePopupCaptionsFindTheRoot) {
    start();
    game->frames(1);
    ASSERT_EQ(main::instanse, nullptr);
    auto store = game->library().createAs<engine::MovieClip>("btnRestorecopy2_75");
    auto other = game->library().createAs<engine::MovieClip>("copieround_base_background_button_503");
    game->root()->addChild(store);
    game->root()->addChild(other);
    game->frames(1);
    EXPECT_EQ(squeezed(store->getChildAs<engine::TextField>("txt")->text()),
              expected(*game->root()->LOC, L::IDS_TR_RESTORE, "caseUp"));
    EXPECT_EQ(other->getChildAs<engine::TextField>("txt")->text(), "") << "reaches the root as main.instanse only";
}

// path is a chain of child names below the overlay, joined by dots and ending at the text field;
// caseOption is the case the panel gives that text.
struct PanelCase {
    const char* path;
    const char* key;
    const char* caseOption;
};

class PanelCaptions : public OverlayFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelCaptions, ComeFromTheSharedStringTable) {
    const PanelCase c = GetParam();
    toStartScreen();
    // The overlay lives off the stage until a panel opens: walk down from it.
    std::shared_ptr<engine::DisplayObject> at = overlay();
    std::string rest = c.path;
    // For "resume_ui.leaveui_yes.ok" the steps are resume_ui, leaveui_yes and ok, after which rest
    // is empty. A missing name, or a step into something that is no container, makes at null and
    // ends the walk, and the ASSERT below then reports the path.
    while (at && !rest.empty()) {
        const size_t dot = rest.find('.');
        auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(at);
        at = container ? container->getChildByName(rest.substr(0, dot)) : nullptr;
        rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    }
    auto field = std::dynamic_pointer_cast<engine::TextField>(at);
    ASSERT_TRUE(field) << c.path;
    EXPECT_EQ(squeezed(field->text()), expected(L::instance(), c.key, c.caseOption));
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelCaptions,
                         ::testing::Values(PanelCase{"resume_ui.resume", L::IDS_TR_RESUME_THE_GAME, "caseUpFirst"},
                                           PanelCase{"resume_ui.leaveui_yes.ok", L::IDS_TR_OK, "caseUp"},
                                           PanelCase{"leave_ui.exit", L::IDS_TR_EXIT_THE_GAME, "caseUpFirst"},
                                           PanelCase{"leave_ui.leaveui_yes.yes", L::IDS_TR_YES, "caseUp"},
                                           PanelCase{"leave_ui.leaveui_no.no", L::IDS_TR_NO, "caseUp"}));

TEST_F(CaptionRoots, ALanguageChangeRedrawsTheRootsCaptionsButNotTheOverlays) {
    toStartScreen();
    auto root = game->root();
    auto play = game->findAs<engine::TextField>("play_btn.txt");
    ASSERT_TRUE(play);
    // Both texts are taken before the change, as the two captions use separate localizers and only
    // the root's LOC is switched.
    const std::string resumeBefore = overlay()->resumePanel()->getChildAs<engine::TextField>("resume")->text();
    const std::string playBefore = play->text();

    const auto& entries = root->LOC->languages();
    auto fr = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e->short_ == "FR"; });
    ASSERT_NE(fr, entries.end());
    root->LOC->changeLanguage(*fr);
    // Needs the starting language's word for play to differ from the French one.
    EXPECT_NE(play->text(), playBefore) << "the root's captions change at once";
    EXPECT_EQ(squeezed(play->text()), expected(*root->LOC, L::IDS_TR_PLAY, "caseUp"));

    // Opening the panel must not redraw its text in the new language either.
    key(engine::keys::MENU);
    EXPECT_EQ(overlay()->resumePanel()->getChildAs<engine::TextField>("resume")->text(), resumeBefore)
        << "the overlay keeps the language the shared table was made in";
}

}  // namespace

// The popup controller: description runs, scripts, popups and goto, the frame pass,
// presses, the store, the report, and malformed or hostile descriptions.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "SimContent.h"
#include "TestElement.h"
#include "engine/core/Log.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "src/privacy/CtrlEU.h"
#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/TalPopup.h"

namespace {

namespace fs = std::filesystem;
using engine::Value;

// Feeds small descriptions and command scripts to the popup controller and checks what it stores,
// shows, logs and reports. Each test gets its own data folder, dropped stores, the test element
// kinds and a headless host whose stage carries the controller. parse() takes a whole description
// with its popups, parseCmdList() a single script, and both write the dictionary that val() and
// has() read. Presses go straight to the elements, while per-frame scripts need host_->step().
// restart() goes through the stored files as a new start of the app would; makeController() alone
// keeps the stores that are in memory.
class CtrlEUTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock value in the name gives each test a folder of its own, so stored values do not
        // leak between tests.
        dir_ = fs::temp_directory_path() /
               ("vay-privacy-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
        // The root is set before the controller is made, because its constructor already reads the
        // store.
        engine::DataFolder::setRoot(dir_);
        engine::LocalStore::dropAllForTests();
        PopupElementKinds::resetForTests();
        registerTestElementKinds();
        host_ = std::make_unique<engine::HeadlessHost>();
        makeController();
    }
    void TearDown() override {
        // The controller leaves the stage before the host goes, and the stores are dropped before
        // their folder is deleted. The error_code form of remove_all keeps a failed deletion from
        // throwing.
        if (ctrl_ && ctrl_->parent()) ctrl_->parent()->removeChild(ctrl_);
        ctrl_.reset();
        host_.reset();
        engine::LocalStore::dropAllForTests();
        PopupElementKinds::resetForTests();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Takes the earlier controller off the stage first, so that only the new one gets frames. The
    // hook counters are not reset, so they add up over all the controllers of a test.
    void makeController(bool loadStored = true) {
        if (ctrl_ && ctrl_->parent()) ctrl_->parent()->removeChild(ctrl_);
        ctrl_ = std::make_shared<CtrlEU>(loadStored);
        ctrl_->hooks.allFormsClosedFun = [this] { ++formsClosed_; };
        ctrl_->hooks.openPrivacyPage = [this] { ++privacyOpened_; };
        host_->stage()->addChild(ctrl_);
    }
    // Flushes every store and starts the stores over, as the next start of the app.
    void restart() {
        // The order matters: the flush writes the values while the old controller still lives, and
        // the stores are dropped only then, so the new controller has to read the files.
        engine::LocalStore::flushAll();
        if (ctrl_ && ctrl_->parent()) ctrl_->parent()->removeChild(ctrl_);
        ctrl_.reset();
        engine::LocalStore::dropAllForTests();
        makeController();
    }

    // Gives null both for a missing element and for one that is not a TestElement.
    std::shared_ptr<TestElement> el(const char* name) {
        return std::dynamic_pointer_cast<TestElement>(ctrl_->element(name));
    }
    Value val(const char* name) { return ctrl_->getVal(name); }
    // Looks in the dictionary itself, since a name stored with null is present although its value
    // reads as null.
    bool has(const char* name) { return ctrl_->dicVal().count(name) > 0; }

    fs::path dir_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::shared_ptr<CtrlEU> ctrl_;
    int formsClosed_ = 0;
    int privacyOpened_ = 0;
};

// --- scripts ---

struct ScriptCase {
    const char* script;
    const char* name;
    std::optional<Value> expected;  // nothing: the name is absent
};

// GoogleTest finds this by argument-dependent lookup and prints the script when a case fails.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Scripts : public CtrlEUTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, StoreWhatTheyShould) {
    const auto& c = GetParam();
    ctrl_->parseCmdList(c.script);
    if (!c.expected) {
        EXPECT_FALSE(has(c.name)) << c.script;
        return;
    }
    ASSERT_TRUE(has(c.name)) << c.script;
    Value got = val(c.name);
    // NaN is unequal to itself, so EXPECT_EQ could never pass for it.
    if (c.expected->isDouble() && std::isnan(c.expected->asDouble()))
        EXPECT_TRUE(got.isDouble() && std::isnan(got.asDouble())) << c.script;
    else
        EXPECT_EQ(got, *c.expected) << c.script << " gave " << got.toText();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Scripts,
    ::testing::Values(
        ScriptCase{"int_a=1; int_b=2; int_c=3", "int_c", std::nullopt},
        ScriptCase{"int_a=1; int_b=2; int_c=3", "int_b", Value(2)}, ScriptCase{"int_a=1; int_b=2", "int_a", Value(1)},
        ScriptCase{"int_a=1; int_b=2", "int_b", std::nullopt},
        ScriptCase{"int_a=1", "int_a", std::nullopt},    // no ";" and no "[": nothing runs
        ScriptCase{"int_a=1; junk", "int_a", Value(1)},  // one command: the whole text runs
        ScriptCase{"int_x=-1;", "int_x", Value()}, ScriptCase{"int_x=1.9;", "int_x", Value(1)},
        ScriptCase{"num_x=str_abc;", "num_x", Value(std::nan(""))}, ScriptCase{"int_x=str_abc;", "int_x", Value(0)},
        ScriptCase{"int_x=0x10;", "int_x", Value(0)}, ScriptCase{"bol_x=false;", "bol_x", Value(false)},
        ScriptCase{"bol_x=str_false;", "bol_x", Value(true)}, ScriptCase{"int_x=null;", "int_x", Value()},
        ScriptCase{"str_x=str_null;", "str_x", Value()}, ScriptCase{"agree=1;", "agree", std::nullopt},
        ScriptCase{"str_c=str_EU; str_d=str_c;", "str_d", Value("c")},
        ScriptCase{"str_c=str_EU; str_d=g.str_c;", "str_d", Value("EU")}, ScriptCase{"g.int_q=4;", "int_q", Value(4)},
        ScriptCase{" int_a =\t5 ;", "int_a", Value(5)}, ScriptCase{"\nint_a=1;\nint_b=2;", "int_b", Value(2)},
        ScriptCase{";;int_a=1;", "int_a", Value(1)}, ScriptCase{"if(int_agree==null)[int_r=1;];", "int_r", Value(1)},
        ScriptCase{"int_age=null; if(int_age>=18)[int_r=1;];", "int_r", std::nullopt},
        ScriptCase{"int_age=20; if(int_age>=18)[int_r=1;];", "int_r", Value(1)},
        ScriptCase{"int_age=20; if(int_age<18)[int_r=1;];", "int_r", std::nullopt},
        ScriptCase{"int_v=1; if(int_v==str_1)[int_r=1;];", "int_r", Value(1)},
        ScriptCase{"bol_b=true; if(bol_b==true)[int_r=1;];", "int_r", Value(1)},
        ScriptCase{"int_v=2; if(int_v!=2)[int_r=1;];", "int_r", std::nullopt},
        ScriptCase{"str_s=str_abc; if(str_s>1)[int_r=1;]; if(str_s<=1)[int_r=2;];", "int_r", std::nullopt},
        ScriptCase{"int_a=5; if(int_a>1)[if(int_a<10)[int_r=2;]; int_s=3;];", "int_r", Value(2)},
        ScriptCase{"int_a=5; if(int_a>1)[if(int_a<10)[int_r=2;]; int_s=3;];", "int_s", Value(3)},
        ScriptCase{"str_x=cmd_goto=game;", "str_x", Value("goto=game;")}));

TEST_F(CtrlEUTest, GotoGameNeedsItsSemicolon) {
    ctrl_->parse("onStart:'int_z=1;'");
    ctrl_->parseCmdList("goto=game");
    EXPECT_EQ(formsClosed_, 0);
    ctrl_->parseCmdList("goto=game;");
    EXPECT_EQ(formsClosed_, 1);
    // goto=game sets a missing int_callback to 1.
    EXPECT_EQ(val("int_callback"), Value(1));
}

TEST_F(CtrlEUTest, NullWritesAndReadsAreLogged) {
    engine::LogCapture log;
    ctrl_->parseCmdList("int_x=null; str_y=str_null; int_v=3; tr=int_v;");
    // The two writes of null, to int_x and str_y, give one such line each; the tr command then
    // logs the name and value of int_v.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "\t[SET NULL]: 2222222"), 2);
    EXPECT_TRUE(log.contains("\tint_v = 3"));
    // The names are present with null, and report with the text "null".
    EXPECT_NE(ctrl_->reportQuery().find("int_x=null"), std::string::npos);
}

TEST_F(CtrlEUTest, BtnMainConsentCommandSetsScaleAndRawValue) {
    // An int_ command cuts 1.9 to 1, so this command has to bypass that conversion for 0.5 to
    // survive in the dictionary.
    ctrl_->parseCmdList("btnMainConsent=0.5;");
    EXPECT_DOUBLE_EQ(ctrl_->btnMainConsent->scaleX(), 0.5);
    // Stored as given, without the int_ conversion.
    EXPECT_EQ(ctrl_->dicVal().at("int_btn_consent"), Value(0.5));
}

// --- descriptions and popups ---

constexpr const char* kTwoPopups =
    "onStart:' int_agree=null; ', popup_group:{ popup_a:{ ctrl_ok:{ value:'3', onPress:'goto=popup_b;' },"
    " ctrl_w:{ onEf:'if(ctrl_ok.clicked==true)[int_seen=1;];' } }, popup_b:{ ctrl_b:{ value:'9' } } }";

TEST_F(CtrlEUTest, DescriptionShowsTheFirstPopupAndPressesMove) {
    ASSERT_TRUE(ctrl_->parse(kTwoPopups));
    ASSERT_EQ(ctrl_->popupGroup().size(), 2u);
    ASSERT_TRUE(el("ctrl_ok"));
    // The description gives the text '3'; the element receives it as a number.
    EXPECT_EQ(el("ctrl_ok")->value, 3.0);
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), 2);
    EXPECT_TRUE(ctrl_->popupActive());
    // The cover lies under the container, and both on top of the controller.
    EXPECT_EQ(ctrl_->getChildIndex(ctrl_->bgCover()) + 1, ctrl_->getChildIndex(ctrl_->curPopUp));

    // The per-frame script runs here, but ctrl_ok is not clicked yet, so int_seen stays absent.
    host_->step();
    EXPECT_FALSE(has("int_seen"));
    // Keeps a reference of its own, because the press takes the element out of the popup and its
    // dispose count is read afterwards.
    auto ok = el("ctrl_ok");
    ok->press();  // moves to popup_b at once; the per-frame script is gone with its popup
    EXPECT_FALSE(ctrl_->element("ctrl_ok"));
    ASSERT_TRUE(el("ctrl_b"));
    EXPECT_EQ(ok->disposed, 1);
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), 1);
    // ctrl_ok is clicked by now, so a surviving script of popup_a would set int_seen in this
    // frame.
    host_->step();
    EXPECT_FALSE(has("int_seen"));
}

TEST_F(CtrlEUTest, PerFrameScriptSeesAPressOnTheNextFrame) {
    // ctrl_ok has no press script; ctrl_w polls its clicked flag each frame, and that alone makes
    // the move.
    ctrl_->parse(
        "popup_group:{ popup_a:{ ctrl_ok:{ }, ctrl_w:{ onEf:'if(ctrl_ok.clicked==true)[goto=popup_b;];' } },"
        " popup_b:{ ctrl_b:{ } } }");
    host_->steps(3);
    ASSERT_TRUE(el("ctrl_ok"));
    el("ctrl_ok")->press();
    // The press only sets the flag; the popup stands until the next frame runs the script.
    ASSERT_TRUE(el("ctrl_ok"));
    host_->step();
    EXPECT_TRUE(el("ctrl_b"));
    EXPECT_FALSE(ctrl_->element("ctrl_ok"));
}

TEST_F(CtrlEUTest, ScriptCanSetAPressScript) {
    // cmd_ stores "goto=game;" as text in ctrl_ok's onPress, and the press later runs it as a
    // script. ctrl_s comes after ctrl_ok because an onStart script reaches only elements already
    // built.
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_ok:{ }, ctrl_s:{ onStart:'ctrl_ok.onPress=cmd_goto=game;' } } }");
    el("ctrl_ok")->press();
    EXPECT_EQ(formsClosed_, 1);
    EXPECT_FALSE(ctrl_->popupActive());
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), 0);
    EXPECT_FALSE(ctrl_->bgCover()->parent());
    EXPECT_EQ(ctrl_->parent(), host_->stage());  // the controller stays, empty
}

TEST_F(CtrlEUTest, ParameterVisibleFalseIsTrueButScriptFalseHides) {
    // As a parameter, 'false' is a non-empty text and counts as true; in a script, false is a real
    // boolean. The script table has the same pair: bol_x=str_false gives true and bol_x=false
    // gives false.
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_a:{ visible:'false' }, ctrl_b:{ onStart:'ctrl_b.visible=false;' } } }");
    EXPECT_TRUE(el("ctrl_a")->visible());
    EXPECT_FALSE(el("ctrl_b")->visible());
}

TEST_F(CtrlEUTest, OnStartSeesEarlierElementsOnly) {
    // Elements are built in order, and each onStart runs while the later ones do not exist yet:
    // ctrl_a.value gives 3, and ctrl_c.value gives null although the description sets it to 4.
    ctrl_->parse(
        "popup_group:{ popup_a:{ ctrl_a:{ value:'3' }, ctrl_b:{ onStart:'int_r=ctrl_a.value; int_s=ctrl_c.value;' },"
        " ctrl_c:{ value:'4' } } }");
    EXPECT_EQ(val("int_r"), Value(3));
    EXPECT_TRUE(val("int_s").isNull());
}

TEST_F(CtrlEUTest, ParametersApplyInOrderAndDuplicatesAllApply) {
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_a:{ x:'10', value:'1', x:'20', value:'2' } } }");
    EXPECT_EQ(el("ctrl_a")->x(), 20);
    EXPECT_EQ(el("ctrl_a")->value, 2.0);
}

TEST_F(CtrlEUTest, FirstPopupOfANameIsTheOneShown) {
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_1:{ } }, popup_a:{ ctrl_2:{ } } }");
    EXPECT_TRUE(el("ctrl_1"));
    // The lookup by name takes the first match as well, so the second popup_a cannot be reached.
    ctrl_->gotoPopup("popup_a");
    EXPECT_TRUE(el("ctrl_1"));
    EXPECT_FALSE(el("ctrl_2"));
}

TEST_F(CtrlEUTest, UnsettableParametersAreLoggedAndTheNextFollows) {
    engine::LogCapture log;
    // The failing nothere stands before value, so the value 5 proves that the list goes on after a
    // failure. ctrl_a.zz fails inside the script and is logged against onStart, the parameter
    // holding it.
    ctrl_->parse("nothere:'1', popup_group:{ popup_a:{ ctrl_a:{ nothere:'1', value:'5', onStart:'ctrl_a.zz=1;' } } }");
    EXPECT_TRUE(log.contains("\t!!!\t[CtrlEU]:mainParse: no parameter in element ''->popup_group:"));
    EXPECT_TRUE(log.contains("\t!!!\t[CtrlEU]:no parameter in element 'ctrl_a'->nothere"));
    EXPECT_TRUE(log.contains("\t!!!\t[CtrlEU]:no parameter in element 'ctrl_a'->onStart"));
    EXPECT_EQ(el("ctrl_a")->value, 5.0);
}

TEST_F(CtrlEUTest, HeadPathsReachTheSharedButtons) {
    // The last path goes through a missing object; it has to fail without undoing the settings
    // before it.
    ctrl_->parse("btnMainConsent.scaleX:'0.75', btnMainPrivacy.alpha:'0.5', curPopUp.y:'12', btnMainConsent.zz.x:'1'");
    EXPECT_DOUBLE_EQ(ctrl_->btnMainConsent->scaleX(), 0.75);
    EXPECT_DOUBLE_EQ(ctrl_->btnMainPrivacy->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(ctrl_->curPopUp->y(), 12);
}

TEST_F(CtrlEUTest, ReturningPlayerSeesNoPopupAndKeepsTheStoredDescription) {
    // An answer in int_agree marks a returning player: parse() still accepts the text and keeps
    // its popup group, but shows nothing and leaves defaultSettingsData alone.
    ctrl_->parseCmdList("int_agree=1;");
    ctrl_->defaultSettingsData = "stored";
    EXPECT_TRUE(ctrl_->parse("popup_group:{ popup_a:{ ctrl_a:{ } } }"));
    EXPECT_FALSE(ctrl_->popupActive());
    EXPECT_EQ(ctrl_->popupGroup().size(), 1u);
    EXPECT_EQ(ctrl_->defaultSettingsData, "stored");
    // The group stays known for the consent button.
    ctrl_->showSettings();
    EXPECT_EQ(val("int_from_menu"), Value(1));
}

TEST_F(CtrlEUTest, DescriptionWithoutPopupsKeepsTheLastGroup) {
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_a:{ } } }");
    ctrl_->parse("onStart:'int_k=1;'");
    EXPECT_EQ(ctrl_->popupGroup().size(), 1u);
    EXPECT_TRUE(el("ctrl_a"));  // nothing new shown, nothing removed
}

TEST_F(CtrlEUTest, NoPopupBeforeADescriptionRan) {
    ctrl_->makePopup("popup_a");
    EXPECT_FALSE(ctrl_->popupActive());
}

TEST_F(CtrlEUTest, GotoPrivacyOpensThePage) {
    ctrl_->parseCmdList("goto=privacy;");
    EXPECT_EQ(privacyOpened_, 1);
    // The shared button leads to the same hook as the script command; the event is dispatched
    // directly, so no pointer or frame is needed.
    ctrl_->btnMainPrivacy->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    EXPECT_EQ(privacyOpened_, 2);
}

TEST_F(CtrlEUTest, GotoToAMissingPopupRemovesTheCurrentOne) {
    engine::LogCapture log;
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_a:{ onPress:'goto=popup_zz;' } } }");
    el("ctrl_a")->press();
    EXPECT_TRUE(log.contains("\t!!!\t[CtrlEU]:findBody >> no key in arr "));
    // The old popup goes even though the target is not found, so the container ends up empty
    // rather than showing popup_a again.
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), 0);
}

// --- goto chains and loops ---

TEST_F(CtrlEUTest, GotoChainFromOnStartEndsOnTheLastPopup) {
    // The counter is static and keeps counting across tests, so it is reset before this chain.
    TestElement::disposedTotal = 0;
    ctrl_->parse(
        "popup_group:{ popup_a:{ ctrl_x:{ onStart:'goto=popup_b;' }, ctrl_never:{ } },"
        " popup_b:{ ctrl_y:{ onStart:'goto=popup_c;' } }, popup_c:{ ctrl_z:{ value:'7' } } }");
    ASSERT_TRUE(el("ctrl_z"));
    EXPECT_EQ(el("ctrl_z")->value, 7.0);
    EXPECT_FALSE(ctrl_->element("ctrl_x"));
    EXPECT_FALSE(ctrl_->element("ctrl_never"));  // building popup_a stopped at the goto
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), 1);
    // Only ctrl_x and ctrl_y were built and left behind; ctrl_never was not created, and ctrl_z is
    // still shown.
    EXPECT_EQ(TestElement::disposedTotal, 2);
}

TEST_F(CtrlEUTest, GotoLoopInOnStartIsBounded) {
    engine::LogCapture log;
    // onStart sends the controller back to popup_a while popup_a is still being built, which would
    // recurse without end if nothing refused it.
    ctrl_->parse("popup_group:{ popup_a:{ ctrl_x:{ onStart:'int_n=ctrl_x.value; goto=popup_a;' } } }");
    // Either bound may end it: the gotos of one step or the scripts started from scripts.
    EXPECT_TRUE(log.contains("goto refused") || log.contains("too deep"));
    // The last popup built stands and the app goes on.
    EXPECT_TRUE(el("ctrl_x"));
    host_->steps(3);
}

TEST_F(CtrlEUTest, GotoLoopBetweenFramesMovesOncePerFrame) {
    // A popup reached from a per-frame script waits for the next frame before its own per-frame
    // script runs, so the two popups alternate, one move a frame.
    ctrl_->parse(
        "popup_group:{ popup_a:{ ctrl_a:{ onEf:'int_n=int_n; goto=popup_b;' } },"
        " popup_b:{ ctrl_b:{ onEf:'goto=popup_a;' } } }");
    EXPECT_TRUE(el("ctrl_a"));
    host_->step();
    EXPECT_TRUE(el("ctrl_b"));
    host_->step();
    EXPECT_TRUE(el("ctrl_a"));
    // Fifty further moves have no check of their own; they only have to run through.
    host_->steps(50);
}

TEST_F(CtrlEUTest, PressScriptFullOfGotosIsBounded) {
    std::string many = "popup_group:{ popup_a:{ ctrl_a:{ onPress:'";
    // Each goto rebuilds popup_a and so removes the very element whose press script is running.
    for (int i = 0; i < 1000; ++i) many += "goto=popup_a; ";
    many += "' } } }";
    engine::LogCapture log;
    ctrl_->parse(many);
    el("ctrl_a")->press();
    EXPECT_TRUE(log.contains("goto refused"));
    EXPECT_TRUE(el("ctrl_a"));
}

// --- malformed descriptions ---

struct MalformedCase {
    const char* what;
    // A std::string and not a C string, because one case carries a NUL byte in the middle.
    std::string text;
    bool runs;           // parse() accepts it
    const char* logged;  // a fragment of a line it logs, or ""
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

class Malformed : public CtrlEUTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(Malformed, FailsCleanly) {
    const auto& c = GetParam();
    engine::LogCapture log;
    EXPECT_EQ(ctrl_->parse(c.text), c.runs) << c.what;
    // An empty fragment means that the case makes no demand on the log.
    if (*c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    // Frames run after the parse as well, since a half-built popup could fail only once its
    // scripts are stepped.
    host_->steps(2);
    // A refused text is neither run nor stored.
    if (!c.runs) {
        EXPECT_EQ(ctrl_->defaultSettingsData, CtrlEU::BUILT_IN_DESCRIPTION) << c.what;
    }
}

// Unbalanced braces, excess length and a NUL byte refuse the whole text. The other faults are
// accepted by parse(), and those with a fragment are logged. The length case exceeds the limit by
// the four characters around the x's. The NUL case passes its length, 5 + 1 + 5 = 11, because the
// constructor would otherwise stop at the NUL. The goto from the head fails because it runs before
// the popup_group that follows it is known.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, Malformed,
    ::testing::Values(
        MalformedCase{"empty", "", true, ""}, MalformedCase{"unclosed value", "onStart:'int_a=1;", true, "apostrophe"},
        MalformedCase{"unclosed block", "popup_group:{ popup_a:{ ctrl_a:{ value:'1' } }", false, "refused"},
        MalformedCase{"stray closing brace", "a:'1' } popup_group:{ }", false, "refused"},
        MalformedCase{"too long", "a:'" + std::string(CtrlEU::MAX_DESCRIPTION, 'x') + "'", false, "refused"},
        MalformedCase{"NUL byte", std::string("a:'1'\0b:'2'", 11), false, "refused"},
        MalformedCase{"unclosed bracket", "onStart:'if(int_a==1)[int_b=1;'", true, "closing"},
        MalformedCase{"bracket without if", "onStart:'[int_b=1;];'", true, "without a condition"},
        MalformedCase{"condition without operator", "onStart:'if(int_a)[int_b=1;];'", true, "without a comparison"},
        MalformedCase{"command without =", "onStart:'int_b; int_c;'", true, "without '='"},
        MalformedCase{"unknown element kind", "popup_group:{ popup_a:{ zzz_a:{ x:'1' } } }", true, "no element kind"},
        MalformedCase{"goto from the head", "onStart:'goto=popup_a;', popup_group:{ popup_a:{ ctrl_a:{ } } }", true,
                      "findBody"},
        MalformedCase{"blocks nested too deep",
                      "popup_group:{ popup_a:{ " + std::string(60, '{') + std::string(60, '}') + " } }", true,
                      "nested too deep"},
        MalformedCase{"HTML page", "<html><body><p>Service unavailable: try later</p></body></html>", true, ""},
        MalformedCase{"path through a missing object", "onStart:'nope.x=1; ctrl_q.a.b=1;'", true, ""}));

TEST_F(CtrlEUTest, TooManyElementsAreDropped) {
    std::string text = "popup_group:{ popup_a:{ ";
    // Asks for 20 elements more than allowed; the child count must then be exactly the limit, so
    // the surplus is dropped and the first ones stay.
    for (int i = 0; i < CtrlEU::MAX_ELEMENTS + 20; ++i) text += "ctrl_" + std::to_string(i) + ":{ } ";
    text += "} }";
    ctrl_->parse(text);
    EXPECT_EQ(ctrl_->curPopUp->numChildren(), CtrlEU::MAX_ELEMENTS);
}

TEST_F(CtrlEUTest, TooManyGlobalValuesAreRefused) {
    std::string script;
    // Every command ends in ";", the last one too, as a script's unfinished tail would not be run.
    for (std::size_t i = 0; i < CtrlEU::MAX_GLOBAL_VALUES + 50; ++i) script += "int_v" + std::to_string(i) + "=1; ";
    ctrl_->parseCmdList(script);
    EXPECT_EQ(ctrl_->dicVal().size(), CtrlEU::MAX_GLOBAL_VALUES);
}

// --- store ---

TEST_F(CtrlEUTest, LevelHoldsTheLiveDictionaryAfterSave) {
    // From the save on, the store holds the dictionary itself and not a snapshot, so the values
    // set below reach the file through the flush in restart().
    ctrl_->parseCmdList("int_agree=1; str_country=str_EU; save=1;");
    ctrl_->setVal("int_iba", 0);  // after the save: still persisted at close
    ctrl_->setVal("str_os", "AND");
    restart();
    EXPECT_EQ(val("int_agree"), Value(1));
    EXPECT_EQ(val("str_country"), Value("EU"));
    EXPECT_EQ(val("int_iba"), Value(0));
    EXPECT_EQ(val("str_os"), Value("AND"));
}

TEST_F(CtrlEUTest, LevelHoldsTheLiveDictionaryAfterLoad) {
    ctrl_->parseCmdList("int_agree=1; save=1;");
    // Loading ties the dictionary to the store just as saving does, so the 2 set next is kept
    // without a save in this run.
    restart();
    ctrl_->setVal("int_agree", 2);  // no save in this run
    restart();
    EXPECT_EQ(val("int_agree"), Value(2));
}

TEST_F(CtrlEUTest, NothingIsKeptBeforeTheFirstSaveOrLoad) {
    // The controller from SetUp found nothing to load and nothing has been saved, so its
    // dictionary is not yet tied to the store and this value is lost.
    ctrl_->setVal("int_agree", 1);
    restart();
    EXPECT_FALSE(has("int_agree"));
}

TEST_F(CtrlEUTest, DescriptionStoredWhileAgreeIsNull) {
    ctrl_->parse("onStart:'int_q=1;'");
    EXPECT_EQ(ctrl_->defaultSettingsData, "onStart:'int_q=1;'");
    // parse() changed only the member; save() puts the description into the store, from where the
    // next start takes it.
    ctrl_->save();
    restart();
    EXPECT_EQ(ctrl_->defaultSettingsData, "onStart:'int_q=1;'");
}

TEST_F(CtrlEUTest, ControllerWithoutStoredValues) {
    ctrl_->parseCmdList("int_agree=1; save=1;");
    engine::LocalStore::flushAll();
    // The saved values are still in the store at this point; the false argument is what keeps them
    // out of the new controller.
    makeController(false);
    EXPECT_FALSE(has("int_agree"));
    EXPECT_EQ(ctrl_->defaultSettingsData, CtrlEU::BUILT_IN_DESCRIPTION);
}

TEST_F(CtrlEUTest, StoredFileIsCheckedOnLoad) {
    auto store = engine::LocalStore::getLocal(CtrlEU::STORE_NAME);
    // One good entry sits beside one with a forbidden name and one holding a list; only the good
    // one may pass, hence the dictionary size of 1 below.
    engine::ValueMap level;
    level["int_agree"] = 1;
    level["bad name/../x"] = 1;
    level["int_list"] = Value::list({1, 2});
    store->data()["level"] = Value(level);
    store->data()["defaultSettingsData"] = 42;  // not a text: the built-in one stays
    // Plain makeController() is enough, as the new controller reads the store just edited in
    // memory.
    makeController();
    EXPECT_EQ(val("int_agree"), Value(1));
    EXPECT_EQ(ctrl_->dicVal().size(), 1u);
    EXPECT_EQ(ctrl_->defaultSettingsData, CtrlEU::BUILT_IN_DESCRIPTION);
}

// --- built-in description ---

TEST_F(CtrlEUTest, BuiltInDescriptionEndsAtOnce) {
    ASSERT_TRUE(ctrl_->parse(CtrlEU::BUILT_IN_DESCRIPTION));
    // The description ends the popups from its own script, during parse() and without any press.
    EXPECT_EQ(formsClosed_, 1);
    EXPECT_FALSE(ctrl_->popupActive());
    EXPECT_TRUE(ctrl_->popupGroup().empty());
    EXPECT_EQ(ctrl_->btnMainConsent->scaleX(), 0);
    for (const char* one : {"int_coppa", "int_coppa_wr", "int_coppa_eu", "int_fundingchoice", "int_skip_fundingchoice"})
        EXPECT_EQ(val(one), Value(1)) << one;
    for (const char* zero : {"int_callback", "int_iba", "int_parental_check"}) EXPECT_EQ(val(zero), Value(0)) << zero;
    // Present but null differs from absent: the description wrote the name, and it counts as
    // unanswered.
    EXPECT_TRUE(has("int_agree"));
    EXPECT_TRUE(val("int_agree").isNull());
    EXPECT_TRUE(val("str_country").isNull());
    EXPECT_EQ(ctrl_->defaultSettingsData, CtrlEU::BUILT_IN_DESCRIPTION);
    // int_agree stays null, so the next start asks the endpoint again.
    restart();
    EXPECT_TRUE(val("int_agree").isNull());
    // The test itself never saves, so this value coming back shows that running the description
    // did.
    EXPECT_EQ(val("int_coppa"), Value(1));
}

// --- screen fit and report ---

TEST_F(CtrlEUTest, ScreenFitKeepsDesignProportions) {
    host_->stage()->setFullScreenSize(2400, 1080);
    // The hook, the aspect and the container's x are all set before parse(), because the fit is
    // applied while the description runs.
    ctrl_->hooks.popupSize = [] { return 1.19; };
    ctrl_->aspectStageWH = 1280.0 / 768.0;
    ctrl_->curPopUp->setX(10);
    ctrl_->parse("onStart:'int_a=1;'");
    EXPECT_DOUBLE_EQ(ctrl_->curPopUp->scaleY(), 1.19);
    // The design aspect is 1.6667 and the screen's 2.2222, a ratio of 0.75, so scaleX is 1.19 *
    // 0.75 = 0.8925 and x goes from 10 to 8.925.
    const double sx = 1.19 * (1280.0 / 768.0) / (2400.0 / 1080.0);
    EXPECT_DOUBLE_EQ(ctrl_->curPopUp->scaleX(), sx);
    EXPECT_DOUBLE_EQ(ctrl_->curPopUp->x(), 10 * sx);
}

TEST_F(CtrlEUTest, ReportIsEncodedAndAnAnswerClearsCallback) {
    // The text in str_a carries "&", "=" and "#"; unescaped it would add a second parameter to the
    // query. int_from_menu is set here but must be missing from the report, while dots and commas
    // in str_ids stay as they are.
    ctrl_->parseCmdList("int_callback=1; str_a=str_x&int_iba=1#; int_from_menu=1; str_ids=str_a.b,c.d;");
    std::string sent;
    std::function<void(bool)> answer;
    // The answer callback is kept instead of called, so the test can choose when, and with what
    // result, the server replies.
    ctrl_->hooks.sendReport = [&](const std::string& q, std::function<void(bool)> a) {
        sent = q;
        answer = std::move(a);
    };
    ctrl_->makeCallbackToServer();
    EXPECT_EQ(sent, "?int_callback=1&str_a=x%26int_iba%3D1%23&str_ids=a.b,c.d");
    answer(false);  // a failure is ignored
    EXPECT_EQ(val("int_callback"), Value(1));
    answer(true);
    EXPECT_EQ(val("int_callback"), Value(0));
    // Cleared so that the next check sees whether a new report went out. With int_callback at 0
    // the plain call sends nothing; passing false sends regardless.
    sent.clear();
    ctrl_->makeCallbackToServer();
    EXPECT_TRUE(sent.empty());
    ctrl_->makeCallbackToServer(false);
    EXPECT_FALSE(sent.empty());
}

TEST_F(CtrlEUTest, EmptyReportIsJustTheEndpoint) { EXPECT_EQ(ctrl_->reportQuery(), ""); }

// --- the publisher's description ---

TEST_F(CtrlEUTest, PublisherDescriptionParsesIntoItsPopups) {
    engine::LogCapture log;
    ASSERT_TRUE(ctrl_->parse(pubsim::consentDescription("AND")));
    std::vector<std::string> names;
    for (const auto& p : ctrl_->popupGroup()) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"popup_age", "popup_child", "popup_consent", "popup_parents_flag"}));
    // The controller marks its complaints with "!!!", so a single such line means part of the
    // description was not understood.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("!!!"), std::string::npos) << line;

    EXPECT_EQ(val("str_country"), Value("EU"));
    EXPECT_EQ(val("str_content_rating"), Value("G"));
    EXPECT_EQ(val("int_fundingchoice"), Value(0));
    EXPECT_EQ(val("int_ask_idfa"), Value(0));
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(val("str_app_ids").toText().rfind("air.com.quorvane.petvet,", 0), 0u);
    EXPECT_EQ(val("str_keys"), Value(pubsim::catalogueKeys()));
    EXPECT_EQ(ctrl_->btnMainConsent->scaleX(), 0);

    for (const char* e : {"vec_bg", "txt_title", "txt_info", "agebtns9_age", "btn_ok"})
        EXPECT_TRUE(ctrl_->element(e)) << e;
    EXPECT_EQ(el("txt_title")->props.at("text"), Value("How old are you?"));
    EXPECT_EQ(el("btn_ok")->y(), 200);

    // An adult's age leads to the ads consent, whose Accept ends the popups.
    el("agebtns9_age")->props["correctValue"] = 1;
    el("agebtns9_age")->props["userAge"] = 20;
    el("btn_ok")->press();
    ASSERT_TRUE(el("btn_yes"));
    EXPECT_EQ(val("int_age"), Value(20));
    el("btn_yes")->press();
    EXPECT_EQ(formsClosed_, 1);
    EXPECT_EQ(val("int_agree"), Value(1));
    EXPECT_EQ(val("int_iba"), Value(1));
    EXPECT_EQ(val("int_coppa"), Value(0));
    EXPECT_EQ(ctrl_->btnMainConsent->scaleX(), 1);
    EXPECT_EQ(ctrl_->dicVal().at("int_btn_consent"), Value(1.0));
    EXPECT_EQ(val("int_callback"), Value(1));

    // The consent button brings the parents' task; solving it leads back to the consent.
    ctrl_->btnMainConsent->dispatchEvent(engine::MouseEvent(engine::MouseEvent::MOUSE_DOWN));
    ASSERT_TRUE(el("prtask_task"));
    // One frame passes with the task unsolved, so the move after state becomes 1 can only come
    // from the solution.
    host_->step();
    EXPECT_TRUE(el("prtask_task"));
    el("prtask_task")->props["state"] = 1;
    host_->step();
    EXPECT_TRUE(el("btn_yes"));
    EXPECT_EQ(val("int_parental_check"), Value(1));
    // The consent button set int_from_menu on this way, yet the report leaves it out.
    EXPECT_EQ(ctrl_->reportQuery().find("int_from_menu"), std::string::npos);
}

TEST_F(CtrlEUTest, PublisherDescriptionChildPath) {
    ctrl_->parse(pubsim::consentDescription("IOS"));
    // The platform argument decides this value: "IOS" gives 1 here, where "AND" gave 0 above.
    EXPECT_EQ(val("int_ask_idfa"), Value(1));
    el("agebtns9_age")->props["correctValue"] = 1;
    // Age 9 leads to the popup with btn_play instead of the consent, and ends with int_coppa 1 and
    // int_iba 0, the reverse of the adult's result.
    el("agebtns9_age")->props["userAge"] = 9;
    el("btn_ok")->press();
    ASSERT_TRUE(el("btn_play"));
    EXPECT_EQ(el("btn_play")->props.at("color"), Value("#8FD14F"));
    el("btn_play")->press();
    EXPECT_EQ(val("int_coppa"), Value(1));
    EXPECT_EQ(val("int_iba"), Value(0));
    EXPECT_EQ(formsClosed_, 1);
}

TEST_F(CtrlEUTest, PublisherDescriptionIgnoresAnInvalidAge) {
    ctrl_->parse(pubsim::consentDescription("AND"));
    el("agebtns9_age")->props["correctValue"] = 0;
    el("btn_ok")->press();
    // The popup stays, so the same button is still there, and its clicked flag stays set after the
    // press that led nowhere.
    EXPECT_TRUE(el("btn_ok"));
    EXPECT_TRUE(el("btn_ok")->clicked);
}

}  // namespace

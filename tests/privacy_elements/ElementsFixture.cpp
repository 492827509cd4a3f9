/*
 * Sets up a headless game with a popup controller for each test and drives it by frames and
 * pointer presses. SetUp makes the game first, then fixes the year and registers the element
 * kinds, and creates the controller last, so descriptions find everything in place. Tests feed
 * text through run() or popup(), act with tap() and frames(), and read script values with num().
 * TearDown drops the controller before the game that shows it.
 */
#include "ElementsFixture.h"

#include <cmath>
#include <limits>

#include "engine/device/DeviceInfo.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/privacy/PopupElementKinds.h"
#include "src/privacy/PopupValue.h"
#include "src/privacy/elements/RegisterElements.h"
#include "src/privacy/elements/TalParentsTask.h"
#include "src/privacy/elements/TalPicBase.h"

void ElementsFixture::SetUp() {
    GameHarness::Options options;
    options.addRoot = false;
    game = std::make_unique<GameHarness>(options);
    // After the harness, which resets the text measurer: link boxes come from real glyphs.
    engine::Render::init(GameHarness::assetRoot().string());
    engine::DeviceInfo::mutableFacts().currentYear = YEAR;
    // These registries are static and outlive a single test, so they are reset here and again in
    // TearDown.
    PopupElementKinds::resetForTests();
    registerPopupElements();
    TalPicBase::resetForTests();
    TalParentsTask::resetForTests();
    ctrl = std::make_shared<CtrlEU>(false);
    // The hooks hold a pointer to the fixture, so the controller must not outlive it.
    ctrl->hooks.openPrivacyPage = [this] { ++privacyOpened; };
    ctrl->hooks.allFormsClosedFun = [this] { ++formsClosed; };
    // As the privacy service sets it up on the design stage.
    ctrl->hooks.popupSize = [] { return 1.19; };
    ctrl->aspectStageWH = 1280.0 / 768.0;
    // The centre of the 1280 by 768 stage.
    ctrl->setX(640);
    ctrl->setY(384);
    game->stage().addChild(ctrl);
}

void ElementsFixture::TearDown() {
    if (ctrl && ctrl->parent()) ctrl->parent()->removeChild(ctrl);
    ctrl.reset();
    TalPicBase::resetForTests();
    TalParentsTask::resetForTests();
    PopupElementKinds::resetForTests();
    game.reset();
}

// A failed assertion returns from run() only, and the calling test continues.
void ElementsFixture::run(const std::string& description) { ASSERT_TRUE(ctrl->parse(description)); }

void ElementsFixture::popup(const std::string& elements) { run("popup_group:{ p:{ " + elements + " } }"); }

// NaN equals no number, so a value that was never set fails any EXPECT_EQ.
double ElementsFixture::num(const std::string& name) const {
    engine::Value v = ctrl->getVal(name);
    return v.isNull() ? std::numeric_limits<double>::quiet_NaN() : PopupValue::toNumber(v);
}

void ElementsFixture::tapAt(double x, double y) {
    game->host().pointerDown(x, y);
    game->host().step();
    game->host().pointerUp(x, y);
    game->host().step();
}

void ElementsFixture::tap(const engine::DisplayObject& object) {
    const engine::Rectangle box = object.getBounds(&game->stage());
    tapAt(box.x + box.width / 2, box.y + box.height / 2);
}

void ElementsFixture::frames(int n) { game->host().steps(n); }

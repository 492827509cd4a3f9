/*
 * Runs the foot spa's steps: nxtVar is the step on offer and str the tool last picked. The tray
 * slides in, startFun arms one item, itemfun1 hangs the tool on the pointer, and releases or moves
 * of that tool then work the step's spots. A finished step passes through visiblefun to comFun,
 * which counts on and slides the tray in again. dummy_mc marks a tool as taken; it gates both
 * picking and the tool handlers, so it has to be cleared before an item can be picked again. Steps
 * 7 to 10 run twice, with legcount telling the passes apart.
 */
#include "src/spa/Symbol21_120.h"

#include <array>
#include <cstdlib>
#include <string>

#include "engine/anim/Timeouts.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/spa/SpaRoot.h"
#include "src/spa/SpaSteps.h"
#include "src/spa/SpotClip.h"
#include "src/spa/Symbol58_206.h"

using engine::DisplayObject;
using engine::Event;
using engine::MouseEvent;
using engine::MovieClip;

namespace {

constexpr int kStep2Idle = 20;       // the feet's spots after step 1, waiting for step 2
constexpr int kPlateFull = 3;        // the plate with both deliveries on it
constexpr double kNextStepMs = 100;  // end of a step to the next
constexpr double kFirstSlideMs = 1000;
constexpr double kPlateBackMs = 100;
constexpr double kTimerStartMs = 1000;
// Frames of the tool's look. In step 1 they also carry state: at 1 the tool is meant for a foot,
// at 2 for the plate.
constexpr int kLookIdle = 1, kLookActive = 2;

// Works for a null spot (nothing happens) and for clips that are not SpotClips, whose hint
// children are looked up by name.
void hintsOf(const std::shared_ptr<MovieClip>& spot, bool visible) {
    if (auto* s = dynamic_cast<SpotClip*>(spot.get()))
        s->showHints(visible);
    else if (spot)
        for (const char* name : {"target1", "target2"})
            if (auto hint = spot->getChildByName(name)) hint->setVisible(visible);
}

// Leaves `target2` as it is, unlike hintsOf.
void hideHint1(const std::shared_ptr<MovieClip>& spot) {
    if (auto hint = spot ? spot->getChildByName("target1") : nullptr) hint->setVisible(false);
}

void show(const std::shared_ptr<DisplayObject>& o, bool visible) {
    if (o) o->setVisible(visible);
}

}  // namespace

Symbol21_120::Symbol21_120() {
    addFrameScript(1, [this] { frame1(); });
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &Symbol21_120::onRemovedFromStage);
}

Symbol21_120::~Symbol21_120() = default;

std::shared_ptr<MovieClip> Symbol21_120::clip(std::string_view name) const { return getChildAs<MovieClip>(name); }

std::shared_ptr<MovieClip> Symbol21_120::legClip(std::string_view name) const {
    auto leg = clip("leg");
    return leg ? leg->getChildAs<MovieClip>(name) : nullptr;
}

std::shared_ptr<DisplayObject> Symbol21_120::legChild(std::string_view name) const {
    auto leg = clip("leg");
    return leg ? leg->getChildByName(name) : nullptr;
}

std::shared_ptr<MovieClip> Symbol21_120::passFoot() const { return legClip(legcount == 0 ? "left_leg" : "right_leg"); }

// Spots come back in the order SpaSteps lists them, and names the clip lacks are skipped, so the
// result can be empty. The answer depends on legcount for steps 7 to 10: call it again after the
// pass changes.
std::vector<std::shared_ptr<MovieClip>> Symbol21_120::spotsOf(int step, bool rubbing) const {
    std::vector<std::shared_ptr<MovieClip>> out;
    if (step == 7) {
        if (auto spot = legClip(legcount == 0 ? "place41" : "place42")) out.push_back(spot);
        return out;
    }
    auto holder = SpaSteps::onZoomedFoot(step) ? passFoot() : clip("leg");
    if (!holder) return out;
    for (const char* name : SpaSteps::spots(step, rubbing))
        if (auto spot = holder->getChildAs<MovieClip>(name)) out.push_back(spot);
    return out;
}

// Uses the root remembered by frame1 instead of searching upwards, so it still answers while the
// scene is being taken off the stage. Null when frame1 found no root or the root is gone.
main* Symbol21_120::rootObject() const {
    if (auto root = root_.lock()) return dynamic_cast<main*>(root.get());
    return nullptr;
}

// The callback holds the scene weakly, so a pending delay neither keeps it alive nor calls into a
// destroyed one.
void Symbol21_120::later(double ms, void (Symbol21_120::*fn)()) {
    std::weak_ptr<DisplayObject> weak = self();
    engine::delayedCall(
        ms / 1000.0,
        [weak, fn] {
            if (auto scene = std::dynamic_pointer_cast<Symbol21_120>(weak.lock())) ((*scene).*fn)();
        },
        weak);
}

// The last child index is the topmost one; a child without a parent is left alone.
void Symbol21_120::raise(const std::shared_ptr<DisplayObject>& child) {
    if (auto parent = child ? child->parent() : nullptr) parent->setChildIndex(child, parent->numChildren() - 1);
}

// The order matters: the home button goes up last, so the dragged tool does not cover it.
void Symbol21_120::raiseTool() {
    raise(getChildByName("obj"));
    raise(getChildByName("bt_mc"));
}

// The look belongs to the frame `obj` shows, so fetch it after moving `obj` to a tool's frame, not
// before.
std::shared_ptr<MovieClip> Symbol21_120::toolLook() const {
    auto obj = clip("obj");
    return obj ? obj->getChildAs<MovieClip>("ob") : nullptr;
}

// ---------------------------------------------------------------- start

void Symbol21_120::frame1() {
    stop();
    // Kept for rootObject, which the exits and the removal handler rely on.
    if (auto* root = SpaRoot::of(*this)) root_ = root->self();
    str = 1;
    // Starting at 1 lets the very first move of a rub tool count: it goes to 2, works, and is
    // reset to 0. From then on every second move works.
    movecnt = 1;
    legcount = 0;
    dummy_mc = nullptr;
    level2();
    // Both feet come in with their socks on.
    showNailTips(true, false);
    showNailTips(false, false);
    if (auto back = clip("bt_mc")) {
        back->setButtonMode(true);
        back->setMouseChildren(false);
        back->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol21_120::backfun);
    }
}

void Symbol21_120::level2() {
    show(getChildByName("dreenbubble"), false);
    show(getChildByName("loader"), false);
    if (auto done = clip("done_bt")) {
        done->setButtonMode(true);
        done->setMouseChildren(false);
        done->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol21_120::donefun);
    }
    if (auto panel = clip("panel")) {
        show(panel->getChildByName("hand_mc"), false);
        panel->gotoAndStop(1);
    }
    // Must be set before the tray slides in: prepareStep and startFun both read it to know which
    // step to serve.
    nxtVar = 1;
    later(kFirstSlideMs, &Symbol21_120::slideInAndArm);
}

void Symbol21_120::slideInAndArm() { slidePanel(0, true); }

// With armWhenIn the item becomes pressable at the end of the slide, not during it. Without a
// `panel` neither the slide nor the arming happens.
void Symbol21_120::slidePanel(double x, bool armWhenIn) {
    auto panel = clip("panel");
    if (!panel) return;
    engine::TweenOptions options;
    if (armWhenIn) {
        prepareStep();
        std::weak_ptr<DisplayObject> weak = self();
        options.onComplete = [weak] {
            if (auto scene = std::dynamic_pointer_cast<Symbol21_120>(weak.lock())) scene->startFun();
        };
    }
    engine::Tweens::to(panel, SLIDE_SECONDS, {{"x", x}, {"y", 0}}, std::move(options));
}

// Has the step's pictures made while the tray is still moving. Both values of `rubbing` are asked
// so that step 11's second half is covered too.
void Symbol21_120::prepareStep() {
    engine::Renderer& renderer = engine::Render::renderer();
    for (bool rubbing : {false, true})
        for (const auto& spot : spotsOf(nxtVar, rubbing)) renderer.prefetch(*spot, true);
    if (SpaSteps::isRubTool(nxtVar))
        if (auto loader = clip("loader")) renderer.prefetch(*loader, true);
}

// ---------------------------------------------------------------- arming and picking

void Symbol21_120::startFun() {
    // Arms the item of step nxtVar alone; the tray's other items get no handler here.
    auto panel = clip("panel");
    if (!panel) return;
    auto item = panel->getChildAs<engine::Sprite>("item" + std::to_string(nxtVar));
    if (auto hand = panel->getChildAs<engine::DisplayObjectContainer>("hand_mc")) {
        // The hint hand lies near the item, so it must not catch the press meant for it.
        hand->setMouseEnabled(false);
        hand->setMouseChildren(false);
        hand->setVisible(true);
        if (item) {
            hand->setX(item->x() + 100);
            hand->setY(item->y());
        }
    }
    // This is the scene's own hand, used by steps 7 and 12, not the tray's hand placed above.
    raise(getChildByName("hand_mc"));
    if (!item) return;
    item->setButtonMode(true);
    item->setMouseChildren(false);
    item->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol21_120::itemfun1);
}

void Symbol21_120::itemfun1(Event& event) {
    auto item = event.currentTargetAs<DisplayObject>();
    if (!item) return;
    auto panel = clip("panel");
    if (panel) show(panel->getChildByName("hand_mc"), false);
    show(getChildByName("hand_mc"), false);
    SpaRoot::playSound(*this, "click");
    const std::string& name = item->name();
    // The tool number is what follows the four letters of "item": "item12" gives 12.
    if (name.rfind("item", 0) == 0) str = std::atoi(name.c_str() + 4);

    auto p11 = legClip("place11"), p12 = legClip("place12");
    // Step 2 takes its item once per foot. On the first pick both spots are still at 20, so the
    // tray stays in for the second; on that one a foot has moved on to 21 or later and the tray
    // slides out.
    const bool firstOfferOf2 = str == 2 && p11 && p12 && p11->currentFrame() < 21 && p12->currentFrame() < 21;
    if (!firstOfferOf2) slidePanel(PANEL_OUT_X, false);

    // One tool at a time: a second press must not restart the drag or add handlers.
    if (dummy_mc) return;
    auto obj = clip("obj");
    if (!obj) return;
    obj->setVisible(true);
    obj->gotoAndStop(str);
    // The tool's in-use frames show as soon as the child rubs.
    if (auto look = toolLook()) engine::Render::renderer().prefetch(*look, true);
    dummy_mc = obj;
    obj->startDrag(true);
    raiseTool();
    // The item is good for one pick; startFun has to arm it again.
    item->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol21_120::itemfun1);
    if (SpaSteps::isRubTool(str))
        obj->addEventListener(MouseEvent::MOUSE_MOVE, this, &Symbol21_120::itemmovefuns);
    else
        obj->addEventListener(MouseEvent::MOUSE_UP, this, &Symbol21_120::itemfuns1);

    // Both lists are fixed at the pick, and the handlers work from them until the next one. A rub
    // tool keeps rubSpots_, a drop tool dropSpots_, and step 11 keeps both because its drops are
    // followed by rubbing.
    dropSpots_ = spotsOf(str);
    rubSpots_ = SpaSteps::isRubTool(str) ? dropSpots_ : spotsOf(str, true);
    if (!SpaSteps::isRubTool(str) && str != 11) rubSpots_.clear();
    if (SpaSteps::isRubTool(str)) dropSpots_.clear();
    showPickHints();
}

void Symbol21_120::showPickHints() {
    switch (str) {
        case 2:
            showSpotHints(dropSpots_, true, kStep2Idle);
            return;
        case 6:
        case 16:
            // One frame short of 100, the water's done frame, so the end actions there are not set
            // off.
            if (auto water = legClip("place51")) water->gotoAndStop(99);
            return;
        case 7:
        // These two steps point with the scene's hand instead of the spots' own hints; for step 7
        // the place depends on the pass.
        case 12: {
            auto hand = getChildByName("hand_mc");
            if (!hand) return;
            const auto at = SpaSteps::handAt(str, legcount);
            hand->setX(at.x);
            hand->setY(at.y);
            hand->setVisible(true);
            return;
        }
        default:
            showSpotHints(SpaSteps::isRubTool(str) ? rubSpots_ : dropSpots_, true);
    }
}

// onlyAt 0 means all spots; no clip is ever at frame 0, since frames count from 1.
void Symbol21_120::showSpotHints(const std::vector<std::shared_ptr<MovieClip>>& spots, bool visible, int onlyAt) {
    for (const auto& spot : spots)
        if (onlyAt == 0 || spot->currentFrame() == onlyAt) hintsOf(spot, visible);
}

// Undoes releaseTool within the same step: the tool hangs on the pointer again without a new pick.
// `rubbing` chooses whether moves or releases work it.
void Symbol21_120::toolBack(bool rubbing) {
    auto obj = clip("obj");
    if (!obj) return;
    obj->setVisible(true);
    obj->startDrag(true);
    raiseTool();
    if (rubbing)
        obj->addEventListener(MouseEvent::MOUSE_MOVE, this, &Symbol21_120::itemmovefuns);
    else
        obj->addEventListener(MouseEvent::MOUSE_UP, this, &Symbol21_120::itemfuns1);
}

// dummy_mc stays set, so no other tool can be picked while the spot plays.
void Symbol21_120::releaseTool() {
    auto obj = clip("obj");
    if (!obj) return;
    obj->setVisible(false);
    obj->stopDrag();
    obj->removeEventListener(MouseEvent::MOUSE_UP, this, &Symbol21_120::itemfuns1);
}

// ---------------------------------------------------------------- drop steps

void Symbol21_120::itemfuns1(Event&) {
    // A release that hits no idle spot changes nothing: the tool stays on the pointer and the
    // player can try again.
    if (!dummy_mc) return;
    switch (str) {
        case 1:
            dropStep1();
            return;
        case 7:
            dropStep7();
            return;
        case 12:
            dropStep12();
            return;
        default:
            break;
    }
    const int idle = str == 2 ? kStep2Idle : 1;
    for (const auto& spot : dropSpots_) {
        if (spot->currentFrame() != idle || !dummy_mc->hitTestObject(*spot)) continue;
        if (str == 2) {
            SpaRoot::playSound(*this, "click");
            showSpotHints(dropSpots_, false);
        } else if (str == 10) {
            SpaRoot::playSound(*this, "sprays");
        }
        hideHint1(spot);
        show(getChildByName("hand_mc"), false);
        if (str == 3) raise(spot);
        // Leaving the idle frame (20 to 21 in step 2, otherwise 1 to 2) starts the spot's
        // animation and keeps a later drop from hitting it again.
        spot->gotoAndPlay(spot->currentFrame() + 1);
        releaseTool();
        // The remaining spots lose their hints while this one plays; dropSpotDone and visiblefun11
        // show them again.
        for (const auto& other : dropSpots_)
            if (other != spot && other->currentFrame() == idle) hintsOf(other, false);
        return;
    }
}

void Symbol21_120::dropStep1() {
    // Step 1 alternates between two targets: a foot while the look is at 1, then the plate while
    // it is at 2. autovisiblefun1 and autovisiblefun11 switch the look between the two.
    auto look = toolLook();
    const int lookFrame = look ? look->currentFrame() : kLookIdle;
    if (lookFrame == kLookIdle) {
        for (const auto& spot : dropSpots_) {
            if (spot->currentFrame() != 1 || !dummy_mc->hitTestObject(*spot)) continue;
            SpaRoot::playSound(*this, "click");
            hideHint1(spot);
            show(getChildByName("hand_mc"), false);
            spot->gotoAndPlay(2);
            showNailTips(spot->name() == "place11", true);
            releaseTool();
            for (const auto& other : dropSpots_)
                if (other != spot && other->currentFrame() == 1) hintsOf(other, false);
            return;
        }
        return;
    }
    auto plate = clip("plate");
    if (!plate || !dummy_mc->hitTestObject(*plate)) return;
    SpaRoot::playSound(*this, "click");
    hideHint1(plate);
    show(getChildByName("hand_mc"), false);
    // Each delivery moves the plate one frame on, so the second brings it from 2 to kPlateFull.
    plate->nextFrame();
    releaseTool();
    later(kPlateBackMs, &Symbol21_120::autovisiblefun11);
}

// The left foot has place31 to place35, the right foot place36 to place39 and then place310, as
// the number is simply appended to "place3".
void Symbol21_120::showNailTips(bool leftFoot, bool visible) {
    for (int i = leftFoot ? 1 : 6, end = i + 5; i < end; ++i) show(legClip("place3" + std::to_string(i)), visible);
}

void Symbol21_120::autovisiblefun1() {
    if (auto plate = clip("plate")) {
        engine::Tweens::to(plate, SLIDE_SECONDS, {{"y", PLATE_SHOWN_Y}});
        show(plate->getChildByName("target1"), true);
    }
    str = 1;
    // `obj` goes to its frame first, because toolLook then finds the look that frame holds.
    if (auto obj = clip("obj")) obj->gotoAndStop(1);
    if (auto look = toolLook()) look->gotoAndStop(kLookActive);
    toolBack(false);
}

// With the plate at 3 both feet are done and the step ends. At 2 the tool returns with its idle
// look, and hints show on the foot still at frame 1.
void Symbol21_120::autovisiblefun11() {
    auto plate = clip("plate");
    if (plate && plate->currentFrame() == kPlateFull) {
        engine::Tweens::to(plate, SLIDE_SECONDS, {{"y", PLATE_GONE_Y}});
        visiblefun();
        return;
    }
    if (auto obj = clip("obj")) obj->gotoAndStop(1);
    if (auto look = toolLook()) look->gotoAndStop(kLookIdle);
    toolBack(false);
    showSpotHints(spotsOf(1), true, 1);
}

void Symbol21_120::visiblefun3() {
    // While a foot still waits at frame 20, the item is armed again in the tray that itemfun1 left
    // in. dummy_mc has to be cleared for that, or the next pick would be refused. Once both feet
    // are done, the step's clock starts instead.
    auto feet = spotsOf(2);
    for (const auto& spot : feet) {
        if (spot->currentFrame() != kStep2Idle) continue;
        dummy_mc = nullptr;
        nxtVar = 2;
        startFun();
        return;
    }
    later(kTimerStartMs, &Symbol21_120::startTimer2);
}

void Symbol21_120::startTimer2() {
    if (auto timer = legClip("place15")) timer->gotoAndPlay(2);
}

// Ends the step when no spot is left at idleFrame, which includes an empty list; otherwise gives
// the tool back for the rest.
void Symbol21_120::dropSpotDone(int idleFrame) {
    bool anyIdle = false;
    for (const auto& spot : dropSpots_) {
        if (spot->currentFrame() != idleFrame) continue;
        anyIdle = true;
        hintsOf(spot, true);
    }
    if (!anyIdle) {
        visiblefun();
        return;
    }
    toolBack(false);
}

void Symbol21_120::visiblefun4() { dropSpotDone(1); }
void Symbol21_120::visiblefun10() { dropSpotDone(1); }
void Symbol21_120::visiblefun17() { dropSpotDone(1); }

// Step 11 has two halves under one number: when its last drop spot is done, the same tool turns
// into a rubbing one. str stays 11, so itemmovefuns finds the rub rule of step 11.
void Symbol21_120::visiblefun11() {
    bool anyIdle = false;
    for (const auto& spot : dropSpots_) {
        if (spot->currentFrame() != 1) continue;
        anyIdle = true;
        hintsOf(spot, true);
    }
    if (anyIdle) {
        toolBack(false);
        return;
    }
    if (auto obj = clip("obj")) obj->gotoAndStop(SpaSteps::RUB_TOOL_FRAME);
    toolBack(true);
    showSpotHints(rubSpots_, true);
}

// No spot animation here: the drop itself shows the pass's zoomed foot, which steps 8 to 10 then
// work on, and ends the step.
void Symbol21_120::dropStep7() {
    if (dropSpots_.empty() || !dummy_mc->hitTestObject(*dropSpots_.front())) return;
    SpaRoot::playSound(*this, "sprays");
    show(passFoot(), true);
    show(getChildByName("hand_mc"), false);
    releaseTool();
    visiblefun();
}

void Symbol21_120::dropStep12() {
    if (dropSpots_.empty()) return;
    const auto& timer = dropSpots_.front();
    // A timer past frame 1 is already running and is not started again.
    if (timer->currentFrame() != 1 || !dummy_mc->hitTestObject(*timer)) return;
    show(getChildByName("hand_mc"), false);
    releaseTool();
    timer->gotoAndPlay(2);
}

// ---------------------------------------------------------------- rub steps

void Symbol21_120::itemmovefuns(Event&) {
    if (!dummy_mc) return;
    // Thins out the move events: after a worked move the next one only counts up to 1 and returns.
    if (++movecnt < 2) return;
    movecnt = 0;
    const RubRule* rule = SpaSteps::rub(str);
    if (!rule) return;

    if (*rule->loop)
        if (auto* root = rootObject(); root && !root->wtVar) {
            // Marks the loop as playing, so the following moves do not start it afresh.
            root->wtVar = true;
            root->commonSnd(rule->loop);
        }
    // A look that has left its idle frame is let be; sending it to 2 on each move would keep it
    // from ever playing on.
    if (auto look = toolLook(); look && look->currentFrame() == kLookIdle) {
        if (rule->holdsLook)
            look->gotoAndStop(kLookActive);
        else
            look->gotoAndPlay(kLookActive);
    }

    auto loader = clip("loader");
    // One move can work several overlapping spots, and each adds to the bar. A spot past its cap
    // adds nothing more.
    for (const auto& spot : rubSpots_)
        if (dummy_mc->hitTestObject(*spot) && rule->works(spot->currentFrame())) workSpot(*rule, spot, loader);

    // Tested with >= because the bar moves in strides and can jump over the threshold. This is the
    // one way a rub step ends, so it needs the `loader` clip.
    if (loader && loader->currentFrame() >= rule->threshold) endRub(*rule);
}

void Symbol21_120::workSpot(const RubRule& rule, const std::shared_ptr<MovieClip>& spot,
                            const std::shared_ptr<MovieClip>& loader) {
    if (loader) {
        loader->setVisible(true);
        // The bar fills for draining steps too: at a rate of -2 a spot goes from 60 to 58 while
        // the bar goes from 1 to 3.
        loader->gotoAndStop(loader->currentFrame() + std::abs(rule.rate));
    }
    spot->gotoAndStop(spot->currentFrame() + rule.rate);
    switch (rule.step) {
        case 4:
            // Each worked pass takes a fifth off the dust: from alpha 1, five passes bring it to
            // about 0.
            if (auto dust = legChild(spot->name() == "place41" ? "dust1" : "dust2"))
                dust->setAlpha(dust->alpha() - 0.2);
            break;
        case 5:
        case 15:
            // Both side clips go back two frames for each worked spot, whichever spot it was.
            for (const char* name :
                 rule.step == 5 ? std::array{"place41", "place42"} : std::array{"place141", "place142"})
                if (auto side = legClip(name)) {
                    side->gotoAndStop(side->currentFrame() - 2);
                    hintsOf(side, false);
                }
            break;
        default:
            break;
    }
}

void Symbol21_120::endRub(const RubRule& rule) {
    // Every spot is sent to the end frame, also one the player hardly rubbed: the bar decides, not
    // the single spot.
    for (const auto& spot : rubSpots_) spot->gotoAndStop(rule.endFrame);
    switch (rule.step) {
        case 5:
        case 15:
            for (const char* name :
                 rule.step == 5 ? std::array{"place41", "place42"} : std::array{"place141", "place142"})
                if (auto side = legClip(name)) side->gotoAndStop(1);
            [[fallthrough]];
        case 6:
        case 13:
        case 16:
            hintsOf(legClip("place51"), false);
            break;
        default:
            break;
    }
    if (auto loader = clip("loader")) {
        loader->setVisible(false);
        // The bar must restart at 1, or the next rub step would begin part-filled and end too
        // early.
        loader->gotoAndStop(1);
    }
    if (dummy_mc) dummy_mc->stopDrag();
    if (rule.stopsLoop)
        if (auto* root = rootObject()) root->stopCommon();
    visiblefun();
    // dummy_mc stays set until comFun runs, so without this a move in between would go on rubbing
    // the finished step.
    if (auto obj = clip("obj")) obj->removeEventListener(MouseEvent::MOUSE_MOVE, this, &Symbol21_120::itemmovefuns);
}

// ---------------------------------------------------------------- end of a step, next step

void Symbol21_120::visiblefun() {
    // nxtVar is still the step that has just ended; comFun counts it up after the delay.
    if (nxtVar == 2) {
        show(legClip("place11"), false);
        show(legClip("place12"), false);
    } else if (nxtVar == 12) {
        if (auto timer = legClip("leg")) timer->gotoAndStop(1);
        if (auto water = legClip("place51")) {
            water->gotoAndStop(99);
            hintsOf(water, false);
        }
    }
    if (auto angle = clip("angle")) show(angle->getChildByName("dreenbubble"), false);
    show(getChildByName("obj"), false);
    later(kNextStepMs, &Symbol21_120::comFun);
}

void Symbol21_120::comFun() {
    dummy_mc = nullptr;
    show(getChildByName("obj"), false);
    ++nxtVar;
    // After step 10 of the first pass the count is 11 with legcount 0: the left foot is put away
    // and the count goes back to 7 for the right one. The next time legcount is 1, so 11 stands
    // and the right foot is put away below.
    if (nxtVar == 11 && legcount == 0) {
        show(legClip("left_leg"), false);
        show(legChild("left_leg_de"), false);
        legcount = 1;
        nxtVar = 7;
    }
    if (nxtVar == 11 && legcount == 1) {
        show(legClip("right_leg"), false);
        show(legChild("right_leg_de"), false);
    }
    // The first step of each tray page after page 1. The tray is put outside before its page
    // changes, so the swap is not seen. Going back from 10 to 7 turns page 4 to page 3: (7 + 2) /
    // 3.
    if (nxtVar == 4 || nxtVar == 7 || nxtVar == 10 || nxtVar == 13 || nxtVar == 16)
        if (auto panel = clip("panel")) {
            panel->setX(PANEL_OUT_X);
            panel->gotoAndStop(SpaSteps::page(nxtVar));
        }
    // After the last step the tray stays out, and the done button, wired in level2, slides in.
    if (nxtVar == SpaSteps::FINISHED) {
        finalfun();
        return;
    }
    slidePanel(0, true);
}

void Symbol21_120::finalfun() {
    engine::log("success");
    if (auto done = getChildByName("done_bt")) engine::Tweens::to(done, SLIDE_SECONDS, {{"x", DONE_X}});
}

// ---------------------------------------------------------------- exits

void Symbol21_120::donefun(Event&) {
    if (auto* root = rootObject()) root->gotoAndStop("levelselect");
}

void Symbol21_120::backfun(Event&) {
    SpaRoot::playSound(*this, "click");
    if (dummy_mc) {
        // The tool may be in its rubbing or its dropping state, so both handlers are taken off.
        dummy_mc->removeEventListener(MouseEvent::MOUSE_MOVE, this, &Symbol21_120::itemmovefuns);
        dummy_mc->removeEventListener(MouseEvent::MOUSE_UP, this, &Symbol21_120::itemfuns1);
        dummy_mc->stopDrag();
    }
    if (auto* root = rootObject()) root->choosepagefun();
}

void Symbol21_120::onRemovedFromStage(Event& event) {
    // Reacts to the scene's own removal, not to an event aimed at another object.
    if (event.target() != this) return;
    // A loop started here (a rub step's, or a timer's between its frames 4 and 80) would
    // otherwise go on over the next screen: nothing there stops it.
    auto* root = rootObject();
    if (!root) return;
    bool timerLooping = false;
    // The two timers are asked directly, in addition to the root's wtVar; a clip of another class
    // under these names is passed over.
    for (const char* name : {"place15", "leg"})
        if (auto* timer = dynamic_cast<Symbol58_206*>(legClip(name).get()); timer && timer->looping())
            timerLooping = true;
    if (root->wtVar || timerLooping) root->stopCommon();
    if (dummy_mc) dummy_mc->stopDrag();
}

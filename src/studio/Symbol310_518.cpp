/*
 * Runs the colour machine popup as a chain of stages on one object. Unless the root already
 * records the machine as built, parts are offered one by one, dragged onto the body and fitted.
 * Then a colour is picked, a pattern is picked or declined, and the tubes in the colour's recipe
 * are tapped until the mixer finishes. endfun() shows the result and appends it to the game store.
 * Stages are joined by delayed calls and tween callbacks, which carry a generation number so that
 * those of an earlier opening do nothing.
 */
#include "src/studio/Symbol310_518.h"

#include <string>

#include "engine/anim/Timeouts.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/io/LocalStore.h"
#include "src/shell/main.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/MachineTube.h"
#include "src/studio/StudioRoot.h"
#include "src/studio/Symbol365_539.h"
#include "src/studio/Symbol6copy3_530.h"
#include "src/studio/Symbol7copy3_538.h"

using engine::MouseEvent;

namespace {

// Instance-name number after a prefix ("c12" → 12); 0 when the name is not of that form.
int numberAfter(std::string_view name, std::string_view prefix) {
    // The name must be longer than the prefix, so "c" alone gives 0, as does "c1x" with its stray
    // letter. Numbering starts at 1, which lets callers read 0 as no match.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    int n = 0;
    for (char ch : name.substr(prefix.size())) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Family 1's swatches are named "c1", "c2" and so on, family 2's "g1", "g2"; building a name and
// parsing it both go through this prefix.
const char* swatchPrefix(int family) { return family == 2 ? "g" : "c"; }

void setScale(engine::DisplayObject& o, double s) {
    o.setScaleX(s);
    o.setScaleY(s);
}

}  // namespace

// clang-format off
const std::array<std::array<Symbol310_518::Recipe, Symbol310_518::COLOURS>, 2> Symbol310_518::RECIPES{{
    {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0},
      {1, 0, 1}, {0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {0, 1, 1}, {1, 0, 1}}},
    {{{0, 1, 1}, {1, 1, 0}, {0, 1, 1}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0},
      {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 0, 1}}},
}};
// clang-format on

const engine::GlowFilter Symbol310_518::GLOW{0xFFFFFF, 1, 5, 5, 4, 4, false, false};

// A recipe holds one flag per tube, so the sum is the number of taps. Colour 5 of family 1 is {1,
// 1, 0} and needs 2; colour 9 of family 2 is {1, 1, 1} and needs 3. Numbers out of range give 0.
int Symbol310_518::tapsFor(int family, int k) {
    if (family < 1 || family > 2 || k < 1 || k > COLOURS) return 0;
    int n = 0;
    for (int flag : RECIPES[std::size_t(family - 1)][std::size_t(k - 1)]) n += flag;
    return n;
}

void Symbol310_518::playSound(const std::string& name) {
    if (main::instanse) main::instanse->playSound(name);
}

// Kept on the root, so it survives this popup. Without a root it reads false and the assembly is
// played.
bool Symbol310_518::assembled() { return main::instanse && main::instanse->machine1.toBool(); }

// Going to frame 2 is the way to reopen the popup: its script raises the clip and returns to frame
// 1, whose script sets everything up anew.
Symbol310_518::Symbol310_518() {
    addFrameScript(1, [this] { setUp(); });
    addFrameScript(2, [this] { refresh(); });
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, this, &Symbol310_518::onRemovedFromStage);
}

// ---------------------------------------------------------------- look-ups

std::shared_ptr<Symbol6copy3_530> Symbol310_518::body() const { return getChildAs<Symbol6copy3_530>("machine_mc"); }

std::shared_ptr<Symbol7copy3_538> Symbol310_518::mixer() const {
    auto b = body();
    return b ? b->mixer() : nullptr;
}

std::shared_ptr<MachineTube> Symbol310_518::tube(int m) const {
    auto b = body();
    return b ? b->tube(m) : nullptr;
}

// Null when either the tray or the child is absent, so callers check once.
std::shared_ptr<engine::MovieClip> Symbol310_518::trayChild(std::string_view tray, std::string_view name) const {
    auto t = clip(tray);
    return t ? t->getChildAs<engine::MovieClip>(name) : nullptr;
}

int Symbol310_518::resultColour() const {
    // The family of the swatch last picked decides, whatever tab was pressed since.
    return pickedFamily == 2 ? chipOf(2, colour2) : chipOf(1, colour1);
}

// Returns a reference, so the empty recipe has to be static. It stands for a colour number out of
// range and names no tube.
const Symbol310_518::Recipe& Symbol310_518::recipe() const {
    static const Recipe none{0, 0, 0};
    const int k = pickedFamily == 2 ? colour2 : colour1;
    if (k < 1 || k > COLOURS) return none;
    return RECIPES[std::size_t(pickedFamily == 2 ? 1 : 0)][std::size_t(k - 1)];
}

// ---------------------------------------------------------------- helpers

void Symbol310_518::later(double ms, void (Symbol310_518::*step)()) {
    // setUp() and close() raise the counter, so a step scheduled before either of them finds a
    // different number and is skipped. The weak reference goes along because the closure itself
    // holds a bare `this`.
    const int gen = generation_;
    engine::delayedCall(
        ms / 1000.0,
        [this, gen, step] {
            if (gen == generation_) (this->*step)();
        },
        weak_from_this());
}

void Symbol310_518::slide(std::string_view name, double x, double y) {
    if (auto o = getChildByName(name)) engine::Tweens::to(o, SLIDE_SECONDS, {{"x", x}, {"y", y}});
}

// Leaves y alone, unlike slide().
void Symbol310_518::slideX(std::string_view name, double x) {
    if (auto o = getChildByName(name)) engine::Tweens::to(o, SLIDE_SECONDS, {{"x", x}});
}

// Arming also clears the filters, so a glow from an earlier pick goes when a tray is armed again.
void Symbol310_518::arm(const std::shared_ptr<engine::DisplayObject>& o) {
    if (!o) return;
    if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(o)) sprite->setButtonMode(true);
    o->setFilters({});
}

void Symbol310_518::setHidden(std::string_view name) {
    if (auto o = getChildByName(name)) o->setVisible(false);
}

// ---------------------------------------------------------------- set-up and opening

void Symbol310_518::refresh() {
    // Opened over whatever the decoration screen put on top since it was built.
    if (auto p = parent()) p->addChild(self());
    // Runs setUp() through frame 1's script, which discards the choices of the last opening.
    gotoAndStop(1);
}

void Symbol310_518::setUp() {
    stop();
    // Raised before anything new is scheduled, so delayed steps left from the previous opening no
    // longer match.
    ++generation_;
    closed_ = false;
    nextPart = 1;
    carriedPart = 0;
    familyTab = 1;
    // Colour 1 of family 1 stands in until a swatch is pressed, but neededTaps stays 0 until
    // pickColour() works it out.
    colour1 = 1;
    colour2 = 0;
    pickedFamily = 1;
    pattern = 0;
    neededTaps = 0;
    tapsMade = 0;

    if (auto done = clip("done_bt")) {
        done->setButtonMode(true);
        done->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::donefun);
        StudioRoot::caption(done.get(), "IDS_TR_DONE");
    }
    if (auto close = clip("close_bt")) {
        close->setButtonMode(true);
        close->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::close_btfun);
    }
    if (auto hand = trayChild("panel", "hand_mc")) hand->setVisible(false);
    for (const char* name : {"done_bt", "final_mc", "tw_mc", "tw_mc1", "tw_mc5"}) setHidden(name);
    // The result and the previews only show; presses go to what lies under them.
    for (const char* name : {"final_mc", "tw_mc", "tw_mc1", "tw_mc5"})
        if (auto o = clip(name)) {
            o->setMouseEnabled(false);
            o->setMouseChildren(false);
        }

    // The first opening ends here, and the colour choice is reached later from partFitted().
    if (!assembled()) {
        startAssembly();
        return;
    }
    for (int m = 1; m <= Symbol6copy3_530::TUBES; ++m)
        if (auto t = tube(m)) {
            // The machine was built before, so the tubes jump straight to their ready frame
            // without the slide into the socket.
            t->gotoAndStop(MachineTube::READY);
            t->showHint(false);
        }
    if (auto mx = mixer()) mx->gotoAndStop(Symbol7copy3_538::READY);
    beginColourChoice();
}

// ---------------------------------------------------------------- assembly

void Symbol310_518::startAssembly() {
    nextPart = 1;
    later(ASSEMBLY_DELAY_MS, &Symbol310_518::offerPart);
}

void Symbol310_518::offerPart() {
    slide("panel", 0, 0);
    // nextPart starts at 1, so the parts come as "item1", "item2" and so on. A part missing from
    // the tray ends the offer here.
    const int n = nextPart;
    auto part = trayChild("panel", "item" + std::to_string(n));
    if (!part) return;
    if (auto hand = trayChild("panel", "hand_mc")) {
        // The hint is placed from the part's own coordinates, which works because both are
        // children of the same tray.
        hand->setX(part->x() + TRAY_HINT_DX);
        hand->setY(part->y());
        hand->setMouseEnabled(false);
        hand->setMouseChildren(false);
        hand->setVisible(true);
    }
    // Adding a child that is already there brings it to the front, so the popup's own hint is not
    // covered.
    if (auto hand = getChildByName("hand_mc")) addChild(hand);
    part->setButtonMode(true);
    part->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onPartDown);
}

void Symbol310_518::onPartDown(MouseEvent& e) {
    auto part = e.currentTargetAs<engine::MovieClip>();
    const int n = part ? numberAfter(part->name(), "item") : 0;
    // Parts go in strictly in turn: with nextPart at 2, a press on "item1" or "item3" is ignored.
    if (n < 1 || n > PARTS || n != nextPart) return;
    if (auto hand = trayChild("panel", "hand_mc")) hand->setVisible(false);
    auto hand = clip("hand_mc");
    if (hand) hand->setVisible(false);
    playSound("click");
    showTargetHint(n, true);
    // Nothing is left to take after the last part, so the tray leaves at once.
    if (n == PARTS) slide("panel", PARTS_AWAY_X, 0);
    // The number stays set from the press until partFitted(), so no second part can be picked up
    // while one is on the pointer or still sliding into place.
    if (carriedPart) return;

    auto obj = clip("obj");
    if (!obj) return;
    carriedPart = n;
    obj->gotoAndStop(n);
    obj->setVisible(true);
    addChild(obj);
    // Put under the pointer before the drag starts, so the part does not show for a moment at its
    // old place.
    obj->setX(mouseX());
    obj->setY(mouseY());
    obj->startDrag(true);
    obj->addEventListener(MouseEvent::MOUSE_UP, this, &Symbol310_518::onObjUp);
    // The tray's copy is hidden and unbound, since `obj` on the frame of the same number now
    // stands for the part.
    part->setVisible(false);
    part->setButtonMode(false);
    part->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onPartDown);

    // The popup's hint points at where the part goes.
    if (hand) {
        // These defaults serve the last part when the mixer is not found; otherwise the position
        // is replaced below. A point in the target's own space is taken to the stage and then into
        // the popup's space, because the target sits inside the body and the hint does not.
        engine::Point at{640, 560};
        double turn = 15;
        if (n < PARTS) {
            // Under the socket the tube goes into.
            if (auto t = tube(n)) at = globalToLocal(t->localToGlobal({0, 34}));
            turn = 0;
        } else if (auto mx = mixer()) {
            at = globalToLocal(mx->localToGlobal({150, 124}));
        }
        hand->setX(at.x);
        hand->setY(at.y);
        hand->setRotation(turn);
        hand->setMouseEnabled(false);
        hand->setMouseChildren(false);
        hand->setVisible(true);
    }
}

void Symbol310_518::showTargetHint(int part, bool shown) {
    // Numbers below PARTS are tubes, and PARTS itself belongs to the mixer, which has a hint clip
    // of its own.
    if (part < PARTS) {
        if (auto t = tube(part)) t->showHint(shown);
    } else if (auto mx = mixer()) {
        if (auto hand = mx->getChildByName("hand_mcs4")) hand->setVisible(shown);
    }
}

void Symbol310_518::onObjUp(MouseEvent&) {
    const int n = carriedPart;
    auto obj = clip("obj");
    auto b = body();
    // Releases with nothing carried, or after `obj` was hidden by a drop, end here.
    if (!n || !obj || !b || !obj->visible()) return;
    std::shared_ptr<engine::MovieClip> target;
    bool ready = false;
    if (n < PARTS) {
        target = tube(n);
        // Frame 1 is the empty socket, so a tube that is already in cannot take a part again.
        ready = target && target->currentFrame() == 1;
    } else {
        target = mixer();
        // The mixer takes its part on this one frame and refuses it before and after.
        ready = target && target->currentFrame() == Symbol7copy3_538::BOWL_WAIT;
    }
    // Dropped beside the machine, or before its place is ready: it stays on the pointer.
    if (!ready || !b->hitTestObject(*obj)) return;
    showTargetHint(n, false);
    setHidden("hand_mc");
    // Starts one frame on, because the present frame is the one where the target waits.
    target->gotoAndPlay(target->currentFrame() + 1);
    dropCarried();
    // Recorded at the drop and not when the part is fitted, so a popup closed in between opens
    // next time with the machine complete.
    if (n == PARTS && main::instanse) main::instanse->machine1 = 1;
}

// Ends the drag and hides the part but leaves carriedPart set, which keeps onPartDown() shut until
// partFitted(). It is also called on closing and on leaving the stage, whether or not a part is
// carried.
void Symbol310_518::dropCarried() {
    auto obj = clip("obj");
    if (!obj) return;
    obj->stopDrag();
    obj->setVisible(false);
    obj->removeEventListener(MouseEvent::MOUSE_UP, this, &Symbol310_518::onObjUp);
}

void Symbol310_518::openFunNail() {
    // A report that comes after closing, or after the last part has been counted, schedules
    // nothing.
    if (closed_ || nextPart > PARTS) return;
    later(FITTED_DELAY_MS, &Symbol310_518::partFitted);
}

void Symbol310_518::partFitted() {
    // Tested again because the count may have passed PARTS while the delay ran.
    if (nextPart > PARTS) return;
    carriedPart = 0;
    setHidden("obj");
    // After part 1 this gives 2 and "item2" is offered; once the count exceeds PARTS the colour
    // choice takes over.
    ++nextPart;
    if (nextPart > PARTS) {
        beginColourChoice();
        return;
    }
    offerPart();
}

// ---------------------------------------------------------------- colour choice

void Symbol310_518::beginColourChoice() {
    // Reached from setUp() for a machine already built and from partFitted() after the last part.
    slide("panel1", 0, 0);
    for (int k = 1; k <= 3; ++k)
        if (auto tab = trayChild("panel1", "s" + std::to_string(k))) {
            arm(tab);
            tab->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onTab);
        }
    // The tray opens on family 1; pickFamilyTab() arms the other family once its page is shown.
    armSwatches(1);
    for (int m = 1; m <= Symbol6copy3_530::TUBES; ++m)
        if (auto t = tube(m)) {
            // Tubes are armed already here, but pressTube() does not count a tap until the mixer
            // stands at TAP_TUBES. They share the names "s1" to "s3" with the tray's tabs, which
            // is why tabs and tubes have separate handlers.
            arm(t);
            t->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onTube);
        }
}

void Symbol310_518::armSwatches(int family) {
    for (int k = 1; k <= COLOURS; ++k)
        if (auto swatch = trayChild("panel1", swatchPrefix(family) + std::to_string(k))) {
            arm(swatch);
            swatch->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onSwatch);
        }
}

void Symbol310_518::onTab(MouseEvent& e) {
    auto tab = e.currentTargetAs<engine::DisplayObject>();
    if (const int k = tab ? numberAfter(tab->name(), "s") : 0; k >= 1 && k <= 3) pickFamilyTab(k);
}

void Symbol310_518::pickFamilyTab(int k) {
    playSound("click");
    familyTab = k;
    // The page is changed before its swatches are armed, since they are looked up as children of
    // the tray on its current page.
    if (auto tray = clip("panel1")) tray->gotoAndStop(k);
    slide("panel1", 0, 0);
    // Changing the tab puts the pattern tray away but keeps the picked colour, because familyTab
    // is separate from pickedFamily.
    slide("panel2", PATTERNS_AWAY_X, 0);
    // The tip page has no swatches.
    if (k == 1 || k == 2) armSwatches(k);
}

void Symbol310_518::onSwatch(MouseEvent& e) {
    auto swatch = e.currentTargetAs<engine::DisplayObject>();
    if (!swatch) return;
    // A name fits one family at most: "g5" gives 0 for the prefix "c" and 5 for "g", so colour 5
    // of family 2 is picked.
    for (int family = 1; family <= 2; ++family)
        if (const int k = numberAfter(swatch->name(), swatchPrefix(family)); k >= 1 && k <= COLOURS)
            pickColour(family, k);
}

void Symbol310_518::pickColour(int family, int k) {
    if (family < 1 || family > 2 || k < 1 || k > COLOURS) return;
    playSound("click");
    (family == 1 ? colour2 : colour1) = 0;
    // A new colour starts the mix over, so taps and the pattern of the previous one are dropped.
    tapsMade = 0;
    neededTaps = 0;
    pattern = 0;
    for (int m = 1; m <= Symbol6copy3_530::TUBES; ++m)
        if (auto t = tube(m)) {
            // Back to the ready frame, so a tube squeezed for an earlier colour can count again.
            t->gotoAndStop(MachineTube::READY);
            // Hints of an earlier choice no longer apply.
            t->showHint(false);
        }
    (family == 1 ? colour1 : colour2) = k;
    pickedFamily = family;

    auto preview = clip(family == 1 ? "tw_mc" : "tw_mc1");
    setHidden(family == 1 ? "tw_mc1" : "tw_mc");
    auto tray = clip("panel1");
    if (preview && tray) {
        preview->setVisible(true);
        preview->gotoAndStop(k);
        // The flight starts from where the tray is now, so it is set going before the tray is sent
        // aside below.
        flyIn(preview, tray->x() + COLOUR_FLIGHT_DX, tray->y());
    }
    slideX("panel1", COLOURS_PEEK_X);
    // Counted from the recipe: colour 3 of family 1 is {1, 0, 0}, so a single tap finishes it.
    neededTaps = tapsFor(family, k);
    // Walks the whole family, so the glow of the previous pick goes as the new one appears.
    for (int i = 1; i <= COLOURS; ++i)
        if (auto swatch = trayChild("panel1", swatchPrefix(family) + std::to_string(i)))
            swatch->setFilters(i == k ? engine::FilterList{GLOW} : engine::FilterList{});
    beginPatternChoice();
}

void Symbol310_518::flyIn(const std::shared_ptr<engine::MovieClip>& preview, double fromX, double fromY,
                          void (Symbol310_518::*landed)()) {
    // A flight still going would leave the preview short of its place.
    engine::Tweens::killTweensOf(preview);
    // The tween runs from the given start to where the preview stands, so its final place has to
    // be set first.
    preview->setX(PREVIEW_X);
    preview->setY(PREVIEW_Y);
    engine::TweenOptions options;
    if (landed) {
        const int gen = generation_;
        std::weak_ptr<engine::EventDispatcher> alive = weak_from_this();
        // The weak reference is tested first, because reading generation_ through a bare `this` is
        // valid only while the popup exists. A flight without a `landed` step sets no callback.
        options.onComplete = [this, gen, alive, landed] {
            if (alive.lock() && gen == generation_) (this->*landed)();
        };
    }
    engine::Tweens::from(preview, SLIDE_SECONDS, {{"x", fromX}, {"y", fromY}}, options);
}

// ---------------------------------------------------------------- pattern choice

void Symbol310_518::beginPatternChoice() {
    slide("panel2", 0, 0);
    for (int k = 1; k <= PATTERNS; ++k)
        if (auto swatch = trayChild("panel2", "p" + std::to_string(k))) {
            // Arming clears any glow left on the pattern swatches.
            arm(swatch);
            swatch->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onPatternSwatch);
        }
    if (auto close = trayChild("panel2", "close_bt")) {
        close->setButtonMode(true);
        close->addEventListener(MouseEvent::MOUSE_DOWN, this, &Symbol310_518::onPatternClose);
    }
}

void Symbol310_518::onPatternSwatch(MouseEvent& e) {
    auto swatch = e.currentTargetAs<engine::DisplayObject>();
    if (const int k = swatch ? numberAfter(swatch->name(), "p") : 0; k >= 1 && k <= PATTERNS) pickPattern(k);
}

void Symbol310_518::pickPattern(int k) {
    if (k < 1 || k > PATTERNS) return;
    playSound("click");
    // Stored at the press and not at the landing, so the latest pick is the one that counts.
    pattern = k;
    if (auto swatch = trayChild("panel2", "p" + std::to_string(k))) swatch->setFilters({GLOW});
    auto preview = clip("tw_mc5");
    auto tray = clip("panel2");
    if (!preview || !tray) return;
    preview->setVisible(true);
    preview->gotoAndStop(k);
    // The mixer moves on when the flight lands, so the pattern is seen to arrive before the mixing
    // starts.
    flyIn(preview, tray->x() + PATTERN_FLIGHT_DX, tray->y(), &Symbol310_518::patternLanded);
}

void Symbol310_518::patternLanded() {
    setHidden("tw_mc5");
    // The mixer gives its sparkle as a general type, so the cast is needed to reach restart().
    if (auto mx = mixer())
        if (auto sparkle = std::dynamic_pointer_cast<Symbol365_539>(mx->sparkle())) sparkle->restart();
    unglowPatterns();
    mixerToArmMix();
}

void Symbol310_518::onPatternClose(MouseEvent&) { closePatterns(); }

void Symbol310_518::closePatterns() {
    // Closing the tray is a valid answer: with no pick the pattern stays 0, which endfun() shows
    // as none, and the mixer moves on as it does after a landing.
    unglowPatterns();
    slide("panel2", PATTERNS_AWAY_X, 0);
    mixerToArmMix();
}

void Symbol310_518::unglowPatterns() {
    for (int k = 1; k <= PATTERNS; ++k)
        if (auto swatch = trayChild("panel2", "p" + std::to_string(k))) swatch->setFilters({});
}

void Symbol310_518::mixerToArmMix() {
    auto mx = mixer();
    // Once the last tube is tapped the mix is finishing: a pattern landing late must not send
    // the mixer back, where no tube would be left to tap.
    if (mx && mx->currentFrame() < Symbol7copy3_538::ARM_FINISH) mx->gotoAndStop(Symbol7copy3_538::ARM_MIX);
}

// ---------------------------------------------------------------- mixing

void Symbol310_518::visiblefun() {
    // Opens the tapping stage: both trays go off to the side and the hints appear on the tubes of
    // the recipe.
    slide("panel2", PATTERNS_AWAY_X, 0);
    slide("panel1", COLOURS_AWAY_X, 0);
    tubeHints(true, true);
}

void Symbol310_518::tubeHints(bool recipeOnly, bool shown) {
    // For {1, 0, 1} with recipeOnly set, tubes 1 and 3 are touched and tube 2 is left as it is.
    // Without recipeOnly the recipe plays no part.
    const Recipe& r = recipe();
    for (int m = 1; m <= Symbol6copy3_530::TUBES; ++m)
        if (auto t = tube(m); t && (!recipeOnly || r[std::size_t(m - 1)] == 1)) t->showHint(shown);
}

void Symbol310_518::onTube(MouseEvent& e) {
    auto t = e.currentTargetAs<engine::DisplayObject>();
    if (const int m = t ? numberAfter(t->name(), "s") : 0; m >= 1 && m <= Symbol6copy3_530::TUBES) pressTube(m);
}

void Symbol310_518::pressTube(int m) {
    auto t = tube(m);
    auto mx = mixer();
    if (!t || !mx) return;
    // Sound and hint respond to a press on any tube, before the test that decides whether it
    // counts.
    playSound("click");
    t->showHint(false);
    // A tube counts once: after its squeeze it no longer stands ready.
    if (recipe()[std::size_t(m - 1)] != 1 || t->currentFrame() != MachineTube::READY ||
        mx->currentFrame() != Symbol7copy3_538::TAP_TUBES)
        return;
    ++tapsMade;
    setHidden("hand_mc");
    // The jump takes the tube off its ready frame, and that is what makes a second press on it
    // fail the test above.
    t->gotoAndPlay(MachineTube::SQUEEZE);
    // For {1, 1, 0} the first tap gives 1 of 2 and the second gives 2 of 2, which starts the
    // finish. Equality is enough because a tube counts once.
    if (tapsMade == neededTaps) {
        mx->gotoAndStop(Symbol7copy3_538::ARM_FINISH);
        slide("panel2", PATTERNS_AWAY_X, 0);
    }
}

void Symbol310_518::endfun() {
    // A mix closed before it was done leaves nothing behind.
    if (closed_) return;
    // All tubes lose their hints here, whatever the recipe says.
    tubeHints(false, false);
    playSound("starmc");
    if (auto result = clip("final_mc")) {
        // A growth still running from an earlier result would work against the reset to zero
        // scale.
        engine::Tweens::killTweensOf(result);
        result->setVisible(true);
        setScale(*result, 0);
        engine::Tweens::to(result, SLIDE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}});
        if (auto chip = result->getChildAs<engine::MovieClip>("cc")) {
            chip->gotoAndStop(resultColour());
            // Pattern 0 means none was chosen, and the clip's last frame stands for that.
            if (auto p = chip->getChildAs<engine::MovieClip>("pattern"))
                p->gotoAndStop(pattern > 0 ? pattern : p->totalFrames());
        }
    }
    // Stored as soon as the mix is done, so the new colour is kept whichever button closes the
    // popup.
    appendToStore();
    if (auto done = getChildByName("done_bt")) done->setVisible(true);
}

void Symbol310_518::appendToStore() const {
    auto& data = ItemPanel::gameStore()->data();
    engine::Value& colours = data["machine1ColorArray"];
    engine::Value& patterns = data["machine1PatternArray"];
    // An entry that is absent or of another type is replaced by an empty list before asList() is
    // used on it.
    if (!colours.isList()) colours = engine::ValueList{};
    if (!patterns.isList()) patterns = engine::ValueList{};
    // The two lists go in step: a colour whose pattern went missing shows none.
    while (patterns.asList().size() < colours.asList().size()) patterns.asList().emplace_back(NO_PATTERN);
    // Both lists grow by one, so an index means the same mix in each. With 5 colours and 3
    // patterns on entry, two fillers are added above and both end at 6.
    colours.asList().emplace_back(resultColour());
    patterns.asList().emplace_back(resultPattern());
}

// ---------------------------------------------------------------- closing

void Symbol310_518::donefun(MouseEvent&) { close(); }

void Symbol310_518::close_btfun(MouseEvent&) { close(); }

void Symbol310_518::close() {
    // From here openFunNail() and endfun() return at once, so an animation still running on the
    // machine can neither advance the assembly nor store a result.
    closed_ = true;
    // Cancels delayed steps and landing callbacks that are still pending.
    ++generation_;
    dropCarried();
    // The popup is hidden and stays a child of its parent, so a later visit to frame 2 can set it
    // up again.
    setVisible(false);
    // Under a parent of another type the popup just closes, with no screen to refresh.
    if (auto screen = std::dynamic_pointer_cast<Game3>(parent())) screen->refreshfun();
}

void Symbol310_518::onRemovedFromStage(engine::Event&) {
    // Never leave a part on the pointer of a screen that is gone.
    dropCarried();
}

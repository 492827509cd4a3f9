/*
 * Lets stickers be dragged from a paged item panel onto the feet and nails be coloured from chips,
 * while the feet zoom to suit the item. The feet are the one `HandSkin` instance, which this
 * screen takes into its own holder, so what is put into their sticker layer stays with them when
 * the screen goes. A press on an item runs from `onPanelDown` through `onPanelUp` and `tapItem` to
 * `makeSticker`; the sticker starts at the screen's top level, moves into the layer once the zoom
 * ends, and is settled or thrown away by `drop`. Other presses reach `onDown`, which chooses by
 * the target's name. Delayed steps go through `later`, so that `onDispose` can cancel them before
 * the next screen is added.
 */
#include "src/studio/Game3.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Timeouts.h"
#include "engine/anim/Timer.h"
#include "engine/anim/Tweens.h"
#include "engine/display/DisplayEvents.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/io/LocalStore.h"
#include "engine/library/Library.h"
#include "engine/render/Render.h"
#include "src/ads/AdMobAsV3.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/shell/main.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/ItemPanelChip.h"
#include "src/studio/NailClip.h"
#include "src/studio/StudioRoot.h"
#include "src/studio/Stuff.h"
#include "src/studio/ToolBar.h"

using engine::MouseEvent;

namespace {

// Limits for the panel's y: `top` is the larger value, and `bottom` is negative because the panel
// moves up to show its lower rows.
struct Bounds {
    double top, bottom;
};
// Scroll range of each tab's page (the custom-colour page does not scroll).
constexpr std::array<Bounds, 5> TAB_BOUNDS{{{0, -1712}, {0, -2432}, {0, -1712}, {0, -3976}, {0, 0}}};

// An empty string is refused too, so a bare `ma` or an item name with no id never passes for a
// number.
bool isDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `ma` followed by its number.
bool isSlotName(std::string_view name) {
    return name.size() > 2 && name.substr(0, 2) == "ma" && isDigits(name.substr(2));
}

// `to` followed by one digit; 0 when the name is not a tab's.
int tabBoxDigit(std::string_view name) {
    // `to3` gives '3' - '0' = 3. `to0` gives 0 as well and so counts as no tab, which keeps frame
    // 0 from being asked for.
    if (name.size() != 3 || name.substr(0, 2) != "to" || !isDigits(name.substr(2))) return 0;
    return name[2] - '0';
}

void setScale(engine::DisplayObject& o, double s) {
    o.setScaleX(s);
    o.setScaleY(s);
}

// Null while there is no main instance; a non-null result therefore also means that
// `main::instanse` may be dereferenced.
std::shared_ptr<AdMobAsV3> adManager() { return main::instanse ? main::instanse->adMob : nullptr; }

}  // namespace

// The item id is tested before the page: item 90 gets scale 0.8 even on page 4, while item 40 gets
// `NAIL_ZOOM` on page 4 and scale 1.2 on page 2.
Game3::Zoom Game3::stickerZoom(int itemId, int page) {
    // The big stickers want the whole feet in view.
    if ((itemId >= 27 && itemId <= 32) || (itemId >= 84 && itemId <= 98)) return {0.8, -100, -213};
    if (page == 4 || page == 5) return NAIL_ZOOM;
    return {1.2, -50, -588.95};
}

Game3::Game3() : tapTimer_(std::make_shared<engine::Timer>(TAP_TICK_MS)) {
    // Every third entry is 0 and the rest are 1: indexes 0 and 1 hold 1, index 2 holds 0, then the
    // pattern repeats.
    for (int i = 0; i < LOCK_ENTRIES; ++i) lockTable[std::size_t(i)] = i % 3 == 2 ? 0 : 1;
    addFrameScript(1, [this] { frame1(); });
}

// Looked up afresh at each call and null when the frame or the panel is absent, so callers test
// the result before use.
std::shared_ptr<ItemPanel> Game3::itemPanel() const {
    auto frame = panelFrame();
    return frame ? frame->getChildAs<ItemPanel>("panel") : nullptr;
}

std::shared_ptr<ToolBar> Game3::toolBar() const { return getChildAs<ToolBar>("toolBar"); }

std::shared_ptr<engine::DisplayObject> Game3::panelChild(std::string_view name) const {
    auto frame = panelFrame();
    return frame ? frame->getChildByName(name) : nullptr;
}

// Falls back to page 1 when there is no panel.
int Game3::page() const {
    auto panel = itemPanel();
    return panel ? panel->currentFrame() : 1;
}

// A missing key and a stored 0 both mean unpaid. Page 3 is looked up as `add3`, the same key that
// `rewardEnd` sets to 1.
bool Game3::pagePaid(int page) {
    const auto& data = ItemPanel::gameStore()->data();
    auto it = data.find("add" + std::to_string(page));
    return it != data.end() && it->second.toNumber() != 0;
}

// Finished calls are dropped first, so the list holds little more than what is still waiting. The
// callbacks capture a bare `this`, which is why each call is kept here for `onDispose` to cancel.
void Game3::later(double ms, std::function<void()> fn) {
    std::erase_if(pending_, [](const engine::DelayedCall& c) { return !c.pending(); });
    pending_.push_back(engine::delayedCall(ms / 1000.0, std::move(fn), weak_from_this()));
}

// ---------------------------------------------------------------- set-up

void Game3::init() {
    setX(SCREEN_X);
    setY(SCREEN_Y);
    StudioRoot::caption(getChildByName("btNext").get(), "IDS_TR_NEXT");
    StudioRoot::caption(getChildByName("btBack").get(), "IDS_TR_BACK");
    StudioRoot::caption(getChildByName("loadBtn").get(), "IDS_TR_LOAD");
    if (auto box = clip("spBox")) box->stop();

    auto feet = HandSkin::getInstanse();
    if (auto stickers = feet->stuffBox()) stickers->setVisible(true);
    if (auto bg = feet->bgMc()) bg->setVisible(false);
    // The feet may still be moving under a tween begun elsewhere; left running, it would overwrite
    // the start pose set next.
    engine::Tweens::killTweensOf(feet);
    setScale(*feet, REST_SCALE);
    feet->setX(REST_X);
    // The entry begins `ENTRY_RISE` above the resting place, and the tween below carries the feet
    // from there to this screen's own pose.
    feet->setY(REST_Y - ENTRY_RISE);
    if (auto holder = getChildAs<engine::DisplayObjectContainer>("handBox")) holder->addChild(feet);
    engine::Tweens::to(feet, ENTRY_SECONDS,
                       {{"scaleX", FEET_SCALE}, {"scaleY", FEET_SCALE}, {"x", FEET_X}, {"y", FEET_Y}});

    addEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onDown);
    addEventListener(MouseEvent::MOUSE_UP, this, &Game3::onUp);
    // The tabs are named `s1` to `s5`; one that is absent is passed over.
    for (int k = 1; k <= 5; ++k)
        if (auto tab = panelChild("s" + std::to_string(k)))
            tab->addEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onTab);
    if (auto panel = itemPanel()) panel->addEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onPanelDown);
    if (auto next = panelChild("next_bt")) next->addEventListener(MouseEvent::CLICK, this, &Game3::onNextClick);
    if (auto prev = panelChild("prev_bt")) prev->addEventListener(MouseEvent::CLICK, this, &Game3::onPrevClick);
    addEventListener(engine::DisplayEvents::ENTER_FRAME, this, &Game3::onEnterFrame);

    // The lock marks wait until `spBox` has been sent to its frame and the panel has been stopped,
    // since they are set on the items of the page then shown.
    later(SETTLE_MS, [this] {
        if (auto box = clip("spBox")) box->gotoAndStop(3);
        if (auto panel = itemPanel()) panel->stop();
        openallvideo();
    });
    disposeWhenOffStage();
}

void Game3::frame1() {
    // `arr_bt` opens the drawer and `arr_bt1` closes it. Just one of them shows at a time, and the
    // drawer starts closed.
    if (auto closeArrow = getChildByName("arr_bt1")) closeArrow->setVisible(false);
    for (const char* name : {"arr_bt", "arr_bt1"})
        if (auto arrow = getChildByName(name)) arrow->addEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onArrow);
    stop();
    if (auto machine = getChildByName("machine_mc")) machine->setVisible(false);
    markTabs();
}

// Steps to another page and straight back, so that the colour page is entered anew. On other pages
// nothing happens.
void Game3::refreshfun() {
    auto panel = itemPanel();
    if (!panel || panel->currentFrame() != ItemPanel::COLOUR_PAGE) return;
    panel->gotoAndStop(ItemPanel::STICKER_PAGES);
    panel->gotoAndStop(ItemPanel::COLOUR_PAGE);
}

// ---------------------------------------------------------------- lock marks

void Game3::openallvideo() {
    auto panel = itemPanel();
    if (!panel) return;
    const int k = panel->currentFrame();
    // Pages beyond `STICKER_PAGES` carry no locks, whatever the store says.
    const bool locks = k >= 1 && k <= ItemPanel::STICKER_PAGES && !pagePaid(k);
    // A page holds only some of the ids, so the gaps are skipped.
    for (int id = 1; id <= 100; ++id) {
        auto item = panel->getChildAs<engine::MovieClip>(Stuff::ITEM_PREFIX + std::to_string(id));
        if (!item) continue;
        // Each item is opened first, so a lock mark left from before the page was paid for does
        // not survive.
        item->gotoAndStop(Stuff::OPEN);
        if (locks && lockable(id)) item->gotoAndStop(Stuff::LOCKED);
    }
    markTabs();
}

void Game3::markTabs() {
    const int shown = page();
    // Frame 2 is the look of the tab whose page is shown, frame 1 that of the others.
    for (int k = 1; k <= 5; ++k)
        if (auto tab = std::dynamic_pointer_cast<engine::MovieClip>(panelChild("s" + std::to_string(k))))
            tab->gotoAndStop(k == shown ? 2 : 1);
}

// ---------------------------------------------------------------- item panel scrolling

void Game3::onTab(MouseEvent& e) {
    // The current target is the tab that was listened to, even when the press landed on something
    // inside it. Its second character is the page: `s3` gives 3, and `showTab` refuses anything
    // outside 1 to 5.
    auto tab = e.currentTargetAs<engine::DisplayObject>();
    if (!tab || tab->name().size() != 2) return;
    showTab(tab->name()[1] - '0');
}

void Game3::showTab(int tab) {
    auto panel = itemPanel();
    if (!panel || tab < 1 || tab > 5) return;
    // The limits change together with the page; with the old ones, `clampPanel` would stop a
    // longer page short or let a shorter one run past its end.
    topBound = TAB_BOUNDS[std::size_t(tab - 1)].top;
    bottomBound = TAB_BOUNDS[std::size_t(tab - 1)].bottom;
    panel->setX(0);
    panel->setY(0);
    panel->gotoAndStop(tab);
    openallvideo();
}

void Game3::onPanelDown(MouseEvent& e) {
    auto panel = itemPanel();
    if (!panel) return;
    // The release is listened for on the stage, because the pointer may have left the panel by
    // then. The stage is remembered so that the listener can be taken off the same object later.
    if (auto st = stage()) {
        st->addEventListener(MouseEvent::MOUSE_UP, this, &Game3::onPanelUp);
        upStage_ = st;
    }
    dragFlag = false;
    pressY = e.stageY;
    // The ticks counted from here tell a tap from a long press in `onPanelUp`.
    tapTimer_->reset();
    tapTimer_->start();
    panel->addEventListener(MouseEvent::MOUSE_MOVE, this, &Game3::onPanelMove);
    followingPanel_ = true;
    // Measured in the panel's own coordinates, which is what lets `onPanelMove` compare it with
    // the pointer after the panel has moved.
    pressPoint = panel->mouseY();
}

void Game3::onPanelMove(MouseEvent&) {
    auto panel = itemPanel();
    if (!panel) return;
    dragFlag = true;
    // The point under the finger stays put.
    const double change = panel->mouseY() - pressPoint;
    // Pressed at 300 in an unscaled panel, a pointer that moves up 40 reads 260, so the panel
    // moves by -40 and the pointer reads 300 again.
    panel->setY(panel->y() + change);
    clampPanel();
    // The last step of the drag becomes the speed at which `onEnterFrame` lets the panel glide on
    // once `dragFlag` is cleared.
    speed = change;
}

void Game3::onPanelUp(MouseEvent& e) {
    // One press expects one release, so the stage listener goes before anything else is decided.
    stopListeningPanelUp();
    auto target = e.targetAs<engine::MovieClip>();
    if (target && target->name().rfind(Stuff::ITEM_PREFIX, 0) == 0) {
        tapTimer_->stop();
        stopFollowingPanel();
        // A tap must be both short in time and small in travel; a quick flick that starts and ends
        // on items only scrolls. The count has to be read before the reset at the end of this
        // method.
        const bool tap = tapTimer_->currentCount() < TAP_TICKS && std::abs(e.stageY - pressY) < TAP_TRAVEL;
        if (tap)
            tapItem(target);
        else
            dragFlag = false;
    } else {
        // Away from the items the panel keeps following the pointer for `SETTLE_MS` more, and only
        // then starts to glide.
        later(SETTLE_MS, [this] {
            stopFollowingPanel();
            dragFlag = false;
        });
    }
    tapTimer_->reset();
}

void Game3::stopFollowingPanel() {
    // The flag makes a repeated call do nothing, as when the delayed call in `onPanelUp` runs
    // after an item release has already ended the following.
    if (!followingPanel_) return;
    followingPanel_ = false;
    if (auto panel = itemPanel()) panel->removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game3::onPanelMove);
}

void Game3::stopListeningPanelUp() {
    if (auto st = upStage_.lock()) st->removeEventListener(MouseEvent::MOUSE_UP, this, &Game3::onPanelUp);
    upStage_.reset();
}

void Game3::onEnterFrame(engine::Event&) {
    // While a finger drags the panel, `onPanelMove` alone places it.
    if (dragFlag) return;
    auto panel = itemPanel();
    if (!panel) return;
    // The speed falls by 10 a frame. If `GLIDE_CAP` is at least 25, a speed of 25 moves the panel
    // by 25, 15 and 5, then stops. Above the cap the step is held to the cap and the speed falls
    // by 20.
    double deceleration = 10;
    if (std::abs(speed) > GLIDE_CAP) {
        panel->setY(panel->y() + (speed > 0 ? GLIDE_CAP : -GLIDE_CAP));
        deceleration = 20;
    } else {
        panel->setY(panel->y() + speed);
    }
    clampPanel();
    // Toward 0, never across it.
    if (speed > 0)
        speed = std::max(0.0, speed - deceleration);
    else if (speed < 0)
        speed = std::min(0.0, speed + deceleration);
}

void Game3::clampPanel() {
    auto panel = itemPanel();
    if (!panel) return;
    // On the first tab y stays between -1712 and 0. Where both limits are 0 the panel is pinned at
    // 0, and both arrows are faded.
    if (panel->y() >= topBound) panel->setY(topBound);
    if (panel->y() <= bottomBound) panel->setY(bottomBound);
    // An arrow fades at its end of the panel. Each is set once a frame to what it ends at, so a
    // still panel changes nothing on the screen.
    setArrowAlpha("next_bt", panel->y() >= topBound ? 0.2 : 1);
    setArrowAlpha("prev_bt", panel->y() <= bottomBound ? 0.2 : 1);
}

void Game3::setArrowAlpha(std::string_view name, double alpha) {
    if (auto arrow = panelChild(name)) arrow->setAlpha(alpha);
}

// Only the speed is set; the glide in `onEnterFrame` does the moving, slowing and stopping at the
// limits.
void Game3::onNextClick(MouseEvent&) { speed = ARROW_SPEED; }

void Game3::onPrevClick(MouseEvent&) { speed = -ARROW_SPEED; }

// ---------------------------------------------------------------- presses

void Game3::onDown(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target) return;
    const std::string& name = target->name();

    if (name == "cc") {
        // A second chip is ignored while one colour is being dragged, so the cursor's listeners
        // and the stored colour belong to one drag.
        if (auto chip = std::dynamic_pointer_cast<engine::MovieClip>(target); chip && !colourDragging)
            startColourDrag(chip);
        return;
    }
    // Slot presses end here even when nothing opens; only a slot standing on its `ADD_SLOT` frame
    // opens the machine.
    if (isSlotName(name)) {
        if (auto slot = std::dynamic_pointer_cast<engine::MovieClip>(target);
            slot && slot->currentFrame() == ItemPanel::ADD_SLOT)
            openMachine(slot);
        return;
    }
    if (int d = tabBoxDigit(name)) {
        if (auto box = clip("spBox")) box->gotoAndStop(d);
        auto panel = itemPanel();
        if (panel) panel->stop();
        openallvideo();
        // The paging button is hidden when the panel has a single page to show.
        if (auto left = getChildByName("leftBt")) left->setVisible(!panel || panel->totalFrames() > 1);
        return;
    }
    if (name == "leftBt") {
        nextPage();
        return;
    }
    // The load button's caption is part of the button.
    if (pressName(*target) == "loadBtn") StudioRoot::openSlotLoad();

    std::shared_ptr<engine::MovieClip> pressed = std::dynamic_pointer_cast<engine::MovieClip>(target);
    // A press on a caption's text field counts as a press on the clip that holds it.
    if (!pressed && name == "txt" && std::dynamic_pointer_cast<engine::TextField>(target))
        pressed = std::dynamic_pointer_cast<engine::MovieClip>(target->parent());
    if (!pressed) return;

    // Any clip press that gets this far puts the bar away, so it does not stay aimed at the
    // sticker placed before.
    if (auto bar = toolBar()) bar->release();

    if (namedOrParent(*pressed, "btNext")) {
        // Leaving comes first: `onDispose` hands loose stickers to the feet's layer and takes off
        // the listeners before another screen is added.
        dispose();
        StudioRoot::addGameContent("ShowSkin");
    } else if (namedOrParent(*pressed, "btBack")) {
        dispose();
        StudioRoot::addGameContent("Game2");
    } else if (pressed->name() == Stuff::STICKER_NAME) {
        pickUp(pressed);
    }
}

void Game3::nextPage() {
    auto panel = itemPanel();
    if (!panel) return;
    const int f = panel->currentFrame();
    // With five pages, page 2 leads to 3 and page 5 back to 1.
    panel->gotoAndStop(f >= panel->totalFrames() ? 1 : f + 1);
    openallvideo();
}

void Game3::openMachine(const std::shared_ptr<engine::MovieClip>&) {
    // The machine opens only once its clip is there; until then the add slot stays closed.
    auto machine = clip("machine_mc");
    if (!machine || !machine->hasLabel("refresh")) return;
    // The frame is chosen before the machine is shown, so its earlier state is not seen.
    machine->gotoAndStop("refresh");
    machine->setVisible(true);
}

void Game3::onArrow(MouseEvent& e) {
    auto arrow = e.currentTargetAs<engine::DisplayObject>();
    if (!arrow) return;
    const bool open = arrow->name() == "arr_bt";
    // The drawer opens over the band the bar may stand in.
    if (auto bar = toolBar()) bar->release();
    arrow->setVisible(false);
    if (auto other = getChildByName(open ? "arr_bt1" : "arr_bt")) other->setVisible(true);
    // The drawer's frame must change before the zoom below, since `nailsKeptFree` reads it to
    // learn how much of the stage is free.
    if (auto drawer = clip("demc")) drawer->gotoAndStop(open ? 2 : 1);
    if (auto feet = HandSkin::getInstanse()) {
        // Before any zoom has been asked for, the feet's present pose serves as the wanted one.
        // Asking again for the same zoom then only shifts the feet for the drawer's new state.
        if (!lastZoom_) lastZoom_ = Zoom{feet->scaleX(), feet->x(), feet->y()};
        zoomFeet(*lastZoom_);
    }
    openallvideo();
}

// ---------------------------------------------------------------- items and stickers

void Game3::tapItem(const std::shared_ptr<engine::MovieClip>& item) {
    const std::string idText = Stuff::idOfItem(item->name());
    if (!isDigits(idText)) return;
    const int k = page();
    // A locked item on an unpaid page leads to the ad and gives no sticker; a further tap is
    // needed once the page is open.
    if (k >= 1 && k <= ItemPanel::STICKER_PAGES && !pagePaid(k) && item->currentFrame() == Stuff::LOCKED) {
        rewardedUnlock(k);
        return;
    }
    makeSticker(std::stoi(idText));
}

// Returns null when the library or the item's class is not there. Otherwise the sticker is on the
// pointer at once, at the screen's top level, where the zoom of the feet does not move or scale
// it.
std::shared_ptr<Stuff> Game3::makeSticker(int itemId) {
    auto* library = engine::Library::shared();
    auto sticker = library ? library->createAs<Stuff>(Stuff::classOf(std::to_string(itemId))) : nullptr;
    if (!sticker) return nullptr;
    sticker->id = std::to_string(itemId);
    addChild(sticker);
    // `onDown` and `onUp` know a sticker by this name alone, so it must be set before the sticker
    // can be picked up or dropped.
    sticker->setName(Stuff::STICKER_NAME);
    setScale(*sticker, STICKER_START_SCALE);
    sticker->setX(mouseX());
    sticker->setY(mouseY());
    sticker->startDrag(true);
    sticker->setButtonMode(true);
    sticker->gotoAndStop(Stuff::OPEN);
    SoundPlayControllevel2::playSoundMethod("games", "ClickSound");
    const std::optional<engine::Matrix> layer = zoomFeet(stickerZoom(itemId, page()));
    // Once the zoom ends the sticker goes into the feet's layer at its own size, and the bar
    // shows when it is put down: their pictures are made meanwhile, before what was asked for
    // in case.
    if (layer) engine::Render::renderer().prefetchAs(*sticker, *layer, true);
    if (auto bar = toolBar()) engine::Render::renderer().prefetch(*bar, true);

    // Only the newest sticker is remembered here; an older one whose delayed call comes later is
    // settled where it stands.
    newSticker_ = sticker;
    // The delayed call must not keep alive a sticker that is thrown away before the zoom ends.
    std::weak_ptr<Stuff> weak = sticker;
    later(ZOOM_SECONDS * 1000, [this, weak] {
        if (auto s = weak.lock()) stickerIntoLayer(s);
    });
    return sticker;
}

// Returns where the sticker layer will stand on the stage when the tween is over, or nothing when
// the layer or holder is absent or the feet are turned, a case the sum below does not cover.
std::optional<engine::Matrix> Game3::zoomFeet(const Zoom& zoom) {
    // The wanted zoom is stored, not the shifted one, so shifts do not add up when the same zoom
    // is asked for again.
    lastZoom_ = zoom;
    auto feet = HandSkin::getInstanse();
    const engine::Point at = nailsKeptFree(zoom);
    engine::Tweens::to(feet, ZOOM_SECONDS, {{"scaleX", zoom.scale}, {"scaleY", zoom.scale}, {"x", at.x}, {"y", at.y}});
    auto layer = feet->stuffBox();
    auto holder = feet->parent();
    if (!layer || !holder || feet->rotation() != 0) return std::nullopt;
    engine::Matrix m;
    // The feet's own matrix is left out, as it is still that of the running tween; the end scale
    // and place follow instead. A layer at x 10 in the feet, with scale 1.2 and x -50, ends at 10
    // * 1.2 - 50 = -38 in the holder.
    for (const engine::DisplayObject* o = layer.get(); o && o != feet.get(); o = o->parentRaw())
        m = m.then(o->localMatrix());
    return m.then(engine::Matrix::scaling(zoom.scale, zoom.scale))
        .then(engine::Matrix::translation(at.x, at.y))
        .then(holder->concatenatedMatrix());
}

// Moves the wanted place just far enough for the nails to be reachable and leaves the scale alone.
// With no nails shown, or a needed part absent, the wanted place comes back unchanged.
engine::Point Game3::nailsKeptFree(const Zoom& zoom) const {
    const engine::Point wanted{zoom.x, zoom.y};
    auto feet = HandSkin::getInstanse();
    auto nails = feet->zjCon();
    auto holder = feet->parent();
    auto st = stage();
    auto panel = panelFrame();
    if (!feet->nailsShown() || !nails || !holder || !st || !panel) return wanted;
    // Taken in the feet's own coordinates, so a tween still running does not affect it.
    const engine::Rectangle own = nails->getBounds(feet.get());
    if (own.isEmpty()) return wanted;
    // The nails' box on the stage once the feet stand at the zoom (the holder only moves and
    // scales), and the free part of the stage: left of the item panel, above the bar's band.
    const engine::Matrix m = holder->concatenatedMatrix();
    // Both scales are divisors at the end, and the edges of the box would change sides under a
    // negative one.
    if (m.a <= 0 || m.d <= 0) return wanted;
    const engine::Rectangle box = m.applyBox({wanted.x + zoom.scale * own.x, wanted.y + zoom.scale * own.y,
                                              zoom.scale * own.width, zoom.scale * own.height});
    auto bar = toolBar();
    // The bar's band is kept free even while the bar is hidden, since the next drop may show it.
    const double barBand = bar ? bar->getBounds(bar.get()).height : 0;
    const double left = FREE_MARGIN, top = FREE_MARGIN;
    double right = panel->getBounds(nullptr).x - FREE_MARGIN;
    // The open drawer stands over the feet's right side: its slots' colours go onto nails left of it.
    if (auto drawer = clip("demc"); drawer && drawer->currentFrame() == 2)
        right = std::min(right, drawer->getBounds(nullptr).x - FREE_MARGIN);
    const double bottom = st->stageHeight() - barBand - FREE_MARGIN;
    // Gives the distance to move. For a range of 10 to 700, a box from 650 to 750 gives -50, one
    // from -20 to 80 gives 30, and one from 100 to 200 gives 0.
    auto shift = [](double low, double high, double from, double to) {
        // Into [from, to]; a box too big for it keeps its far edge (the panel's side) free.
        if (high > to) return to - high;
        if (low < from) return from - low;
        return 0.0;
    };
    const double dx = shift(box.x, box.right(), left, right);
    const double dy = shift(box.y, box.bottom(), top, bottom);
    // The shifts are in stage units and the feet stand in the holder: at a holder scale of 0.5, a
    // shift of -50 on the stage takes -100 here.
    return {wanted.x + dx / m.a, wanted.y + dy / m.d};
}

void Game3::stickerIntoLayer(const std::shared_ptr<Stuff>& sticker) {
    // Compared before the reset below, which would otherwise make the newest sticker look like an
    // older one.
    const bool current = newSticker_.lock() == sticker;
    if (current) newSticker_.reset();
    // Thrown away already, or already with the feet.
    if (sticker->parentRaw() != this) return;
    auto layer = HandSkin::getInstanse()->stuffBox();
    if (!layer) return;
    if (current && sticker->isDragged()) {
        layer->addChild(sticker);
        sticker->setName(Stuff::STICKER_NAME);
        // Inside the layer the feet's zoom already enlarges the sticker, so its own scale returns
        // to 1.
        setScale(*sticker, 1);
        // The pointer is read again in the layer's coordinates, because the old position was
        // relative to the screen.
        sticker->setX(layer->mouseX());
        sticker->setY(layer->mouseY());
        sticker->startDrag(true);
    } else {
        // Dropped on the feet in its first half second, or left where it stood by a newer one.
        keepWhereItStands(sticker);
    }
}

void Game3::keepWhereItStands(const std::shared_ptr<engine::MovieClip>& sticker) {
    auto layer = HandSkin::getInstanse()->stuffBox();
    if (!layer) return;
    // Has to be read before the sticker changes parent, as the same x and y mean another place in
    // the layer. The sticker's origin keeps its spot on the stage, while its scale becomes that of
    // the layer.
    const engine::Point at = sticker->localToGlobal({0, 0});
    layer->addChild(sticker);
    setScale(*sticker, 1);
    const engine::Point local = layer->globalToLocal(at);
    sticker->setX(local.x);
    sticker->setY(local.y);
}

void Game3::pickUp(const std::shared_ptr<engine::MovieClip>& sticker) {
    if (auto bar = toolBar()) bar->release();
    // Without centring, the sticker stays gripped at the point where it was pressed; a new one is
    // centred on the pointer instead.
    sticker->startDrag(false);
}

void Game3::onUp(MouseEvent& e) {
    auto target = e.targetAs<engine::MovieClip>();
    if (!target || target->name() != Stuff::STICKER_NAME) return;
    // Released over another sticker: the one being dragged is the one dropped.
    std::shared_ptr<engine::MovieClip> sticker = target;
    if (auto dragged = std::dynamic_pointer_cast<Stuff>(engine::Sprite::dragged())) sticker = dragged;
    drop(sticker, true);
}

// A sticker that touches the feet stays where it is, and with `withBar` set the bar comes up aimed
// at it. One that misses them, or is dropped while the skin clip is absent, leaves its parent and
// the bar goes too.
void Game3::drop(const std::shared_ptr<engine::MovieClip>& sticker, bool withBar) {
    sticker->stopDrag();
    auto skin = HandSkin::getInstanse()->handColorMc();
    auto bar = toolBar();
    if (skin && sticker->hitTestObject(*skin)) {
        if (withBar && bar) {
            placeBar(sticker);
            bar->setVisible(true);
            bar->setToolAim(sticker);
        }
        return;
    }
    if (bar) bar->release();
    if (auto p = sticker->parent()) p->removeChild(sticker);
}

void Game3::placeBar(const std::shared_ptr<engine::MovieClip>& sticker) {
    auto bar = toolBar();
    if (!bar) return;
    // Half of each height, so the two lie edge to edge when the pointer is at the sticker's
    // middle: a sticker 100 high and a bar 60 high give 80.
    const double reach = sticker->height() / 2 + bar->height() / 2;
    double y = mouseY() + reach;
    // Kept on the stage: above the sticker when below it would go past the stage's foot.
    if (y > globalToLocal({0, BAR_LOW_LIMIT}).y) y = mouseY() - reach;
    // Across, the bar stays in the free band between the column of buttons on the left and the
    // panel with the drawer on the right, so it never lies over another control.
    auto st = stage();
    const double half = bar->width() / 2;
    double left = FREE_MARGIN, right = (st ? st->stageWidth() : 1280) - FREE_MARGIN;
    // The edges are taken in stage coordinates, whatever the parent of each control; hidden
    // controls take no room.
    for (const char* name : {"loadBtn", "btBack", "btNext"})
        if (auto o = getChildByName(name); o && o->visible())
            left = std::max(left, o->getBounds(nullptr).right() + FREE_MARGIN);
    for (const char* name : {"main_panel", "arr_bt", "arr_bt1"})
        if (auto o = getChildByName(name); o && o->visible())
            right = std::min(right, o->getBounds(nullptr).x - FREE_MARGIN);
    if (auto drawer = clip("demc"); drawer && drawer->currentFrame() == 2)
        right = std::min(right, drawer->getBounds(nullptr).x - FREE_MARGIN);
    const engine::Point pointer = localToGlobal({mouseX(), mouseY()});
    // With a band from 100 to 900 and a bar 300 wide, the middle may lie from 250 to 750, so a
    // pointer at 850 gives 750. A band too narrow for the bar gets it centred, which also keeps
    // `std::clamp` from being called with its limits crossed.
    const double stageX =
        half * 2 <= right - left ? std::clamp(pointer.x, left + half, right - half) : (left + right) / 2;
    bar->setX(globalToLocal({stageX, pointer.y}).x);
    bar->setY(y);
    // Adding the bar again also brings it in front of the screen's other children.
    addChild(bar);
}

// ---------------------------------------------------------------- rewarded unlock

void Game3::rewardedUnlock(int page) {
    // The ad's events do not say which page was asked for, so it is kept until `rewardEnd`.
    rewardPage_ = page;
    auto ad = adManager();
    if (!ad || !ad->isSupported()) {
        // With no ad to show, `rewardEnd` finds nothing to undo and grants nothing, so the page
        // stays locked.
        rewardEnd();
        return;
    }
    main::instanse->activateSound(false);
    main::instanse->preloaderActive = 1;
    // Failure and closing share one ending. Both listeners are on before the ad is asked for, so
    // an answer that comes at once is not missed.
    ad->addEventListener(AdMobAsV3::FAILED_LOAD, this, &Game3::onRewardEnd);
    ad->addEventListener(AdMobAsV3::REWARDED_CLOSED, this, &Game3::onRewardEnd);
    listeningReward_ = true;
    ad->showRewardAd();
}

void Game3::onRewardEnd(engine::Event&) { rewardEnd(); }

void Game3::rewardEnd() {
    auto ad = adManager();
    const bool supported = ad && ad->isSupported();
    // The listener's presence shows that an ad was begun, so sound and preloader are restored only
    // after `rewardedUnlock` has changed them.
    if (supported && ad->hasEventListener(AdMobAsV3::REWARDED_CLOSED)) {
        main::instanse->preloaderActive = 0;
        stopListeningReward();
        main::instanse->activateSound(true);
    }
    // Closing the ad is not enough: the page opens only if the reward was received.
    if (supported && ad->didReceiveReward()) {
        auto store = ItemPanel::gameStore();
        store->data()["add" + std::to_string(rewardPage_)] = 1;
        // Written out at once, so the paid page does not depend on a later save; the marks are
        // then redrawn to show it open.
        store->flush();
        openallvideo();
    }
}

// Also called on leaving, so an ad that ends later does not call into a screen that is gone.
void Game3::stopListeningReward() {
    if (!listeningReward_) return;
    listeningReward_ = false;
    if (auto ad = adManager()) {
        ad->removeEventListener(AdMobAsV3::FAILED_LOAD, this, &Game3::onRewardEnd);
        ad->removeEventListener(AdMobAsV3::REWARDED_CLOSED, this, &Game3::onRewardEnd);
    }
}

// ---------------------------------------------------------------- custom colours

void Game3::startColourDrag(const std::shared_ptr<engine::MovieClip>& chip) {
    auto cursor = clip("obj");
    if (!cursor) return;
    cursor->setVisible(true);
    cursor->setMouseChildren(false);
    // The zoom for nails must not bring a nail under the bar of the sticker placed last.
    if (auto bar = toolBar()) bar->release();
    colourDragging = true;
    // A chip's frame numbers are its colour and pattern. They are copied at the press, so a later
    // change of the chip does not affect the drag.
    dragColour = chip->currentFrame();
    auto pattern = chip->getChildAs<engine::MovieClip>("pattern");
    dragPattern = pattern ? pattern->currentFrame() : ItemPanelChip::NO_PATTERN;
    // Adding it to its own parent again brings the cursor in front of its siblings.
    if (auto p = cursor->parent()) p->addChild(cursor);
    cursor->setX(mouseX());
    cursor->setY(mouseY());
    cursor->startDrag(true);
    zoomFeet(NAIL_ZOOM);
    cursor->addEventListener(MouseEvent::MOUSE_MOVE, this, &Game3::onCursorMove);
    cursor->addEventListener(MouseEvent::MOUSE_UP, this, &Game3::onCursorUp);
}

// Nails are coloured as the cursor passes over them, not on release, so one drag can colour
// several. The pattern is set each time too, so a chip without one replaces a nail's earlier
// pattern with `NO_PATTERN`.
void Game3::onCursorMove(MouseEvent&) {
    auto feet = HandSkin::getInstanse();
    auto cursor = clip("obj");
    auto hit = cursor ? cursor->getChildByName("hit") : nullptr;
    if (!hit || !feet->nailsShown()) return;
    if (auto nail = nailUnder(*hit)) {
        if (auto colour = NailClip::machineColorOf(nail.get())) colour->gotoAndStop(dragColour);
        if (auto pattern = NailClip::partternOf(nail.get())) pattern->gotoAndStop(dragPattern);
    }
}

std::shared_ptr<engine::MovieClip> Game3::nailUnder(const engine::DisplayObject& hit) {
    auto feet = HandSkin::getInstanse();
    // Neighbouring nails' boxes overlap, so the box test alone would colour the lower-numbered
    // neighbour of the nail under the drop. The nail whose drawn shape holds the drop's tip wins;
    // the first overlapping box only when the tip is on no nail (a drop on a nail's edge).
    const engine::Rectangle b = hit.getBounds(nullptr);
    // The tip is taken as the middle of the hit clip's box on the stage: x 40 and width 20 give
    // 50.
    const double tipX = b.x + b.width / 2, tipY = b.y + b.height / 2;
    for (int i = 0; i < HandSkin::NAILS; ++i)
        if (auto nail = feet->nail(i); nail && nail->hitTestPoint(tipX, tipY, true)) return nail;
    for (int i = 0; i < HandSkin::NAILS; ++i)
        if (auto nail = feet->nail(i); nail && nail->hitTestObject(hit)) return nail;
    return nullptr;
}

void Game3::onCursorUp(MouseEvent&) { endColourDrag(); }

// Serves both the release and leaving in mid-drag. The nails keep the colours they were given.
void Game3::endColourDrag() {
    if (auto cursor = clip("obj")) {
        cursor->setVisible(false);
        cursor->stopDrag();
        cursor->removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game3::onCursorMove);
        cursor->removeEventListener(MouseEvent::MOUSE_UP, this, &Game3::onCursorUp);
    }
    colourDragging = false;
}

// ---------------------------------------------------------------- leaving

void Game3::onDispose() {
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onDown);
    removeEventListener(MouseEvent::MOUSE_UP, this, &Game3::onUp);
    removeEventListener(engine::DisplayEvents::ENTER_FRAME, this, &Game3::onEnterFrame);
    for (int k = 1; k <= 5; ++k)
        if (auto tab = panelChild("s" + std::to_string(k)))
            tab->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onTab);
    if (auto panel = itemPanel()) panel->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onPanelDown);
    stopFollowingPanel();
    // The stage outlives this screen, so a listener left on it would remain after the screen is
    // gone.
    stopListeningPanelUp();
    if (auto next = panelChild("next_bt")) next->removeEventListener(MouseEvent::CLICK, this, &Game3::onNextClick);
    if (auto prev = panelChild("prev_bt")) prev->removeEventListener(MouseEvent::CLICK, this, &Game3::onPrevClick);
    for (const char* name : {"arr_bt", "arr_bt1"})
        if (auto arrow = getChildByName(name))
            arrow->removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game3::onArrow);
    tapTimer_->stop();
    // The waiting callbacks use this screen and its children, so none may run after this point.
    for (const auto& call : pending_) call.cancel();
    pending_.clear();
    if (auto bar = toolBar()) bar->dispose();
    if (colourDragging) endColourDrag();
    stopListeningReward();

    // A sticker still on the pointer is dropped; one left at the top level goes with the feet.
    if (auto dragged = std::dynamic_pointer_cast<Stuff>(engine::Sprite::dragged())) {
        // Noted before `drop`, which may remove the sticker. Only one that is still here
        // afterwards, having touched the feet, is moved into their layer.
        const bool onTop = dragged->parentRaw() == this;
        drop(dragged, false);
        if (onTop && dragged->parentRaw() == this) keepWhereItStands(dragged);
    }
    // A copy of the list is walked, because moving a sticker into the layer takes it out of this
    // screen's children.
    std::vector<std::shared_ptr<engine::DisplayObject>> left(children().begin(), children().end());
    for (const auto& child : left)
        if (auto sticker = std::dynamic_pointer_cast<Stuff>(child)) keepWhereItStands(sticker);
    newSticker_.reset();
}

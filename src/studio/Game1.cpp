/*
 * Runs the care step on the hand shared through HandSkin: one press shows a nail shape, another
 * picks up the tool, and pointer events do the rest. Entering a nail aims the tool at it, moves
 * add to that nail's counter, and leaving the nail or filling the counter clears the aim. The
 * counters live in the static mArr, while the aim and the held tool belong to the screen. A full
 * counter runs completionCheck, which shows Next once the whole row is done.
 */
#include "src/studio/Game1.h"

#include "engine/anim/Tweens.h"
#include "engine/display/MouseEvent.h"
#include "engine/render/Render.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/studio/CareRule.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailClip.h"
#include "src/studio/StudioRoot.h"

using engine::MouseEvent;

// Static, so progress outlives the screen: a nail finished once is still done when the player
// comes back, or picks another shape and then this one again.
std::array<Game1::Row, Game1::SHAPES> Game1::mArr{};

namespace {

// A name shorter than the prefix gives a shorter piece, which compares unequal, so no length check
// is needed.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// One digit only, or −1 when the name ends before it or has another character there: "btzj3" at 4
// gives 3, "btzj" gives −1.
int digitAt(std::string_view s, std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1; }

void setScale(engine::DisplayObject& o, double s) {
    o.setScaleX(s);
    o.setScaleY(s);
}

}  // namespace

void Game1::clearProgress() {
    for (auto& row : mArr) row.fill(0);
}

void Game1::init() {
    // The root owns the home button's handler; the screen only asks for its hand cursor.
    if (auto home = std::dynamic_pointer_cast<engine::Sprite>(StudioRoot::child("bt_mc"))) home->setButtonMode(true);

    if (auto next = getChildByName("nextBt")) {
        next->setVisible(false);
        StudioRoot::caption(next.get(), "IDS_TR_NEXT");
    }
    auto tool = clip("tool");
    if (tool) tool->setVisible(false);
    setX(SCREEN_X);
    setY(SCREEN_Y);
    if (tool)
        if (auto mov = tool->getChildAs<engine::MovieClip>("mov")) mov->stop();
    // The bar appears beside the nail being rubbed, so it must not take the pointer: onMove counts
    // only moves whose target is the nail itself.
    if (auto bar = clip("bar")) {
        bar->setVisible(false);
        bar->setMouseEnabled(false);
        bar->setMouseChildren(false);
    }

    auto feet = takeFeet(FEET_X, FEET_Y, 1);
    if (auto bg = feet->bgMc()) bg->setVisible(false);
    if (auto stickers = feet->stuffBox()) stickers->setVisible(false);
    if (auto sign = getChildByName("mouseSign")) sign->setVisible(false);

    // A shape may already be on the hand, as after Back from the polish screen. chooseShape
    // ignores a press on the shape shown, so the tool and Next have to be made visible here.
    if (feet->nailsShown()) {
        if (auto next = getChildByName("nextBt")) next->setVisible(true);
        if (tool) tool->setVisible(true);
    }

    addEventListener(MouseEvent::MOUSE_OVER, this, &Game1::onOver);
    addEventListener(MouseEvent::MOUSE_OUT, this, &Game1::onOut);
    addEventListener(MouseEvent::MOUSE_DOWN, this, &Game1::onDown);
    addEventListener(MouseEvent::MOUSE_UP, this, &Game1::onUp);
    // Leaving the stage with the host frame counts as leaving the screen, so the nails never
    // stay in their care view.
    disposeWhenOffStage();    // What shows later (the held tool's sign, the progress bar, the next button) is drawn ahead.
    engine::Render::renderer().prefetch(*this);
}

void Game1::onDown(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target) return;
    if (namedOrParent(*target, "nextBt")) {
        // Disposing comes first, so that this screen has finished with the shared hand before
        // Game2 takes it over.
        dispose();
        StudioRoot::addGameContent("Game2");
        return;
    }
    auto pressed = std::dynamic_pointer_cast<engine::MovieClip>(target);
    if (!pressed) return;
    const std::string& name = pressed->name();
    if (startsWith(name, "bt")) {
        // Every "bt" button puts the held tool back, even one that then changes nothing.
        if (toolSign) dropTool();
        if (startsWith(name, "btzj")) {
            int d = digitAt(name, 4);
            // This range check keeps chooseShape's index inside mArr: btzj3 is frame 3 and row 1.
            if (d >= HandSkin::FIRST_SHAPE && d <= HandSkin::LAST_SHAPE) chooseShape(d);
        } else if (startsWith(name, "btfs")) {
            int d = digitAt(name, 4);
            if (auto skin = HandSkin::getInstanse()->handColorMc(); skin && d > 0) skin->gotoAndStop(d);
        }
        return;
    }
    if (name == "tool") pickUpTool();
}

// Shows the shape, turns its nails to care frame 2 and restores from mArr what was already done.
// Picking the shape that is shown returns early, so its nails keep their colours.
void Game1::chooseShape(int frame) {
    auto feet = HandSkin::getInstanse();
    auto holder = feet->zjBox();
    if (!holder || holder->currentFrame() == frame) return;
    holder->gotoAndStop(frame);
    resetCustomColours();
    if (auto tool = getChildByName("tool")) tool->setVisible(true);
    for (int i = 0; i < HandSkin::NAILS; ++i)
        if (auto nail = feet->nail(i)) nail->gotoAndStop(2);
    resetCustomColours();
    auto next = getChildByName("nextBt");
    // Next starts out visible and the loop hides it for any nail whose counter is not 4, so it
    // stays only for a finished row.
    if (next) next->setVisible(true);
    const Row& row = mArr[frame - HandSkin::FIRST_SHAPE];
    if (auto con = feet->zjCon()) {
        for (const auto& child : std::vector(con->children())) {
            int j = NailClip::indexOf(child->name());
            if (j < 0 || row[j] == CareRule::DONE) continue;
            if (auto gg = NailClip::ggOf(dynamic_cast<engine::MovieClip*>(child.get()))) gg->setVisible(false);
            if (next) next->setVisible(false);
        }
    }
}

void Game1::pickUpTool() {
    auto tool = clip("tool");
    if (!tool) return;
    addEventListener(MouseEvent::MOUSE_MOVE, this, &Game1::onMove);
    toolSign = true;
    tool->setX(mouseX());
    tool->setY(mouseY());
    // The nails beneath the held tool receive the pointer.
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    if (auto sign = getChildByName("mouseSign")) sign->setVisible(true);
}

// Undoes pickUpTool. The tool must take the pointer again, or a later press on it would not reach
// onDown and it could not be picked up a second time.
void Game1::dropTool() {
    toolSign = false;
    if (auto sign = getChildByName("mouseSign")) sign->setVisible(false);
    removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game1::onMove);
    if (auto tool = clip("tool")) {
        tool->setMouseEnabled(true);
        tool->setX(TOOL_PARK_X);
        tool->setY(TOOL_PARK_Y);
    }
}

void Game1::resetCustomColours() {
    auto feet = HandSkin::getInstanse();
    if (!feet->nailsShown()) return;
    for (int i = 0; i < HandSkin::NAILS; ++i)
        if (auto nail = feet->nail(i)) NailClip::resetCustomColour(nail.get());
}

// Frame 2 gives row 0 and frame 5 row 3; frame 1 gives −1, which callers must test before they
// index mArr.
int Game1::currentRow() const {
    int row = HandSkin::getInstanse()->shapeFrame() - HandSkin::FIRST_SHAPE;
    return row >= 0 && row < SHAPES ? row : -1;
}

void Game1::onOver(MouseEvent& e) {
    auto nail = e.targetAs<engine::MovieClip>();
    if (!nail || !toolSign) return;
    const int j = NailClip::indexOf(nail->name());
    const int r = currentRow();
    // Finished nails are refused here. Together with onMove clearing the aim at the last step,
    // this keeps a counter from passing 4.
    if (j < 0 || r < 0 || mArr[r][j] == CareRule::DONE) return;
    toolAim = nail;
    // Only the count of moves restarts on entry. The nail's counter is kept, so a nail left at 2
    // goes on from 2.
    moveCount = 0;
    SoundPlayControllevel2::playSoundMethod("games", "Game1Sound", 1000);
    if (auto tool = clip("tool"))
        if (auto mov = tool->getChildAs<engine::MovieClip>("mov")) mov->play();
    if (auto bar = clip("bar")) {
        if (!bar->visible()) {
            bar->setVisible(true);
            if (auto fill = bar->getChildByName("barMc")) {
                // A slide still running from the last nail would move the fill away from its empty
                // position, so it is ended first.
                engine::Tweens::killTweensOf(fill);
                fill->setX(CareRule::EMPTY_X);
            }
        }
        // The nail sits inside the hand, so its origin goes through stage coordinates into this
        // screen's. An origin at (10, 20) here puts the bar at (60, −70).
        engine::Point at = globalToLocal(nail->localToGlobal({0, 0}));
        bar->setX(at.x + BAR_DX);
        bar->setY(at.y + BAR_DY);
    }
}

// Without an aim, moves made off the nails add nothing until onOver sets a new one.
void Game1::onOut(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target || NailClip::indexOf(target->name()) < 0) return;
    if (auto tool = clip("tool"))
        if (auto mov = tool->getChildAs<engine::MovieClip>("mov")) mov->gotoAndStop(1);
    SoundPlayControllevel2::stopSoundMethod("games");
    if (auto bar = getChildByName("bar")) bar->setVisible(false);
    toolAim.reset();
}

void Game1::onMove(MouseEvent& e) {
    if (auto tool = getChildByName("tool")) {
        tool->setX(mouseX());
        tool->setY(mouseY());
    }
    ++moveCount;
    auto nail = toolAim.lock();
    // Moves 4, 8, 12 and 16 of one entry take a fresh nail from 0 to 4. A fourth move that lands
    // on something else is lost, not postponed: the next chance is move 8.
    if (!CareRule::countsStep(moveCount) || !nail || e.target() != nail.get()) return;
    const int j = NailClip::indexOf(nail->name());
    const int r = currentRow();
    if (j < 0 || r < 0) return;
    const int counter = ++mArr[r][j];
    auto bar = getChildByName("bar");
    if (bar)
        if (auto fill = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(bar)->getChildByName("barMc"))
            engine::Tweens::to(fill, FILL_SECONDS, {{"x", CareRule::fillX(counter)}});
    if (counter < CareRule::DONE) return;
    completionCheck(nail);
    toolAim.reset();
    if (bar) bar->setVisible(false);
    SoundPlayControllevel2::stopSoundMethod("games");
    SoundPlayControllevel2::playSoundMethod("warn", "GoodSound");
    if (auto star = clip("star")) {
        star->setX(mouseX());
        star->setY(mouseY());
        star->setVisible(true);
        star->play();
    }
}

// Shows the nail's `gg`, which chooseShape hid, and then tests the row. With nine counters at 4
// Next is hidden; the tenth shows it and puts the tool down.
void Game1::completionCheck(const std::shared_ptr<engine::MovieClip>& nail) {
    const int j = NailClip::indexOf(nail->name());
    const int r = currentRow();
    if (auto gg = NailClip::ggOf(nail.get())) gg->setVisible(true);
    if (r < 0 || j < 0) return;
    mArr[r][j] = CareRule::DONE;
    bool complete = true;
    for (int c : mArr[r]) complete = complete && c == CareRule::DONE;
    auto next = getChildByName("nextBt");
    if (complete && HandSkin::getInstanse()->nailsShown()) {
        if (next) next->setVisible(true);
        if (toolSign) {
            dropTool();
            if (auto tool = clip("tool"))
                if (auto mov = tool->getChildAs<engine::MovieClip>("mov")) mov->gotoAndStop(1);
        }
    } else if (next) {
        next->setVisible(false);
    }
}

void Game1::onUp(MouseEvent& e) {
    auto released = e.targetAs<engine::MovieClip>();
    // nextBt does not begin with "bt", so it keeps its size.
    if (released && startsWith(released->name(), "bt")) setScale(*released, 1.1);
}

// Takes the nails off the care frame that chooseShape set, because the hand goes on to the other
// screens.
void Game1::onDispose() {
    auto feet = HandSkin::getInstanse();
    if (feet->nailsShown())
        for (int i = 0; i < HandSkin::NAILS; ++i)
            if (auto nail = feet->nail(i)) nail->gotoAndStop(1);
    unbind();
}

void Game1::unbind() {
    removeEventListener(MouseEvent::MOUSE_OVER, this, &Game1::onOver);
    removeEventListener(MouseEvent::MOUSE_OUT, this, &Game1::onOut);
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game1::onDown);
    removeEventListener(MouseEvent::MOUSE_UP, this, &Game1::onUp);
    // Bound only while the tool is held; removed here as well for a screen that is left with the
    // tool still in hand.
    removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game1::onMove);
}

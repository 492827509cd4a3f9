/*
 * Paints by hovering: a press on a bottle or on the remover sets gameState and brings the pen to
 * the pointer, and onOver then treats the nail the pointer enters. The steps share colorId, the
 * number of the chosen swatch, and the screen's own ColorRect sheet. The picture on the brush and
 * the one on a nail are both drawn from that sheet, so a tint set on a swatch reaches both. The
 * shelf of bottles turns its pages apart from this, though turning one also puts the pen away.
 */
#include "src/studio/Game2.h"

#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Timeouts.h"
#include "engine/anim/Tweens.h"
#include "engine/display/Bitmap.h"
#include "engine/display/MouseEvent.h"
#include "engine/render/Render.h"
#include "engine/display/TextField.h"
#include "src/shell/ChildrenMethod.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/studio/ColorPath.h"
#include "src/studio/ColorRect.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailBox.h"
#include "src/studio/NailClip.h"
#include "src/studio/StudioRoot.h"

using engine::MouseEvent;

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void setScale(engine::DisplayObject& o, double s) {
    o.setScaleX(s);
    o.setScaleY(s);
}

// The list is a copy that holds its clips, and children that are not movie clips are left out, so
// the page effects do not touch them.
std::vector<std::shared_ptr<engine::MovieClip>> clipsOf(const engine::DisplayObjectContainer& parent) {
    std::vector<std::shared_ptr<engine::MovieClip>> out;
    for (const auto& child : parent.children())
        if (auto c = std::dynamic_pointer_cast<engine::MovieClip>(child)) out.push_back(c);
    return out;
}

// "btid" and the one or two digits after it; 0 when there are none.
int bottleNumber(std::string_view name) {
    int n = 0;
    // "btid7" gives 7 and "btid42" gives 42; a third digit is not read. A name of four characters
    // or fewer ends the loop at once.
    for (std::size_t i = 4; i < name.size() && i < 6 && name[i] >= '0' && name[i] <= '9'; ++i)
        n = n * 10 + (name[i] - '0');
    return n;
}

}  // namespace

// The picked colour weighs only the source's red; green and blue add the same amount to each
// output channel, and alpha is kept. With 0xFF0000 a grey pixel of 100 becomes red 100 + 59 + 11 =
// 170, green and blue 70.
engine::ColorMatrixFilter Game2::tintMatrix(std::uint32_t rgb) {
    const double r = ((rgb >> 16) & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = (rgb & 0xFF) / 255.0;
    engine::ColorMatrixFilter f;
    f.matrix = {r, 0.59, 0.11, 0, 0,  //
                g, 0.59, 0.11, 0, 0,  //
                b, 0.59, 0.11, 0, 0,  //
                0, 0,    0,    1, 0};
    return f;
}

void Game2::init() {
    setX(SCREEN_X);
    setY(SCREEN_Y);
    StudioRoot::caption(getChildByName("btnextGame").get(), "IDS_TR_NEXT");
    StudioRoot::caption(getChildByName("btBack").get(), "IDS_TR_BACK");
    StudioRoot::caption(getChildByName("loadBtn").get(), "IDS_TR_LOAD");
    colorRect = ColorRect::make();
    auto feet = HandSkin::getInstanse();
    if (auto stickers = std::dynamic_pointer_cast<engine::InteractiveObject>(feet->stuffBox()))
        stickers->setMouseEnabled(false);
    takeFeet(FEET_X, FEET_Y, 1);
    if (auto bg = feet->bgMc()) bg->setVisible(false);
    if (auto shelf = clip("colorBox")) {
        shelf->gotoAndStop(1);
        shelf->setButtonMode(true);
        ChildrenMethod::child_childrenMouseEnabled(shelf);
    }
    // The pen rides on the pointer. If it took the pointer, the target in onOver would be the pen
    // and not the nail beneath.
    if (auto pen = clip("pen")) {
        pen->setMouseEnabled(false);
        pen->setMouseChildren(false);
    }
    addEventListener(MouseEvent::MOUSE_OVER, this, &Game2::onOver);
    addEventListener(MouseEvent::MOUSE_DOWN, this, &Game2::onDown);
    addEventListener(MouseEvent::MOUSE_UP, this, &Game2::onUp);
    disposeWhenOffStage();    // What shows later (the pen, the swatches, the other pages) is drawn ahead.
    engine::Render::renderer().prefetch(*this);
}

void Game2::penOn(int frame) {
    auto pen = clip("pen");
    if (!pen) return;
    penSign = true;
    pen->setVisible(true);
    pen->gotoAndStop(frame);
    // Placed at once, because onMove brings the pen along only from the next move on.
    pen->setX(mouseX());
    pen->setY(mouseY());
    addEventListener(MouseEvent::MOUSE_MOVE, this, &Game2::onMove);
}

// With colorId at 0 a press on the tint strip does nothing. gameState is left alone, so callers
// set it to "normal" first; otherwise nails entered later would still be painted, with number 0.
void Game2::penOff() {
    colorId = 0;
    penSign = false;
    if (auto pen = clip("pen")) {
        pen->setVisible(false);
        pen->setX(PEN_PARK_X);
        pen->setY(PEN_PARK_Y);
    }
    removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game2::onMove);
}

void Game2::onMove(MouseEvent&) {
    if (auto pen = getChildByName("pen")) {
        pen->setX(mouseX());
        pen->setY(mouseY());
    }
}

// Looked up afresh on each call; null as soon as one step of the path is absent, and the callers
// then leave the brush as it is.
std::shared_ptr<engine::DisplayObjectContainer> Game2::brushBox() const {
    auto pen = clip("pen");
    auto tip = pen ? pen->getChildAs<engine::DisplayObjectContainer>("tou") : nullptr;
    return tip ? tip->getChildAs<engine::DisplayObjectContainer>("box") : nullptr;
}

// Draws from colorId and the filters now on its swatch, so both must be set before the call. The
// old picture goes first, so that pictures do not pile up in the box.
void Game2::loadBrush() {
    auto box = brushBox();
    if (!box) return;
    ChildrenMethod::removeChildren(box);
    if (colorRect) box->addChild(colorRect->getBitMap(colorId));
}

void Game2::onDown(MouseEvent& e) {
    auto target = e.targetAs<engine::DisplayObject>();
    if (!target) return;
    // A caption field stands for the button that holds it.
    std::shared_ptr<engine::MovieClip> pressed = std::dynamic_pointer_cast<engine::MovieClip>(target);
    if (!pressed && target->name() == "txt" && std::dynamic_pointer_cast<engine::TextField>(target))
        pressed = std::dynamic_pointer_cast<engine::MovieClip>(target->parent());
    if (!pressed) return;
    const std::string& name = pressed->name();

    // The buttons with their own task come before the general "bt" test, since btcleanTool,
    // btNext, btnextGame and btBack begin with it too. btNext turns the shelf's page, while
    // btnextGame leaves the screen.
    if (name == "btcleanTool") {
        gameState = "clean";
        penOn(REMOVER);
        setScale(*pressed, 0.9);
    } else if (name == "bg") {
        gameState = "normal";
        if (penSign) penOff();
    } else if (name == "loadBtn") {
        StudioRoot::openSlotLoad();
    } else if (name == "btNext") {
        nextPage();
        gameState = "normal";
        if (penSign) penOff();
        setScale(*pressed, 0.9);
    } else if (name == "drawSp") {
        if (colorId != 0) tint();
    } else if (namedOrParent(*pressed, "btnextGame")) {
        dispose();
        StudioRoot::addGameContent("Game3");
    } else if (namedOrParent(*pressed, "btBack")) {
        dispose();
        StudioRoot::addGameContent("Game1");
    } else if (startsWith(name, "bt")) {
        setScale(*pressed, 0.9);
        if (startsWith(name, "btid")) {
            gameState = "color";
            colorId = bottleNumber(name);
            penOn(BRUSH);
            if (auto box = brushBox()) ChildrenMethod::removeChildren(box);
            // An earlier tint may still be on the swatch. It is cleared before loadBrush draws, so
            // that a press on a bottle gives its plain colour.
            if (auto swatch = colorRect ? colorRect->swatch(colorId) : nullptr) swatch->setFilters({});
            loadBrush();
        }
    }
}

void Game2::nextPage() {
    auto shelf = clip("colorBox");
    if (!shelf) return;
    for (const auto& c : clipsOf(*shelf))
        engine::Tweens::to(c, PAGE_SECONDS, {{"scaleX", 0}, {"scaleY", 0}}, {.ease = engine::ease::backInOut});
    std::weak_ptr<engine::MovieClip> weakShelf = shelf;
    // The wait equals the shrinking time, so the page turns when the old clips have reached
    // nothing. The weak pointer does not keep the shelf alive: if it is gone by then, the call
    // does nothing.
    engine::delayedCall(
        PAGE_SECONDS,
        [weakShelf] {
            auto shelf = weakShelf.lock();
            if (!shelf) return;
            // After the last page comes the first: with three frames the order is 1, 2, 3, 1.
            shelf->gotoAndStop(shelf->currentFrame() >= shelf->totalFrames() ? 1 : shelf->currentFrame() + 1);
            ChildrenMethod::child_childrenMouseEnabled(shelf);
            // The clips are listed again because the new frame can hold others. They are set to 0
            // first, so that they have something to grow from.
            for (const auto& c : clipsOf(*shelf)) {
                setScale(*c, 0);
                engine::Tweens::to(c, PAGE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}}, {.ease = engine::ease::backOut});
            }
        },
        weakShelf);
}

void Game2::tint() {
    auto shelf = clip("colorBox");
    auto holder = shelf ? shelf->getChildAs<engine::DisplayObjectContainer>("drawSp") : nullptr;
    auto strip = holder ? holder->getChildAs<ColorPath>("drawMc") : nullptr;
    if (!strip || !colorRect) return;
    const std::uint32_t picked = strip->getColor();
    // The filter goes on the swatch and not on the brush's picture, so nails painted from now on
    // carry the tint too. Nails painted before keep the picture they were given.
    if (auto swatch = colorRect->swatch(colorId)) swatch->setFilters({tintMatrix(picked)});
    loadBrush();
}

// In the "normal" state entering a nail does nothing.
void Game2::onOver(MouseEvent& e) {
    auto nail = e.targetAs<engine::MovieClip>();
    if (!nail || NailClip::indexOf(nail->name()) < 0) return;
    auto box = NailClip::boxOf(nail.get());
    if (gameState == "color") {
        SoundPlayControllevel2::playSoundMethod("games", "ClickSound");
        // The old picture and the machine colour are both cleared, so new polish replaces what was
        // there and does not lie on top of it.
        if (box) ChildrenMethod::removeChildren(box);
        if (auto colour = NailClip::machineColorOf(nail.get())) colour->gotoAndStop(NailClip::NONE_COLOR_FRAME);
        if (box && colorRect) {
            box->addChild(colorRect->getBitMap(colorId));
            // Records the swatch number only; a tint is held by the picture alone.
            box->colorId = colorId;
        }
    } else if (gameState == "clean") {
        auto pen = clip("pen");
        auto tip = pen ? pen->getChildByName("removeMc") : nullptr;
        auto nails = HandSkin::getInstanse()->zjCon();
        // The pointer being on a nail is not enough: the remover's tip must also touch the nail
        // holder, which is tested as a whole. Otherwise nothing is cleaned and no sound is played.
        if (!tip || !nails || !tip->hitTestObject(*nails)) return;
        SoundPlayControllevel2::playSoundMethod("games", "ClickSound");
        if (box) ChildrenMethod::removeChildren(box);
        if (auto colour = NailClip::machineColorOf(nail.get())) colour->gotoAndStop(NailClip::NONE_COLOR_FRAME);
        // Kept in step with the emptied box: 0 stands for no swatch.
        if (box) box->colorId = 0;
    }
}

void Game2::onOut(MouseEvent&) {}

void Game2::onUp(MouseEvent&) {}

void Game2::onDispose() {
    removeEventListener(MouseEvent::MOUSE_OVER, this, &Game2::onOver);
    removeEventListener(MouseEvent::MOUSE_OUT, this, &Game2::onOut);
    removeEventListener(MouseEvent::MOUSE_DOWN, this, &Game2::onDown);
    removeEventListener(MouseEvent::MOUSE_UP, this, &Game2::onUp);
    // Still bound when the screen is left with the pen in hand, so it has to be removed here too.
    removeEventListener(MouseEvent::MOUSE_MOVE, this, &Game2::onMove);
}

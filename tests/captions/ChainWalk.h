/*
 * Drives the running game with pointer presses and simulated time, and hands each studio screen to
 * the test as a typed pointer. The steps must run in order, since each one expects the screen that
 * the step before it left on top. A step that can't find its button or its screen returns null,
 * and walkToResult passes that null on instead of pressing further. Studio state reached through
 * static functions is cleared before and after each test.
 */
#pragma once
// The whole game from its first frame, walked by presses as a child would: the language picker
// on the start screen, Play, the nail card and the chooser, then the nail studio's screens one
// after the other up to the result screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Geometry.h"
#include "engine/display/MovieClip.h"
#include "src/localization/LocBtnMc.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/localization/McComboBox.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "src/studio/Game3.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/UITransitionPage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WaitFor.h"

class ChainWalk : public ::testing::Test {
protected:
    // `game` is a member, so it is already built when this body runs and still alive when the
    // destructor's body does: both resets happen with the harness in place.
    ChainWalk() { resetChain(); }
    ~ChainWalk() override { resetChain(); }

    static void resetChain() {
        HandSkin::resetForTests();
        Game1::clearProgress();
        GameData2::resetForTests();
        SoundPlayControllevel2::resetForTests();
    }

    template <class F>
    bool waitFor(F done, double ms = 6000) {
        // The leading :: is needed because this member hides the free helper of the same name.
        return ::waitFor(game, done, ms);
    }

    void tapAt(engine::Point p) {
        game.host().pointerDown(p.x, p.y);
        // One frame runs while the button is down, so the game sees a held press before the
        // release.
        game.frames(1);
        game.host().pointerUp(p.x, p.y);
        game.frames(1);
    }
    void tap(const engine::DisplayObject& o) {
        const engine::Rectangle b = o.getBounds(nullptr);
        tapAt({b.x + b.width / 2, b.y + b.height / 2});
    }
    // True means only that the press was sent. Visibility and effect are not checked, so callers
    // wait for the next screen.
    bool tapChild(const engine::DisplayObjectContainer& screen, const char* name) {
        auto o = screen.getChildByName(name);
        if (!o) return false;
        tap(*o);
        return true;
    }

    // On the start screen: a press on the picker's box, then on the entry's flag.
    void chooseInPicker(const std::string& iconLabel) {
        auto holder = game.findAs<engine::DisplayObjectContainer>("langBox");
        // A failed ASSERT leaves only this helper; the calling test goes on unless it checks
        // HasFatalFailure().
        ASSERT_TRUE(holder && holder->numChildren() == 1);
        auto picker = std::dynamic_pointer_cast<McComboBox>(holder->getChildAt(0));
        ASSERT_TRUE(picker);
        tapAt(picker->localToGlobal({102, 24}));
        game.frames(2);
        for (const auto& button : picker->buttons())
            if (button->entry && button->entry->iconLabel == iconLabel) {
                tapAt(button->getChildByName("msk")->localToGlobal({85, 22}));
                // Leaves at once, because the press may change the list this loop walks over.
                return;
            }
        FAIL() << "no flag " << iconLabel;
    }

    // The newest screen of the studio's layer, as T.
    template <class T>
    std::shared_ptr<T> shown() {
        auto layer = game.findAs<engine::DisplayObjectContainer>("gameLayer");
        if (!layer || layer->numChildren() == 0) return nullptr;
        // The last child is the topmost one. The cast gives null while a screen of another type is
        // there.
        return std::dynamic_pointer_cast<T>(layer->getChildAt(layer->numChildren() - 1));
    }
    template <class T>
    std::shared_ptr<T> waitShown() {
        // A timeout is not reported here: the screen is looked up again after the fade, and null
        // comes back if it never arrived or is no longer on top.
        waitFor([&] { return shown<T>() != nullptr; }, 4000);
        game.advance(2200);  // the black mask's fade is over
        return shown<T>();
    }

    // Play, the nail card, the chooser's nail studio: the care screen.
    std::shared_ptr<Game1> enterStudio() {
        if (!game.press("play_btn")) return nullptr;
        game.frames(2);
        if (!game.press("game1_mc")) return nullptr;
        if (!waitFor([&] {
                auto chooser = game.findAs<UITransitionPage>("transMc");
                return chooser && chooser->acceptsTap();
            }))
            return nullptr;
        if (!game.press("transMc.ba1")) return nullptr;
        if (!waitFor([&] { return game.rootLabel() == "game1"; })) return nullptr;
        waitFor([&] { return !game.find("transMc")->visible(); });
        return waitShown<Game1>();
    }

    // A nail shape, every nail cared for with the tool, then Next.
    std::shared_ptr<Game2> careToPolish(Game1& care) {
        if (!tapChild(care, "btzj4")) return nullptr;
        game.advance(600);
        auto tool = care.getChildByName("tool");
        if (!tool) return nullptr;
        // The tool is tapped first; the strokes below are plain moves with no button held.
        tapAt(tool->localToGlobal({0, 0}));
        for (int i = 0; i < HandSkin::NAILS; ++i) {
            const engine::Point c = HandSkin::getInstanse()->nail(i)->localToGlobal({0, 0});
            for (int k = 0; k < 16; ++k) {
                // Even k lies 3 px left of the nail's origin and odd k 3 px right, so after the
                // first move come fifteen strokes of 6 px, one per frame.
                game.host().pointerMove(c.x + (k % 2 ? 3 : -3), c.y);
                game.frames(1);
            }
            game.host().pointerMove(640, 560);
            game.frames(1);
        }
        auto next = care.getChildByName("nextBt");
        // A visible Next button is the sign that the care was accepted; without it the walk ends
        // here.
        if (!next || !next->visible()) return nullptr;
        tap(*next);
        return waitShown<Game2>();
    }

    std::shared_ptr<Game3> polishToDecoration(Game2& polish) {
        if (!tapChild(polish, "btnextGame")) return nullptr;
        return waitShown<Game3>();
    }

    std::shared_ptr<ShowSkin> decorationToResult(Game3& decoration) {
        if (!tapChild(decoration, "btNext")) return nullptr;
        return waitShown<ShowSkin>();
    }

    std::shared_ptr<ShowSkin> walkToResult() {
        auto care = enterStudio();
        auto polish = care ? careToPolish(*care) : nullptr;
        auto decoration = polish ? polishToDecoration(*polish) : nullptr;
        return decoration ? decorationToResult(*decoration) : nullptr;
    }

    GameHarness game;
};

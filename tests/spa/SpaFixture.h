#pragma once
// The whole game on the headless host, on the foot spa's first level: the player's hand as
// pointer input on the stage (pick an armed tray item, carry the tool, let go over a spot,
// rub back and forth), and a driver that plays a step the way a child would.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/MouseEvent.h"
#include "engine/display/MovieClip.h"
#include "src/shell/main.h"
#include "src/spa/RegisterSpa.h"
#include "src/spa/SpaSteps.h"
#include "src/spa/Symbol21_120.h"
#include "src/studio/UITransitionPage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WaitFor.h"

class SpaFixture : public ::testing::Test {
protected:
    SpaFixture() : game(GameHarness::Options{.registerExtra = [](engine::Library& l) { registerSpaClasses(l); }}) {}

    void SetUp() override {
        ASSERT_TRUE(game.toStartScreen());
        enterSpa();
    }

    void enterSpa(const char* label = "game2_level1") {
        game.root()->gotoAndStop(label);
        game.frames(1);
        scene = game.findAs<Symbol21_120>("cleanbg");
        ASSERT_TRUE(scene) << "the foot spa's scene is not a Symbol21_120";
    }

    // Reaches a level of the foot spa the way a child does, by presses from the start screen:
    // Play, the nail card (which opens the chooser), the chooser's spa, then the level's card.
    void walkIn(const char* levelCard = "play1") {
        ASSERT_TRUE(game.press("play_btn"));
        game.frames(2);
        ASSERT_EQ(game.rootLabel(), "levelselect");
        ASSERT_TRUE(game.press("game1_mc"));
        ASSERT_TRUE(waitFor([&] {
            auto chooser = game.findAs<UITransitionPage>("transMc");
            return chooser && chooser->acceptsTap();
        }));
        ASSERT_TRUE(game.press("transMc.ba2"));
        ASSERT_TRUE(waitFor([&] { return game.rootLabel() == "game2"; }, 5000));
        // The chooser slides away over the level screen first.
        ASSERT_TRUE(waitFor([&] { return !game.find("transMc")->visible(); }, 5000));
        ASSERT_TRUE(game.press(levelCard));
        game.frames(1);
        scene = game.findAs<Symbol21_120>("cleanbg");
        ASSERT_TRUE(scene) << "no foot spa after " << levelCard << ", on " << game.rootLabel();
    }

    using Clip = std::shared_ptr<engine::MovieClip>;
    Clip leg(std::string_view name) const { return scene->legClip(name); }
    // Any child of the feet layer (pictures included).
    std::shared_ptr<engine::DisplayObject> legPart(std::string_view name) const {
        return scene->clip("leg")->getChildByName(name);
    }
    Clip child(std::string_view name) const { return scene->clip(name); }
    Clip obj() const { return scene->clip("obj"); }
    Clip look() const { return obj() ? obj()->getChildAs<engine::MovieClip>("ob") : nullptr; }
    Clip item(int n) const { return scene->clip("panel")->getChildAs<engine::MovieClip>("item" + std::to_string(n)); }
    static bool armed(const Clip& item) { return item && item->hasEventListener(engine::MouseEvent::MOUSE_DOWN); }

    static engine::Point centre(const engine::DisplayObject& o) {
        const engine::Rectangle b = o.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // Runs frames until the tool of step n is armed (the tray has slid in); false after 5 s.
    bool waitArmed(int n) {
        for (int i = 0; i < 150; ++i) {
            if (scene->nxtVar == n && armed(item(n)) && child("panel")->x() == 0) return true;
            game.frames(1);
        }
        return false;
    }

    // Pointer down on the item (and the release the harness queues), then one more frame.
    bool pick(int n) {
        auto it = item(n);
        if (!it) return false;
        const engine::Point c = centre(*it);
        game.host().pointerDown(c.x, c.y);
        game.frames(1);
        game.host().pointerUp(c.x, c.y);
        game.frames(1);
        return true;
    }

    void moveTo(engine::Point p) {
        game.host().pointerMove(p.x, p.y);
        game.frames(1);
    }
    void releaseAt(engine::Point p) {
        game.host().pointerMove(p.x, p.y);
        game.host().pointerUp(p.x, p.y);
        game.frames(1);
    }
    void releaseOver(const engine::DisplayObject& spot) { releaseAt(centre(spot)); }
    // `count` pointer moves over the spot's centre, a few pixels apart.
    void rub(engine::Point c, int count) {
        for (int k = 0; k < count; ++k) moveTo({c.x + (k % 2 ? 4 : -4), c.y + (k % 3) - 1});
    }
    void rub(const engine::DisplayObject& spot, int count) { rub(centre(spot), count); }

    // Waits (at most `ms`) for `done`.
    template <class F>
    bool waitFor(F done, double ms = 6000) {
        return ::waitFor(game, done, ms);
    }

    // The tool in the finger again after a drop spot's animation.
    bool waitToolBack() {
        return waitFor([&] { return obj()->visible() && obj()->hasEventListener(engine::MouseEvent::MOUSE_UP); });
    }

    // Plays the current step from its armed item to its end, as a child would.
    void playStep() {
        const int n = scene->nxtVar;
        ASSERT_TRUE(waitArmed(n)) << "step " << n;
        ASSERT_TRUE(pick(n));
        playPicked(n);
    }

    // Plays step n from its tool in the finger to the step's end.
    void playPicked(int n) {
        const int pass = scene->legcount;
        auto stepOver = [&] { return scene->nxtVar != n || scene->legcount != pass; };
        if (SpaSteps::isRubTool(n)) {
            rubUntilOver(n, stepOver);
            return;
        }
        switch (n) {
            case 1:
                for (const char* foot : {"place11", "place12"}) {
                    releaseOver(*leg(foot));
                    ASSERT_TRUE(waitToolBack());
                    ASSERT_TRUE(waitFor([&] { return child("plate")->y() == Symbol21_120::PLATE_SHOWN_Y; }));
                    releaseOver(*child("plate"));
                    if (std::string(foot) == "place11") {
                        ASSERT_TRUE(waitToolBack());
                    }
                }
                break;
            case 2:
                releaseOver(*leg("place11"));
                ASSERT_TRUE(waitArmed(2));
                ASSERT_TRUE(pick(2));
                releaseOver(*leg("place12"));
                break;
            case 7:
                releaseOver(*leg(pass == 0 ? "place41" : "place42"));
                break;
            case 12:
                releaseOver(*leg("leg"));
                break;
            default: {
                auto spots = scene->spotsOf(n);
                for (std::size_t i = 0; i < spots.size(); ++i) {
                    releaseOver(*spots[i]);
                    if (i + 1 < spots.size()) {
                        ASSERT_TRUE(waitToolBack()) << "step " << n << " spot " << i;
                    }
                }
                if (n == 11) {
                    ASSERT_TRUE(waitFor([&] { return obj()->currentFrame() == SpaSteps::RUB_TOOL_FRAME; }));
                    rubUntilOver(n, stepOver);
                    return;
                }
            }
        }
        ASSERT_TRUE(waitFor(stepOver, 8000)) << "step " << n << " did not end";
    }

    template <class F>
    void rubUntilOver(int n, F stepOver) {
        auto spots = scene->spotsOf(n, n == 11);
        for (int round = 0; round < 400 && !stepOver(); ++round) {
            for (const auto& spot : spots) rub(*spot, 2);
            if (scene->nxtVar == n && !obj()->visible()) game.frames(1);
        }
        ASSERT_TRUE(waitFor(stepOver, 1000)) << "rub step " << n << " did not end";
    }

    // Plays steps until the scene is about to offer step `n` of pass `pass`.
    void playUntil(int n, int pass = 0) {
        for (int guard = 0; guard < 30; ++guard) {
            if (scene->nxtVar == n && scene->legcount == pass) return;
            playStep();
            if (HasFatalFailure()) return;
        }
        FAIL() << "never reached step " << n;
    }

    int count(std::string_view op) const {
        const auto& ops = game.mixer().operations();
        return int(std::count_if(ops.begin(), ops.end(), [&](const std::string& l) { return l.rfind(op, 0) == 0; }));
    }
    bool looping(std::string_view name) const {
        for (const auto& r : game.mixer().active())
            if (r.name == name && r.repeatCount == 2147483647) return true;
        return false;
    }

    mutable GameHarness game;
    std::shared_ptr<Symbol21_120> scene;
};

/*
 * Drives the colour machine by pointer inside a running game, with each helper leaving the state
 * the next one expects. Construction boots the game, puts its root on the host frame and opens a
 * screen; openMachine and assemble then bring the machine to where a mix can start. mix chains the
 * step helpers in a fixed order, and tapMix and tapFinish check the mixer's frame on the way.
 * machine() and slot() look their clips up from the shared screen pointer on each call.
 */
#include "tests/machine/MachineFixture.h"

#include "engine/display/Sprite.h"
#include "engine/io/LocalStore.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game3.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/MachineTube.h"
#include "src/studio/RegisterMachine.h"
#include "src/studio/Symbol310_518.h"
#include "src/studio/Symbol6copy3_530.h"
#include "src/studio/Symbol7copy3_538.h"

namespace {

// The hook has to be in the options before the harness is built, because game is constructed from
// them in the fixture's initialiser list.
GameHarness::Options withMachine() {
    GameHarness::Options options;
    options.registerExtra = [](engine::Library& library) { registerMachineClasses(library); };
    return options;
}

}  // namespace

MachineFixture::MachineFixture() : game(withMachine()) {
    // Pictures are hit by their drawn area.
    engine::Render::init(GameHarness::assetRoot().string());
    EXPECT_TRUE(game.toStartScreen());
    game.root()->gotoAndStop("game1");
    game.frames(1);
    openDecoration();
}

MachineFixture::~MachineFixture() {
    engine::Sprite::cancelDrag();
    screen.reset();
}

std::shared_ptr<Game3> MachineFixture::openDecoration() {
    if (screen) screen->dispose();
    game.root()->addGameContent("Game3");
    screen = std::dynamic_pointer_cast<Game3>(game.root()->currentContent());
    EXPECT_TRUE(screen);
    // The feet's entry, the screen's 100 ms set-up and the mask's fade.
    game.advance(2200);
    return screen;
}

void MachineFixture::showColourPage() {
    auto tabs = screen->getChildAs<engine::DisplayObjectContainer>("main_panel");
    ASSERT_TRUE(tabs);
    // The root's home button covers the tab's top (lead told): press its lower edge.
    auto b = tabs->getChildByName("s5")->getBounds(nullptr);
    // With a tab at y 100 and 40 high the press lands at y 134; the label check after it shows
    // that the root did not change frame.
    tap({b.x + b.width / 2, b.y + b.height - 6});
    EXPECT_EQ(game.rootLabel(), "game1");
}

std::shared_ptr<engine::MovieClip> MachineFixture::slot(int k) const {
    auto panel = screen->itemPanel();
    return panel ? panel->getChildAs<engine::MovieClip>("ma" + std::to_string(k)) : nullptr;
}

bool MachineFixture::openMachine() {
    showColourPage();
    for (int k = 1; k <= ItemPanel::SLOTS; ++k)
        if (auto s = slot(k); s && s->currentFrame() == ItemPanel::ADD_SLOT) {
            tapOn(*s);
            return machine() && machine()->visible();
        }
    return false;
}

std::shared_ptr<Symbol310_518> MachineFixture::machine() const {
    return screen ? screen->getChildAs<Symbol310_518>("machine_mc") : nullptr;
}

std::shared_ptr<engine::MovieClip> MachineFixture::part(std::string_view holder, std::string_view name) const {
    return machine()->trayChild(holder, name);
}

// Parts 1 to 3 each take two taps on their own tube, one to drop the part and one to fit it once
// the tube is armed; part 4 goes into the mixer. The waits add up to 2100 + 3 × 1400 + 500 + 200 +
// 4 × 1200 = 11800 ms. A failed ASSERT leaves only this helper, so the calling test goes on.
void MachineFixture::assemble() {
    auto m = machine();
    // The parts tray comes in a second after the opening and takes a second.
    game.advance(2100);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("part " + std::to_string(n));
        auto item = part("panel", "item" + std::to_string(n));
        ASSERT_TRUE(item);
        tapOn(*item);
        ASSERT_EQ(m->carriedPart, n);
        if (n < 4) {
            auto tube = m->tube(n);
            tap(centre(*tube->getChildByName("hit1")));
            ASSERT_NE(tube->currentFrame(), 1) << "the part did not go in";
            game.advance(400);
            ASSERT_TRUE(tube->hitArmed());
            tapOn(*tube->getChildByName("hit1"));
            game.advance(1000);
            ASSERT_EQ(tube->currentFrame(), MachineTube::FITTED);
            // After part 1 the mixer waits at ARM_POWER, and its hit1 must be pressed before the
            // next part.
            if (n == 1) {
                auto mixer = m->mixer();
                ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::ARM_POWER);
                tapOn(*mixer->getChildByName("hit1"));
                game.advance(500);
                ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::BOWL_WAIT);
            }
        } else {
            auto mixer = m->mixer();
            // The point is in the mixer's own coordinates and is converted, so the drop follows
            // the mixer wherever it stands on the stage.
            tap(mixer->localToGlobal({200, 120}));
            game.advance(200);
            ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::BOWL_IN);
        }
        // The part-fitted pause, and the tray coming back.
        game.advance(1200);
    }
}

void MachineFixture::pickSwatch(int family, int k) {
    if (family == 2) {
        tapOn(*part("panel1", "s2"));
        game.advance(100);
    }
    // Family 2, colour 9 gives "g9"; family 1, colour 3 gives "c3" without pressing a tab.
    auto swatch = part("panel1", std::string(family == 2 ? "g" : "c") + std::to_string(k));
    ASSERT_TRUE(swatch);
    tapOn(*swatch);
    game.advance(1100);
}

void MachineFixture::pickPatternOrClose(int pattern) {
    if (pattern > 0)
        tapOn(*part("panel2", "p" + std::to_string(pattern)));
    else
        tapOn(*part("panel2", "close_bt"));
    game.advance(1100);
}

void MachineFixture::tapMix() {
    auto mixer = machine()->mixer();
    ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::ARM_MIX);
    tapOn(*mixer->getChildByName("hit2"));
    game.advance(600);
    ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::TAP_TUBES);
}

void MachineFixture::tapRecipeTubes() {
    auto m = machine();
    const auto family = m->pickedFamily;
    // RECIPES counts from 0, so family 2, colour 9 reads [1][8]. The colour must come from the
    // picked family's field, since the other one can be 0 and would give an index below the row.
    const int k = family == 2 ? m->colour2 : m->colour1;
    const auto& recipe = Symbol310_518::RECIPES[std::size_t(family - 1)][std::size_t(k - 1)];
    for (int t = 1; t <= 3; ++t)
        if (recipe[std::size_t(t - 1)]) tapOn(*m->tube(t)->getChildByName("hit1"));
    game.advance(100);
}

void MachineFixture::tapFinish() {
    auto mixer = machine()->mixer();
    ASSERT_EQ(mixer->currentFrame(), Symbol7copy3_538::ARM_FINISH);
    tapOn(*mixer->getChildByName("hit3"));
    game.advance(600);
}

void MachineFixture::mix(int family, int k, int pattern) {
    pickSwatch(family, k);
    pickPatternOrClose(pattern);
    tapMix();
    tapRecipeTubes();
    tapFinish();
    // The lists are already written once tapFinish returns; this further wait lets the result
    // reach its full size.
    game.advance(1100);
}

void MachineFixture::moveTo(engine::Point p) {
    game.host().pointerMove(p.x, p.y);
    game.frames(1);
}

// The pointer is at the spot a frame before the press, and down and up get a frame each, so the
// game sees the button held.
void MachineFixture::tap(engine::Point p) {
    moveTo(p);
    game.host().pointerDown(p.x, p.y);
    game.frames(1);
    game.host().pointerUp(p.x, p.y);
    game.frames(1);
}

void MachineFixture::tapOn(const engine::DisplayObject& o) { tap(centre(o)); }

engine::Point MachineFixture::centre(const engine::DisplayObject& o) {
    auto b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

std::vector<int> MachineFixture::stored(const char* key) const {
    std::vector<int> out;
    const auto& data = ItemPanel::gameStore()->data();
    auto it = data.find(key);
    if (it != data.end() && it->second.isList())
        for (const auto& v : it->second.asList()) out.push_back(static_cast<int>(v.toNumber()));
    return out;
}

int MachineFixture::played(std::string_view sound) {
    // The trailing space ends the name, so counting "click" does not pick up a sound whose name
    // merely starts with it.
    const std::string prefix = "play " + std::string(sound) + " ";
    int n = 0;
    for (const auto& line : game.mixer().operations())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

void MachineFixture::clearSounds() { game.mixer().clearOperations(); }

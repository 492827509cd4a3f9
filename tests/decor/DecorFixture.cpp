/*
 * Builds the decoration and result screens straight from the library on a stage without the root,
 * and gives tests the presses and counts they check them with. The constructor resets the shared
 * feet and design state before anything is opened, and the destructor takes the screens down
 * before resetting it again. The open functions keep their screen in the fixture, where the item
 * and sticker helpers look it up.
 */
#include "tests/decor/DecorFixture.h"

#include "engine/display/Stage.h"
#include "engine/io/LocalStore.h"
#include "engine/render/Render.h"
#include "src/studio/Game1.h"
#include "src/studio/Game3.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/RegisterDecor.h"
#include "src/studio/RegisterStudio.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/Stuff.h"

namespace {

GameHarness::Options bareStage() {
    GameHarness::Options options;
    options.addRoot = false;
    // With no root added, the classes that the open functions create by name are registered here.
    options.registerExtra = [](engine::Library& library) {
        registerStudioClasses(library);
        registerDecorClasses(library);
    };
    return options;
}

}  // namespace

// Members are initialised in the order the header declares them, so the game exists before
// `pointer` takes its host and before the recording services are installed.
DecorFixture::DecorFixture() : game(bareStage()), services(engine::installRecordingServices()) {
    // Pictures are hit by their drawn area and the result picture is drawn for real.
    engine::Render::init(GameHarness::assetRoot().string());
    HandSkin::resetForTests();
    GameData2::resetForTests();
    Game1::clearProgress();
    feet = HandSkin::getInstanse();
}

DecorFixture::~DecorFixture() {
    // The drag ends and the screens leave the stage while `game` is still alive, as members are
    // destroyed only after this body. The fixture drops its own `feet` before the shared instance
    // is reset.
    engine::Sprite::cancelDrag();
    if (screen && screen->parent()) screen->parent()->removeChild(screen);
    if (result && result->parent()) result->parent()->removeChild(result);
    screen.reset();
    result.reset();
    feet.reset();
    HandSkin::resetForTests();
    GameData2::resetForTests();
    engine::uninstallDesktopServices();
}

engine::ValueMap& DecorFixture::store() { return ItemPanel::gameStore()->data(); }

void DecorFixture::storeColours(int count) {
    engine::ValueList colours, patterns;
    for (int k = 1; k <= count; ++k) {
        colours.emplace_back(k);
        // Colour 9 gets pattern 10, colour 10 gets pattern 1 and colour 12 gets pattern 3. Both
        // lists stay equally long, and a count of 0 stores two empty lists.
        patterns.emplace_back(k % 10 + 1);
    }
    store()["machine1ColorArray"] = colours;
    store()["machine1PatternArray"] = patterns;
}

std::shared_ptr<Game3> DecorFixture::openGame3() {
    screen = game.library().createAs<Game3>(Game3::CLASS_NAME);
    // EXPECT with an early return, because ASSERT can't be used in a function that returns a
    // value.
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    screen->init();
    game.stage().addChild(screen);
    // Frame 1's script, the 100 ms set-up and the feet's entry.
    game.advance(600);
    return screen;
}

std::shared_ptr<ShowSkin> DecorFixture::openShowSkin() {
    result = game.library().createAs<ShowSkin>(ShowSkin::CLASS_NAME);
    EXPECT_TRUE(result);
    if (!result) return nullptr;
    result->init();
    game.stage().addChild(result);
    game.advance(600);
    return result;
}

void DecorFixture::down(double x, double y) { pointer.down(x, y); }

void DecorFixture::move(double x, double y) { pointer.move(x, y); }

void DecorFixture::up(double x, double y) { pointer.up(x, y); }

engine::Point DecorFixture::centre(const engine::DisplayObject& o) {
    auto b = o.getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

std::shared_ptr<engine::MovieClip> DecorFixture::item(int id) const {
    auto panel = screen ? screen->itemPanel() : nullptr;
    // Null without an open Game3 or when the page shown has no such item, so an item must be
    // fetched again after a page change.
    return panel ? panel->getChildAs<engine::MovieClip>("btid" + std::to_string(id)) : nullptr;
}

void DecorFixture::tapItem(int id) {
    auto it = item(id);
    ASSERT_TRUE(it) << "no item " << id << " on the page shown";
    const auto c = centre(*it);
    down(c.x, c.y);
    up(c.x, c.y);
}

int DecorFixture::topLevelStickers() const {
    int n = 0;
    // Only direct children of the screen count here; a sticker that has moved into the feet's
    // layer is counted by layerStickers instead.
    if (screen)
        for (const auto& child : screen->children())
            if (child->name() == Stuff::STICKER_NAME) ++n;
    return n;
}

int DecorFixture::layerStickers() const {
    auto layer = feet->stuffBox();
    return layer ? layer->numChildren() : 0;
}

// The result screen: the saved picture, printing, and replay.

#include <gtest/gtest.h>

#include "engine/device/DesktopServices.h"
#include "engine/display/BitmapData.h"
#include "engine/media/JpegCodec.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/NailBox.h"
#include "src/studio/RegisterDecor.h"
#include "src/studio/RegisterStudio.h"
#include "src/studio/ShowSkin.h"
#include "tests/decor/DecorFixture.h"

namespace {

class ShowSkinTest : public DecorFixture {
protected:
    void SetUp() override { ASSERT_TRUE(openShowSkin()); }

    // Looks only among the screen's direct children. The press and release pass through the
    // pointer, so the button must be reachable at its centre.
    void pressButton(std::string_view name) {
        auto button = result->getChildByName(name);
        ASSERT_TRUE(button) << name;
        const auto c = centre(*button);
        down(c.x, c.y);
        up(c.x, c.y);
    }
    // Without its backdrop, `con` holds only the feet.
    void bareContent() {
        auto con = result->getChildAs<engine::DisplayObjectContainer>("con");
        // The backdrop is the lowest child. With it gone, whatever the feet do not cover must come
        // out as the white ground.
        con->removeChildAt(0);
    }
};

// Allows for JPEG loss, which can move a white pixel a little off 255: 250 in each channel passes,
// while a single channel at 240 fails. Alpha is ignored.
bool whiteish(std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 245 && g > 245 && b > 245;
}

TEST_F(ShowSkinTest, TheSavedPictureIsTheDesignStageOnWhiteAsVayrelleJpg) {
    bareContent();
    pressButton("saveBt");
    // The offer is read only after two more frames, as in the other save and print tests.
    frames(2);
    const auto& offers = services.saveDialog.offers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].suggestedName, "Vayrelle.jpg");
    auto image = engine::JpegCodec::decode(offers[0].bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 768);
    // Corners and the buttons' places are white: only `con` is drawn.
    for (auto [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 765}, {160, 200}, {1100, 200}})
        EXPECT_TRUE(whiteish(image->at(x, y))) << x << "," << y;
    // The feet are there.
    auto skin = HandSkin::getInstanse()->handColorMc()->getBounds(nullptr);
    // The picture has the size of the design stage, so stage coordinates serve as pixel positions
    // without scaling.
    const int fx = int(skin.x + skin.width / 2), fy = int(skin.y + skin.height / 2);
    EXPECT_FALSE(whiteish(image->at(fx, fy)));
}

TEST_F(ShowSkinTest, SavingTwiceOffersTheSameNameTwice) {
    pressButton("saveBt");
    pressButton("saveBt");
    frames(2);
    // Two presses must give two offers: neither is merged with the other nor renamed.
    ASSERT_EQ(services.saveDialog.offers().size(), 2u);
    EXPECT_EQ(services.saveDialog.offers()[1].suggestedName, "Vayrelle.jpg");
}

TEST_F(ShowSkinTest, AFailedSaveIsLoggedAndChangesNothing) {
    // The answer is set before the press, because the save asks for it while it runs.
    services.saveDialog.answerError("no disk");
    pressButton("saveBt");
    frames(2);
    EXPECT_TRUE(game.logs().contains("no disk"));
    // Still on the stage, so the player can try again.
    EXPECT_TRUE(result->parent());
}

TEST_F(ShowSkinTest, PrintSendsOnePageOfThePicture) {
    pressButton("printBt");
    frames(2);
    ASSERT_EQ(services.printJob.pages().size(), 1u);
    EXPECT_EQ(services.printJob.pages()[0].image.width, 1280);
    EXPECT_EQ(services.printJob.pages()[0].image.height, 768);
}

TEST_F(ShowSkinTest, ACancelledPrintIsLoggedAndChangesNothing) {
    services.printJob.answerCancelled();
    pressButton("printBt");
    frames(2);
    EXPECT_TRUE(game.logs().contains("[ShowSkin] print: cancelled"));
    EXPECT_TRUE(result->parent());
}

TEST_F(ShowSkinTest, ReplayClearsTheDesignAndKeepsTheSkinToneAndTheSlots) {
    // The design is given something in every place that replay has to clear or keep, so that each
    // check below compares with a value set here.
    feet->handColorMc()->gotoAndStop(3);
    feet->zjBox()->gotoAndStop(2);
    auto box = std::dynamic_pointer_cast<NailBox>(feet->nail(0)->getChildByName("box"));
    ASSERT_TRUE(box);
    box->addChild(std::make_shared<engine::Sprite>());
    auto sticker = game.library().create("Stuff7");
    sticker->setName("stuff");
    feet->stuffBox()->addChild(sticker);
    Game1::mArr[0][3] = 4;
    GameData2::legCurFrame[2] = 4;
    // The same sticker stands in the layer and in a saved slot: replay must empty the layer and
    // yet leave the slot filled.
    GameData2::handSlot[2] = GameData2::StickerList{sticker};

    pressButton("replayBt");
    EXPECT_EQ(feet->stuffBox()->numChildren(), 0);
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(feet->zjBox()->currentFrame(), 1);
    EXPECT_EQ(feet->handColorMc()->currentFrame(), 3);
    EXPECT_EQ(Game1::mArr[0][3], 0);
    // The saved slots and their frames outlive replay, unlike the nails, the stickers and the
    // progress in mArr.
    EXPECT_EQ(GameData2::legCurFrame[2], 4);
    EXPECT_TRUE(GameData2::handSlot[2].has_value());
    EXPECT_FALSE(result->parent());
}

TEST_F(ShowSkinTest, BackLeavesForTheDecorationScreen) {
    pressButton("btBack");
    EXPECT_FALSE(result->parent());
    // The fixture's own pointer keeps the object alive, so it can still be asked after it has left
    // the stage.
    EXPECT_TRUE(result->disposed());
}

// The whole chain with the root: the result screen hides the home button, and replay leads
// to the start screen.
TEST(ShowSkinChain, ReplayGoesToTheStartScreen) {
    GameHarness::Options options;
    options.registerExtra = [](engine::Library& library) {
        registerStudioClasses(library);
        registerDecorClasses(library);
    };
    GameHarness game(options);
    // No fixture does the resets here, so the shared feet are reset both before the chain and
    // after it, for the tests that follow.
    HandSkin::resetForTests();
    ASSERT_TRUE(game.toStartScreen());
    game.root()->gotoAndStop("game1");
    game.frames(2);
    game.root()->addGameContent("Game3");
    game.advance(700);
    auto decor = game.find("gameLayer.#1");
    game.root()->addGameContent("ShowSkin");
    game.advance(700);
    auto home = game.root()->getChildByName("bt_mc");
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->visible());
    // The button is reached by its path in the root's game layer, since the root made this screen
    // and the test holds no pointer to it.
    ASSERT_TRUE(game.press("gameLayer.#2.replayBt"));
    game.frames(2);
    EXPECT_EQ(game.rootLabel(), "start");
    HandSkin::resetForTests();
}

}  // namespace

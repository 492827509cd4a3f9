// Pictures of the start screen with the language picker for a person to look at, written
// only when VAY_PICKER_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "tests/picker/PickerFixture.h"

namespace {

class PickerShots : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VAY_PICKER_SHOTS");
        if (!dir || !*dir) GTEST_SKIP() << "set VAY_PICKER_SHOTS to a folder to write the screenshots";
        folder = dir;
        std::filesystem::create_directories(folder);
        // Real text layout and pictures, as the game binary has them.
        engine::Render::init(GameHarness::assetRoot().string());
        game.addRoot();
        ASSERT_TRUE(game.toStartScreen());
        auto holder = game.findAs<engine::DisplayObjectContainer>("langBox");
        ASSERT_TRUE(holder && holder->numChildren() == 1);
        picker = std::dynamic_pointer_cast<McComboBox>(holder->getChildAt(0));
        ASSERT_TRUE(picker);
    }
    void shot(const std::string& name) { EXPECT_TRUE(game.host().saveScreenshot((folder / name).string())); }

    GameHarness game{pickerOptions(false)};
    PointerDriver pointer{game};
    std::shared_ptr<McComboBox> picker;
    std::filesystem::path folder;
};

}  // namespace

TEST_F(PickerShots, OpenOverTheStartScreenThenJapanese) {
    shot("picker_closed.png");
    pointer.overBox(*picker);
    pointer.step(2);
    const auto& japanese = *picker->buttons()[13];
    pointer.overButton(japanese);
    pointer.step();
    shot("picker_open.png");
    pointer.clickButton(japanese);
    pointer.step();
    pointer.away();
    pointer.step(3);
    shot("start_japanese.png");
    pointer.overBox(*picker);
    pointer.step(2);
    shot("picker_open_japanese.png");
}

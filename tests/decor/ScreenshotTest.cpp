// Pictures of the decoration and result screens for a person to look at, written only when
// VAY_DECOR_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "src/studio/Game3.h"
#include "src/studio/HandSkin.h"
#include "src/studio/ItemPanel.h"
#include "src/studio/NailClip.h"
#include "src/studio/ShowSkin.h"
#include "src/studio/Stuff.h"
#include "src/studio/ToolBar.h"
#include "tests/decor/DecorFixture.h"

namespace {

class ScreenshotTest : public DecorFixture {
protected:
    // Skipping here also keeps the test body from running, so `folder` is set in every test that
    // does run. An empty variable counts as unset.
    void SetUp() override {
        const char* dir = std::getenv("VAY_DECOR_SHOTS");
        if (!dir || !*dir) GTEST_SKIP() << "set VAY_DECOR_SHOTS to a folder to write the screenshots";
        folder = dir;
        std::filesystem::create_directories(folder);
    }
    // An EXPECT, so that one picture that cannot be written does not stop the following ones.
    void shot(const std::string& name) { EXPECT_TRUE(game.host().saveScreenshot((folder / name).string())); }
    // Works on the shared feet and not on a screen, so it can run before either screen is opened.
    void decorate() {
        feet->handColorMc()->gotoAndStop(2);
        feet->zjBox()->gotoAndStop(3);
        // Every second nail is painted: nails 0, 2, 4, 6 and 8 get colour frames 1, 3, 5, 7 and 9
        // with patterns 1 to 5.
        for (int i = 0; i < 10; i += 2) {
            NailClip::machineColorOf(feet->nail(i).get())->gotoAndStop(i + 1);
            NailClip::partternOf(feet->nail(i).get())->gotoAndStop(i / 2 + 1);
        }
        struct Place {
            int id;
            double x, y, scale, rotation;
        };
        for (const Place& p : {Place{2, 60, 420, 1.2, -10}, Place{30, 300, 380, 1, 8}, Place{87, 380, 620, 0.9, 0},
                               Place{46, 110, 600, 1.1, 15}, Place{9, 240, 520, 1, -5}}) {
            auto s = game.library().createAs<Stuff>("Stuff" + std::to_string(p.id));
            s->id = std::to_string(p.id);
            s->setName("stuff");
            // Frame 2 is the open look; frame 1 would show the lock.
            s->gotoAndStop(2);
            s->setX(p.x);
            s->setY(p.y);
            s->setScaleX(p.scale);
            s->setScaleY(p.scale);
            s->setRotation(p.rotation);
            feet->stuffBox()->addChild(s);
        }
    }
    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, DecorationScreen) {
    decorate();
    // Stored before the screen opens; the drawer picture then has four colours and the add slot
    // fifth.
    storeColours(4);
    ASSERT_TRUE(openGame3());
    shot("decor_start.png");
    // A sticker dropped on the feet, with its bar.
    tapItem(1);
    advance(700);
    auto b = feet->handColorMc()->getBounds(nullptr);
    // The new sticker is still being dragged after the tap, so it is carried to a point 55 %
    // across the feet and a second press and release there drops it.
    move(b.x + b.width * 0.55, 330);
    down(b.x + b.width * 0.55, 330);
    up(b.x + b.width * 0.55, 330);
    advance(300);
    shot("decor_sticker_bar.png");
    // The custom-colour page, the drawer open, and a page scrolled.
    auto s5 = screen->getChildAs<engine::MovieClip>("main_panel")->getChildByName("s5");
    auto c = centre(*s5);
    down(c.x, c.y);
    up(c.x, c.y);
    auto arrow = screen->getChildByName("arr_bt");
    c = centre(*arrow);
    down(c.x, c.y);
    up(c.x, c.y);
    advance(300);
    shot("decor_colours_drawer.png");
    auto s4 = screen->getChildAs<engine::MovieClip>("main_panel")->getChildByName("s4");
    c = centre(*s4);
    down(c.x, c.y);
    up(c.x, c.y);
    // Set directly instead of by a drag, so that no glide is left running when the picture is
    // taken.
    screen->itemPanel()->setY(-1300);
    advance(300);
    shot("decor_page4.png");
}

TEST_F(ScreenshotTest, ResultScreen) {
    decorate();
    ASSERT_TRUE(openShowSkin());
    shot("result.png");
    result->savePicture();
    frames(2);
    // The recording dialog keeps the bytes in memory; this must hold before the first offer is
    // read.
    ASSERT_FALSE(services.saveDialog.offers().empty());
    const auto& bytes = services.saveDialog.offers()[0].bytes;
    // Binary mode, since a text mode may change bytes of the JPEG on some platforms.
    std::FILE* f = std::fopen((folder / "Vayrelle.jpg").string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

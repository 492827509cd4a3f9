// Opens the real window under a private Xvfb and checks that what it presents is what the
// scene draws. Skipped where Xvfb is not installed.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/host/SdlHost.h"
#include "engine/render/Render.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/Xvfb.h"

using namespace engine;

namespace {

// The real window on a private X server, with the game's fonts and pictures.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.ready()) GTEST_SKIP() << "Xvfb not available";
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Render::init(std::string(VAY_SOURCE_DIR) + "/assets");
    }
    test::Xvfb x;
};

}  // namespace

TEST_F(WindowTest, PresentsWhatTheSceneDraws) {
    auto stage = std::make_shared<Stage>();
    auto root = std::make_shared<MovieClip>();
    root->setName("root");
    auto left = std::make_shared<Sprite>();
    left->graphics().beginFill(0xE75A9A);
    left->graphics().drawRect(0, 0, 640, 768);
    auto right = std::make_shared<Sprite>();
    right->graphics().beginFill(0x9BE3C8);
    right->graphics().drawRect(640, 0, 640, 768);
    root->addChild(left);
    root->addChild(right);
    stage->addChild(root);

    SdlHost host(stage, SdlHost::Options{});
    ASSERT_TRUE(host.open());
    host.runFrames(3);
    auto px = host.readWindowPixels();
    ASSERT_EQ(px.width, 1280);
    ASSERT_EQ(px.height, 768);
    auto at = [&](int x, int y) { return px.argb[static_cast<size_t>(y) * px.width + x] & 0xFFFFFF; };
    EXPECT_EQ(at(100, 400), 0xE75A9Au);
    EXPECT_EQ(at(1100, 400), 0x9BE3C8u);

    // A change shows up in the next frame.
    left->setVisible(false);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(100, 400), 0xFFFFFFu);

    // A small change is drawn and shown on its own; the rest of the window stays as it was.
    auto dot = std::make_shared<Sprite>();
    dot->graphics().beginFill(0x5B3A55);
    dot->graphics().drawRect(900, 300, 40, 40);
    root->addChild(dot);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(910, 310), 0x5B3A55u);
    EXPECT_EQ(at(1100, 400), 0x9BE3C8u);
    EXPECT_EQ(at(100, 400), 0xFFFFFFu);
    dot->setX(-200);
    host.runFrames(1);
    px = host.readWindowPixels();
    EXPECT_EQ(at(910, 310), 0x9BE3C8u);
    EXPECT_EQ(at(710, 310), 0x5B3A55u);
}

TEST_F(WindowTest, AFrameSurfaceThatBreaksIsMadeAgainAndShownInTheSameTick) {
    auto stage = std::make_shared<Stage>();
    auto pink = std::make_shared<Sprite>();
    pink->graphics().beginFill(0xE75A9A);
    pink->graphics().drawRect(0, 0, 1280, 768);
    stage->addChild(pink);
    SdlHost host(stage, SdlHost::Options{});
    ASSERT_TRUE(host.open());
    host.runFrames(2);

    test::breakWithAnUncheckedGradient(host.frameSurface());
    ASSERT_EQ(cairo_surface_status(host.frameSurface()), CAIRO_STATUS_NO_MEMORY);
    pink->graphics().clear();
    pink->graphics().beginFill(0x9BE3C8);
    pink->graphics().drawRect(0, 0, 1280, 768);
    host.runFrames(1);
    EXPECT_EQ(host.frameRemakes(), 1u);
    auto px = host.readWindowPixels();
    ASSERT_EQ(px.width, 1280);
    EXPECT_EQ(px.argb[static_cast<size_t>(400) * px.width + 640] & 0xFFFFFF, 0x9BE3C8u);
}

// The window opens without the compose table; programs the game starts later (the browser)
// must still find the user's own setting, or none when there was none.
TEST_F(WindowTest, OpeningLeavesTheComposeSettingAsItWas) {
    for (const char* before : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
        if (before)
            setenv("XCOMPOSEFILE", before, 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            SdlHost host(std::make_shared<Stage>(), SdlHost::Options{});
            ASSERT_TRUE(host.open());
            const char* after = std::getenv("XCOMPOSEFILE");
            if (before) {
                ASSERT_TRUE(after);
                EXPECT_STREQ(after, before);
            } else {
                EXPECT_EQ(after, nullptr) << after;
            }
        }
    }
    unsetenv("XCOMPOSEFILE");
}

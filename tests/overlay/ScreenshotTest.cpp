// Pictures of the resume panel, the exit panel and the no-network dialog for a person to look at,
// written only when VAY_OVERLAY_SHOTS names a folder.

#include <cstdlib>
#include <filesystem>

#include "engine/display/Stage.h"
#include "engine/host/FrameLoop.h"
#include "engine/render/Render.h"
#include "src/shell/CaptionClip.h"
#include "src/shell/NNetwork.h"
#include "src/shell/main.h"
#include "tests/overlay/OverlayFixture.h"

namespace {

// Writes pictures and compares nothing; a test fails only if start-up or the saving of a file
// does.
class OverlayShots : public OverlayFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VAY_OVERLAY_SHOTS");
        // Skipping in SetUp keeps the test body from running, so ordinary runs build no game here.
        // An empty value counts as not set.
        if (!dir || !*dir) GTEST_SKIP() << "set VAY_OVERLAY_SHOTS to a folder to write the screenshots";
        folder = dir;
        std::filesystem::create_directories(folder);
        start();
        // After the harness, which resets the text measurer: captions fit with the real one.
        engine::Render::init(GameHarness::assetRoot().string());
        toStartScreen();
    }
    // Saves what the last frame drew, so a test runs its frames before calling this.
    void shot(const std::string& name) { EXPECT_TRUE(game->host().saveScreenshot((folder / name).string())); }
    std::filesystem::path folder;
};

TEST_F(OverlayShots, ResumePanel) {
    focus(false);
    // Activation leaves the resume panel open, so the picture shows it as a player finds it on
    // coming back.
    focus(true);
    game->frames(2);
    shot("overlay_resume.png");
}

TEST_F(OverlayShots, ExitPanel) {
    key(engine::keys::BACK);
    game->frames(2);
    shot("overlay_exit.png");
}

TEST_F(OverlayShots, NoNetworkDialog) {
    // Opens the dialog directly, with no service or caption needed.
    NNetwork::showOffline(std::static_pointer_cast<engine::Stage>(game->stage().shared_from_this()));
    game->frames(2);
    shot("overlay_nonet.png");
}

TEST_F(OverlayShots, CaptionClipsAndTheUnlockClip) {
    // Counts only the clips that could be made, so a missing one leaves no gap in the grid.
    int i = 0;
    for (const auto& [name, spec] : CaptionClip::family()) {
        auto clip = game->library().create(name);
        if (!clip) continue;
        clip->setScaleX(0.75);
        clip->setScaleY(0.75);
        // Four clips to a row, 230 apart across and 100 down. The sixth clip has i = 5, which
        // gives x = 20 + 1 * 230 = 250 and y = 20 + 1 * 100 = 120.
        clip->setX(20 + (i % 4) * 230);
        clip->setY(20 + (i / 4) * 100);
        game->root()->addChild(clip);
        ++i;
    }
    // Two copies one above the other, at y 40 and 300, to show both states of the unlock clip in
    // one picture.
    for (int k = 0; k < 2; ++k) {
        auto unlock = game->library().createAs<engine::MovieClip>("Symbol127_6");
        unlock->setX(960);
        unlock->setY(40 + k * 260);
        game->root()->addChild(unlock);
        game->frames(1);
        // The second copy goes to frame 2, the unlocked look, only after a frame has run, so that
        // its own first-frame code is already done.
        if (k == 1) unlock->gotoAndStop(2);
    }
    game->frames(2);
    shot("overlay_captions.png");
}

}  // namespace

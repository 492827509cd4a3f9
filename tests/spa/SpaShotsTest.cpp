// Pictures of the foot spa at every step of a visit, for a person to look at, written only
// when VAY_SPA_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Render.h"
#include "tests/spa/SpaFixture.h"

namespace {

class SpaShots : public SpaFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("VAY_SPA_SHOTS");
        if (!dir || !*dir) GTEST_SKIP() << "set VAY_SPA_SHOTS to a folder to write the screenshots";
        folder = dir;
        std::filesystem::create_directories(folder);
        engine::Render::init(GameHarness::assetRoot().string());
        ASSERT_TRUE(game.toStartScreen());
        walkIn("play2");
    }
    void shot(const std::string& name) { EXPECT_TRUE(game.host().saveScreenshot((folder / name).string())); }
    std::filesystem::path folder;
};

TEST_F(SpaShots, EveryStepOfTheSecondLevel) {
    int k = 0;
    for (int guard = 0; guard < 30 && scene->nxtVar < SpaSteps::FINISHED; ++guard) {
        const int n = scene->nxtVar;
        ASSERT_TRUE(waitArmed(n));
        ASSERT_TRUE(pick(n));
        game.frames(2);
        shot("spa-" + std::to_string(++k) + "-step" + std::to_string(n) + "-picked.png");
        // Back to the armed state is not possible once picked, so play the step from here.
        const int pass = scene->legcount;
        auto stepOver = [&] { return scene->nxtVar != n || scene->legcount != pass; };
        if (SpaSteps::isRubTool(n)) {
            auto spots = scene->spotsOf(n);
            for (int round = 0; round < 10; ++round)
                for (const auto& spot : spots) rub(*spot, 2);
            shot("spa-" + std::to_string(k) + "-step" + std::to_string(n) + "-rubbing.png");
        }
        playPicked(n);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitFor(stepOver, 8000)) << "step " << n;
        game.advance(600);
        shot("spa-" + std::to_string(k) + "-step" + std::to_string(n) + "-done.png");
    }
    game.advance(1500);
    shot("spa-finished.png");
}

}  // namespace

// The foot spa drawn every frame as the window draws it: the pictures a step shows first are
// asked of the picture cache's worker while its tray slides in, and each stage of a rubbed
// spot is asked for before it shows, even when the cache let the made ones go. What is checked
// is that a raster is made or on its way, never how fast the worker is.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/ClipDefinition.h"
#include "engine/display/Picture.h"
#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "tests/spa/SpaFixture.h"

namespace {

using engine::Matrix;
using engine::Placement;
using engine::Render;

class SpaAhead : public SpaFixture {
protected:
    void SetUp() override {
        Render::init(GameHarness::assetRoot().string());
        Render::pictures().clear();
        Render::renderer().forgetFrame();
        game.host().setFrameWrapper([this](const std::function<void()>& tick) {
            tick();
            Render::renderer().renderIfChanged(*game.host().stage(), window_.get());
        });
        SpaFixture::SetUp();
    }
    void TearDown() override { game.host().setFrameWrapper(nullptr); }

    // Whether the exact raster of `file` drawn through `m` (the window is the stage 1:1) is
    // made or on its way.
    static bool asked(const std::string& file, const Matrix& m) {
        const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        engine::PictureCache& cache = Render::pictures();
        return cache.cachedExact(file, sx, sy) || cache.pending(file, sx, true, sy);
    }
    static bool asked(const engine::MovieClip& clip, const Placement& p) {
        return asked(p.content.picture, Matrix::scaling(p.scaleX, p.scaleY).then(clip.concatenatedMatrix()));
    }
    // The pictures a clip's frames show after its first, in frame order.
    static std::vector<Placement> stages(const engine::MovieClip& clip) {
        std::vector<Placement> out;
        for (const Placement& p : clip.definition()->placements)
            if (p.content.kind == engine::PlacedContent::Kind::Picture && p.firstFrame > 1) out.push_back(p);
        std::sort(out.begin(), out.end(),
                  [](const Placement& a, const Placement& b) { return a.firstFrame < b.firstFrame; });
        return out;
    }
    // Every picture in `obj`'s tree, hidden ones included.
    static void pictures(const engine::DisplayObject& obj, std::vector<const engine::Picture*>& out) {
        if (auto* pic = dynamic_cast<const engine::Picture*>(&obj)) out.push_back(pic);
        if (auto* box = dynamic_cast<const engine::DisplayObjectContainer*>(&obj))
            for (const auto& child : box->children()) pictures(*child, out);
    }

    engine::SurfacePtr window_ = engine::makeImageSurface(1280, 768);
};

TEST_F(SpaAhead, AStepsFirstPicturesAreAskedForWhileItsTrayComesIn) {
    playUntil(3);
    ASSERT_FALSE(HasFatalFailure());
    // Everything made so far is let go; then the soap's step is offered.
    Render::pictures().clear();
    playStep();
    ASSERT_EQ(scene->nxtVar, 4);
    ASSERT_FALSE(armed(item(4))) << "the tray is still on its way in";
    auto foam = leg("place41");
    ASSERT_TRUE(foam);
    ASSERT_EQ(foam->currentFrame(), 1);
    for (const Placement& p : stages(*foam)) {
        if (p.firstFrame <= 1 + engine::Renderer::kFramesAhead) {
            EXPECT_TRUE(asked(*foam, p)) << p.content.picture;
        }
    }
    auto loader = child("loader");
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->visible());
    std::vector<const engine::Picture*> parts;
    pictures(*loader, parts);
    ASSERT_FALSE(parts.empty());
    for (const engine::Picture* part : parts)
        EXPECT_TRUE(asked(part->file().string(), part->concatenatedMatrix())) << part->file();
}

TEST_F(SpaAhead, EachStageOfARubbedSpotIsAskedForBeforeItShows) {
    playUntil(4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitArmed(4));
    ASSERT_TRUE(pick(4));
    auto foam = leg("place41");
    ASSERT_TRUE(foam);
    const std::vector<Placement> stage = stages(*foam);
    ASSERT_GE(stage.size(), 3u);
    const engine::Point c = centre(*foam);
    int checked = 0;
    for (int k = 0; k < 400 && scene->nxtVar == 4; ++k) {
        moveTo({c.x + (k % 2 ? 4 : -4), c.y + (k % 3) - 1});
        // The cache lets go of everything once the rubbing has begun: from the next stage on,
        // what lies within reach ahead is asked for again.
        if (k == 0) Render::pictures().clear();
        const int frame = foam->currentFrame();
        if (frame < stage[1].firstFrame) continue;
        auto next = std::find_if(stage.begin(), stage.end(), [&](const Placement& p) { return p.firstFrame > frame; });
        if (next == stage.end() || next->firstFrame > frame + engine::Renderer::kFramesAhead) continue;
        EXPECT_TRUE(asked(*foam, *next)) << next->content.picture << " at frame " << frame;
        ++checked;
    }
    EXPECT_GE(foam->currentFrame(), stage[3].firstFrame) << "the foam never reached its fourth stage";
    EXPECT_GT(checked, 0);
}

}  // namespace

// The chooser's header comes to rest under the mode choice's title and draws that title over
// itself at the same spot, so a child sees the title whole rather than cut by the header.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/display/Stage.h"
#include "engine/render/CairoHandles.h"
#include "engine/render/Render.h"
#include "src/studio/UITransitionPage.h"
#include "tests/support/GameHarness.h"

namespace {

// The title's lettering and the cloud around it on the mode choice's backdrop, above where the
// header shows, in stage pixels.
constexpr int kTitleX = 440, kTitleY = 24, kTitleW = 400, kTitleH = 100;

engine::SurfacePtr frame(GameHarness& game) {
    engine::SurfacePtr surface = engine::makeImageSurface(1280, 768);
    engine::Render::renderer().renderStage(*game.host().stage(), surface.get());
    cairo_surface_flush(surface.get());
    return surface;
}

// The share of the title's pixels whose channels differ by more than rounding.
double titleDifference(cairo_surface_t* a, cairo_surface_t* b) {
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int off = 0;
    for (int y = kTitleY; y < kTitleY + kTitleH; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * stride);
        const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * stride);
        for (int x = kTitleX; x < kTitleX + kTitleW; ++x) {
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = std::max(d, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
            if (d > 8) ++off;
        }
    }
    return double(off) / (kTitleW * kTitleH);
}

}  // namespace

TEST(ChooserTitle, AtRestTheChooserShowsTheModeChoicesTitleWhole) {
    GameHarness game;
    engine::Render::init(GameHarness::assetRoot().string());
    ASSERT_TRUE(game.toStartScreen());
    game.advance(1500);
    ASSERT_TRUE(game.press("play_btn"));
    ASSERT_EQ(game.rootLabel(), "levelselect");
    game.advance(500);
    const engine::SurfacePtr modeChoice = frame(game);

    ASSERT_TRUE(game.press("game1_mc"));
    game.advance(2500);  // slid in, its buttons grown
    auto chooser = game.findAs<UITransitionPage>("transMc");
    ASSERT_TRUE(chooser && chooser->acceptsTap());
    const engine::SurfacePtr open = frame(game);
    EXPECT_LT(titleDifference(modeChoice.get(), open.get()), 0.01);
}

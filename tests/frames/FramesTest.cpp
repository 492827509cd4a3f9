// The window's frames, drawn as the window draws them (only what changed, leaving out what an
// opaque leaf hides), show the same pictures as whole frames drawn leaf by leaf, on the game's
// busiest screens while a player works on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Stage.h"
#include "engine/render/Render.h"
#include "src/shell/main.h"
#include "src/studio/Game1.h"
#include "src/studio/Game2.h"
#include "tests/frames/ScreenDrivers.h"

namespace {

using engine::Render;

// Every frame into a kept window frame; every few frames, a whole frame drawn afresh with every
// leaf by a second renderer, compared pixel by pixel.
class FrameCheck {
public:
    explicit FrameCheck(engine::HeadlessHost& host)
        : host_(host), window_(engine::makeImageSurface(1280, 768)), reference_(Render::pictures()) {
        reference_.setSkipCovered(false);
        Render::renderer().forgetFrame();
        host_.setFrameWrapper([this](const std::function<void()>& tick) {
            tick();
            Render::renderer().renderIfChanged(*host_.stage(), window_.get());
            if (++frames_ % kEvery == 0) compare();
        });
    }
    ~FrameCheck() { host_.setFrameWrapper(nullptr); }

    // Pixels whose channels differ by more than rounding, as a share of the frame, at worst.
    double worstShare() const { return worst_; }
    int checks() const { return checks_; }
    std::string worstAt() const { return worstAt_; }

    void compare() {
        engine::SurfacePtr fresh = engine::makeImageSurface(1280, 768);
        reference_.renderStage(*host_.stage(), fresh.get());
        cairo_surface_flush(window_.get());
        const int stride = cairo_image_surface_get_stride(fresh.get());
        const unsigned char* a = cairo_image_surface_get_data(window_.get());
        const unsigned char* b = cairo_image_surface_get_data(fresh.get());
        long off = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < 768; ++y) {
            const auto* ra = reinterpret_cast<const std::uint32_t*>(a + y * stride);
            const auto* rb = reinterpret_cast<const std::uint32_t*>(b + y * stride);
            for (int x = 0; x < 1280; ++x) {
                if (ra[x] == rb[x]) continue;
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    d = std::max(d, std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF)));
                if (d > kRounding) {
                    if (firstX < 0) firstX = x, firstY = y;
                    ++off;
                }
            }
        }
        ++checks_;
        const double share = double(off) / (1280.0 * 768.0);
        if (share > worst_) {
            worst_ = share;
            worstAt_ = "frame " + std::to_string(frames_) + ", first at " + std::to_string(firstX) + "," +
                       std::to_string(firstY);
        }
    }

private:
    static constexpr int kEvery = 7;
    static constexpr int kRounding = 2;
    engine::HeadlessHost& host_;
    engine::SurfacePtr window_;
    engine::Renderer reference_;
    int frames_ = 0, checks_ = 0;
    double worst_ = 0;
    std::string worstAt_;
};

// Cached drawings that only moved are put down at whole pixels, so an edge may land a pixel
// away from where a fresh drawing puts it: a few such pixels are rounding too.
constexpr double kAllowedShare = 0.002;

void expectSame(const FrameCheck& check) {
    EXPECT_GT(check.checks(), 5);
    EXPECT_LE(check.worstShare(), kAllowedShare) << check.worstAt();
}

TEST(WindowFrames, ColourMachineFromOpeningToMix) {
    drivers::Decoration d;
    FrameCheck check(d.game.host());
    ASSERT_TRUE(d.openMachine());
    d.assemble();
    d.mix(1, 3, 4);
    check.compare();
    expectSame(check);
}

TEST(WindowFrames, DecorationWithStickersCarriedAboutAndEveryPage) {
    drivers::Decoration d;
    FrameCheck check(d.game.host());
    for (int k = 0; k < 6; ++k) drivers::placeSticker(d, k, k % 2 ? 30 : 0);
    drivers::everyPanelPage(d);
    d.game.advance(1500);
    check.compare();
    expectSame(check);
}

TEST(WindowFrames, NailCarePolishAndThePauseOverlay) {
    GameHarness game;
    FrameCheck check(game.host());
    auto care = drivers::openNailCare(game);
    ASSERT_TRUE(care);
    drivers::tap(game, care->getChildByName("tool")->localToGlobal({0, 0}));
    drivers::overNails(game, 16);
    drivers::tapChild(game, *care, "nextBt");
    auto polish = drivers::shown<Game2>(game);
    ASSERT_TRUE(polish);
    game.advance(600);
    if (auto box = polish->getChildAs<engine::MovieClip>("colorBox"))
        if (auto b = box->getChildByName("btid6")) drivers::tap(game, drivers::centre(*b));
    drivers::overNails(game, 4);
    for (int i = 0; i < 100 && game.root()->preloaderActive.toBool(); ++i) game.advance(100);
    game.focus(false);
    game.advance(2000);
    game.focus(true);
    game.advance(1000);
    check.compare();
    expectSame(check);
}

TEST(WindowFrames, SpaRubbing) {
    drivers::Spa s;
    s.SetUp();
    FrameCheck check(s.game.host());
    s.playUntil(4);
    ASSERT_TRUE(s.waitArmed(4));
    ASSERT_TRUE(s.pick(4));
    s.rub(drivers::centre(*s.leg("place41")), 120);
    check.compare();
    expectSame(check);
}

// Window frames drawn with the worker caught up before each: what a frame then rasterises
// itself is what was not asked for ahead.
class OnTheSpot {
public:
    explicit OnTheSpot(engine::HeadlessHost& host) : host_(host), window_(engine::makeImageSurface(1280, 768)) {
        // What games before this one (earlier tests in the process) made ahead and never drew
        // takes no room from what this one makes ahead.
        Render::pictures().clear();
        Render::renderer().forgetFrame();
        host_.setFrameWrapper([this](const std::function<void()>& tick) {
            Render::pictures().settle();
            const std::uint64_t before = Render::pictures().renderCount();
            tick();
            Render::renderer().renderIfChanged(*host_.stage(), window_.get());
            if (counting) made += Render::pictures().renderCount() - before;
        });
    }
    ~OnTheSpot() { host_.setFrameWrapper(nullptr); }

    bool counting = false;
    std::uint64_t made = 0;

private:
    engine::HeadlessHost& host_;
    engine::SurfacePtr window_;
};

TEST(WindowFrames, WhatNailCareShowsAsThePlayerWorksIsMadeAhead) {
    GameHarness game;
    OnTheSpot spot(game.host());
    auto care = drivers::openNailCare(game);
    ASSERT_TRUE(care);
    // The held tool's sign, the progress bar over each nail, the next button at the end.
    spot.counting = true;
    drivers::tap(game, care->getChildByName("tool")->localToGlobal({0, 0}));
    drivers::overNails(game, 16);
    EXPECT_TRUE(care->getChildByName("nextBt")->visible());
    EXPECT_EQ(spot.made, 0u);
}

}  // namespace

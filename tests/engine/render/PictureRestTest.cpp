// Pictures drawn from rasters made ahead by the cache's worker, and from stepped rasters while
// their scale moves then exact ones once it rests.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/display/ClipDefinition.h"
#include "engine/display/Filters.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Picture.h"
#include "engine/display/Shape.h"
#include "engine/display/SimpleButton.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Bytes of two surfaces of one size, compared; the largest channel difference.
int worstDifference(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 256;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* ra = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const unsigned char* rb = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int x = 0; x < w * 4; ++x) worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
    }
    return worst;
}

class PictureRest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vay-rest-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // Soft edges everywhere, so a raster resampled from another scale differs from an exact one.
        std::ofstream(dir_ / "ring.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
                                            R"(<ellipse cx="30" cy="20" rx="27" ry="17" fill="none" stroke="#2060c0")"
                                            R"( stroke-width="3"/><circle cx="30" cy="20" r="6" fill="#c02060"/></svg>)";
        path_ = (dir_ / "ring.svg").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static constexpr std::size_t kOne = 60 * 40 * 4;  // the picture at scale 1
    static void waitFrames(PictureCache& cache, std::uint64_t n) {
        for (std::uint64_t f = 0; f < n; ++f) cache.beginFrame();
    }
    // The exact raster at `scale` asked for and, unless refused, made and taken in.
    void makeAhead(PictureCache& cache, double scale, bool urgent = false) const {
        cache.prefetch(path_, scale, true, urgent);
        cache.settle();
    }
    // Asked of the worker: still being made, or made and taken in by the frame's start (the
    // worker may be done before the frame that asked has begun).
    bool askedAhead(const PictureCache& cache, double scale) const {
        return cache.pending(path_, scale, true) || cache.cachedExact(path_, scale);
    }

    // A clip of `frames` frames showing the picture up to frame `shownTo`, then the picture at
    // `laterScale` to its end.
    std::shared_ptr<MovieClip> clipShowingTheRing(int frames, int shownTo, double laterScale) const {
        auto def = std::make_shared<ClipDefinition>();
        def->totalFrames = frames;
        Placement shown, later;
        shown.content.kind = later.content.kind = PlacedContent::Kind::Picture;
        shown.content.picture = later.content.picture = path_;
        shown.lastFrame = shownTo;
        later.firstFrame = shownTo + 1;
        later.lastFrame = frames;
        later.scaleX = later.scaleY = laterScale;
        def->placements = {shown, later};
        auto clip = std::make_shared<MovieClip>();
        clip->setDefinition(def);
        return clip;
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(PictureRest, ARasterMadeAheadIsTheOneThatWouldBeDrawnHere) {
    PictureCache ahead, here;
    for (double scale : {0.7, 1.0, 1.37}) {
        SCOPED_TRACE(scale);
        ahead.prefetch(path_, scale, true);
        EXPECT_TRUE(ahead.pending(path_, scale, true));
        ahead.settle();
        EXPECT_FALSE(ahead.pending(path_, scale, true));
        const PictureCache::Raster* made = ahead.cachedExact(path_, scale);
        ASSERT_TRUE(made);
        PictureCache::Held drawn = here.holdExact(path_, scale);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(made->scale, drawn->scale);
        EXPECT_EQ(worstDifference(made->surface.get(), drawn->surface.get()), 0);
    }
    EXPECT_EQ(ahead.prefetchCount(), 3u);
    // Asked for while on its way, a raster is waited for (or made here), never made twice.
    ahead.prefetch(path_, 2.5, true);
    EXPECT_TRUE(ahead.holdExact(path_, 2.5));
    ahead.settle();
    EXPECT_EQ(ahead.renderCount(), 4u);
    EXPECT_EQ(ahead.rasterCount(), 4u);
}

TEST_F(PictureRest, MakingAheadNeverPushesOutWhatWasDrawnLately) {
    const std::size_t one = 60 * 40 * 4;  // the picture at scale 1
    PictureCache cache(one * 3 / 2);
    cache.beginFrame();
    ASSERT_TRUE(cache.holdExact(path_, 1));
    cache.prefetch(path_, 1.0 / 1.1, true);  // fits beside it? no: it would push the drawn one out
    EXPECT_FALSE(cache.pending(path_, 1.0 / 1.1, true));
    // Drawn long ago, it makes room.
    for (std::uint64_t f = 0; f < PictureCache::kRecentFrames; ++f) cache.beginFrame();
    cache.prefetch(path_, 1.0 / 1.1, true);
    EXPECT_TRUE(cache.pending(path_, 1.0 / 1.1, true));
    cache.settle();
    EXPECT_TRUE(cache.cachedExact(path_, 1.0 / 1.1));
    EXPECT_FALSE(cache.cachedExact(path_, 1));
    // Unreadable pictures are not asked for.
    cache.prefetch((dir_ / "missing.svg").string(), 1, true);
    EXPECT_FALSE(cache.pending((dir_ / "missing.svg").string(), 1, true));
}

TEST_F(PictureRest, WhatWasMadeAheadWaitsForItsDrawAndAStepIsItsOwnExactRaster) {
    const std::size_t one = 60 * 40 * 4;
    PictureCache cache(one * 3 / 2);
    for (std::uint64_t f = 0; f <= PictureCache::kRecentFrames; ++f) cache.beginFrame();
    cache.prefetch(path_, 1, true);
    cache.settle();
    ASSERT_TRUE(cache.cachedExact(path_, 1));
    // Another one made ahead doesn't push out the first before it is drawn.
    for (std::uint64_t f = 0; f <= PictureCache::kRecentFrames; ++f) cache.beginFrame();
    cache.prefetch(path_, 0.95, true);
    cache.settle();
    EXPECT_TRUE(cache.cachedExact(path_, 1));
    EXPECT_FALSE(cache.cachedExact(path_, 0.95));
    // At a step, exact and stepped are one raster.
    const auto renders = cache.renderCount();
    EXPECT_EQ(cache.hold(path_, 1).get(), cache.holdExact(path_, 1).get());
    EXPECT_EQ(cache.renderCount(), renders);
}

// A 200 × 120 stage of its own, with its own cache and renderer, drawn as the window does.
struct SmallStage {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    PictureCache cache;
    Renderer renderer{cache};
    SurfacePtr window = makeImageSurface(200, 120);
    explicit SmallStage(std::size_t budget = PictureCache::kDefaultBudget) : cache(budget) {
        stage->setStageSize(200, 120);
    }
    bool frame() {
        stage->dispatchEnterFrame();
        return renderer.renderIfChanged(*stage, window.get());
    }
    // The stage drawn whole by another renderer with a cache of its own.
    int differenceFromAFreshFrame() const {
        PictureCache freshCache;
        Renderer fresh(freshCache);
        SurfacePtr frame = makeImageSurface(200, 120);
        fresh.renderStage(*stage, frame.get());
        return worstDifference(window.get(), frame.get());
    }
};

// A picture at scale 0.8 (one nothing else asks for), `x` across.
std::shared_ptr<Picture> pictureAt(const std::string& path, double x) {
    auto pic = Picture::load(path);
    if (!pic) return nullptr;
    pic->setX(x);
    pic->setScaleX(0.8);
    pic->setScaleY(0.8);
    return pic;
}

// A picture on the stage that can't be seen yet, and how it comes to show.
struct WaitingCase {
    const char* what;
    std::function<void(Picture&, Sprite&, bool)> show;  // false: as it waits; true: shown
};

TEST_F(PictureRest, APictureWaitingToShowIsMadeAheadAndShowsWithoutADrawOnTheSpot) {
    const WaitingCase cases[] = {
        {"left of the stage", [](Picture& p, Sprite&, bool on) { p.setX(on ? 20 : -300); }},
        {"below the stage", [](Picture& p, Sprite&, bool on) { p.setY(on ? 10 : 400); }},
        {"in a sprite off the stage", [](Picture&, Sprite& s, bool on) { s.setX(on ? 0 : 500); }},
    };
    for (const WaitingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmallStage small;
        auto holder = std::make_shared<Sprite>();
        auto pic = pictureAt(path_, 20);
        ASSERT_TRUE(pic);
        c.show(*pic, *holder, false);
        holder->addChild(pic);
        small.stage->addChild(holder);
        small.frame();
        EXPECT_TRUE(askedAhead(small.cache, 0.8)) << "asked of the worker while it waits";
        small.cache.settle();
        ASSERT_TRUE(small.cache.cachedExact(path_, 0.8));
        const auto renders = small.cache.renderCount();
        c.show(*pic, *holder, true);
        EXPECT_TRUE(small.frame());
        EXPECT_EQ(small.cache.renderCount(), renders) << "drawn from the raster made ahead";
        EXPECT_EQ(small.differenceFromAFreshFrame(), 0);
    }
}

// A sprite holding `inside`, masked by a shape on `stage` over the stage's left quarter.
std::shared_ptr<Sprite> maskedHolder(Stage& stage, std::shared_ptr<DisplayObject> inside) {
    auto holder = std::make_shared<Sprite>();
    holder->addChild(std::move(inside));
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 50, 120);
    stage.addChild(mask);
    holder->setMask(mask);
    return holder;
}

// A picture inside an object composited whole (masked, filtered) shows on every frame as any
// other: while frames are drawn elsewhere, what is made in case never takes its raster's room.
TEST_F(PictureRest, APictureInsideAMaskedOrFilteredObjectCountsAsShownWhileFramesDrawElsewhere) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Sprite>(SmallStage&, std::shared_ptr<Picture>)> hold;
    };
    const Case cases[] = {
        {"in a masked sprite", [](SmallStage& s, std::shared_ptr<Picture> pic) { return maskedHolder(*s.stage, pic); }},
        {"in a filtered sprite", [](SmallStage&, std::shared_ptr<Picture> pic) {
             auto holder = std::make_shared<Sprite>();
             holder->addChild(pic);
             holder->setFilters({GlowFilter{}});
             return holder;
         }},
        {"a button's state in a masked sprite",
         [](SmallStage& s, std::shared_ptr<Picture> pic) {
             auto button = std::make_shared<SimpleButton>();
             button->setUpState(pic);
             return maskedHolder(*s.stage, button);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallStage small(kOne * 3 / 2);
        auto pic = Picture::load(path_);
        ASSERT_TRUE(pic);
        small.stage->addChild(c.hold(small, pic));
        auto mover = std::make_shared<Shape>();
        mover->graphics().beginFill(0x336699);
        mover->graphics().drawRect(0, 0, 10, 10);
        mover->setY(100);
        small.stage->addChild(mover);
        small.frame();
        ASSERT_TRUE(small.cache.cachedExact(path_, 1));
        for (std::uint64_t f = 1; f <= PictureCache::kRecentFrames + 2; ++f) {
            mover->setX(100 + double(f % 2));
            ASSERT_TRUE(small.frame());
        }
        small.cache.prefetch(path_, 0.95, true);
        EXPECT_TRUE(small.cache.cachedExact(path_, 1)) << "the raster on show stays";
        EXPECT_FALSE(small.cache.pending(path_, 0.95, true)) << "no room taken from it";
        small.cache.settle();
    }
}

TEST_F(PictureRest, APictureUnderACoverIsAskedForOnceNotOnEveryFrameItsAreaIsDrawn) {
    SmallStage small;
    auto pic = pictureAt(path_, 20);
    ASSERT_TRUE(pic);
    auto cover = std::make_shared<Shape>();
    cover->graphics().beginFill(0x336699);
    cover->graphics().drawRect(0, 0, 200, 120);
    auto mover = std::make_shared<Shape>();
    mover->graphics().beginFill(0xFFFFFF, 0.5);
    mover->graphics().drawRect(0, 0, 10, 10);
    small.stage->addChild(pic);
    small.stage->addChild(cover);
    small.stage->addChild(mover);
    small.frame();
    EXPECT_TRUE(small.cache.pending(path_, 0.8, true)) << "what the cover hides shows soon";
    small.cache.settle();
    const auto asks = small.cache.askCount();
    // Each frame draws over the picture's place, under the cover: nothing is asked again.
    for (int i = 1; i <= 5; ++i) {
        mover->setX(20 + 4 * i);
        EXPECT_TRUE(small.frame());
    }
    EXPECT_EQ(small.cache.askCount(), asks);
    // Once the cache lets rasters go, it is asked for again.
    small.cache.clear();
    mover->setX(50);
    small.frame();
    EXPECT_TRUE(small.cache.pending(path_, 0.8, true));
}

TEST_F(PictureRest, AWaitingPictureIsAskedForAgainOnceTheCacheLetsItsRasterGo) {
    // What waits: the picture itself off the stage, or a clip made ready off the stage that
    // shows it on a later frame.
    struct Waiting {
        const char* what;
        std::function<std::shared_ptr<DisplayObject>(const std::string&)> make;
        bool onStage;
    };
    const Waiting waiting[] = {
        {"a picture off the stage",
         [](const std::string& path) -> std::shared_ptr<DisplayObject> { return pictureAt(path, -300); }, true},
        {"a clip made ready off the stage", [](const std::string& path) -> std::shared_ptr<DisplayObject> {
            auto def = std::make_shared<ClipDefinition>();
            def->totalFrames = 2;
            Placement p;
            p.content.kind = PlacedContent::Kind::Picture;
            p.content.picture = path;
            p.scaleX = p.scaleY = 0.8;
            p.firstFrame = p.lastFrame = 2;
            def->placements.push_back(p);
            auto clip = std::make_shared<MovieClip>();
            clip->setDefinition(def);
            clip->stop();
            return clip;
        }, false},
    };
    for (const Waiting& w : waiting) {
        SCOPED_TRACE(w.what);
        SmallStage small;
        auto shown = Picture::load(path_);
        ASSERT_TRUE(shown);
        small.stage->addChild(shown);
        auto waits = w.make(path_);
        if (w.onStage)
            small.stage->addChild(waits);
        else
            small.renderer.prefetch(*waits);
        small.frame();
        small.cache.settle();
        ASSERT_TRUE(small.cache.cachedExact(path_, 0.8));
        // Something else changes: what was asked for is there, nothing is asked again.
        shown->setX(5);
        small.frame();
        EXPECT_FALSE(small.cache.pending(path_, 0.8, true));
        small.cache.clear();
        shown->setX(10);
        small.frame();
        EXPECT_TRUE(askedAhead(small.cache, 0.8));
    }
}

// What is added over a frame, and whether the frame beneath it changes too.
struct OnTopCase {
    const char* what;
    std::function<void(SmallStage&, Picture& beneath, std::shared_ptr<DisplayObject> added)> add;
    bool beneathDrawnAgain;
};

std::shared_ptr<DisplayObject> sheet(double alpha) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0x336699, alpha);
    s->graphics().drawRect(10, 5, 180, 110);
    s->graphics().endFill();
    return s;
}

TEST_F(PictureRest, LeavesAddedOverTheLastFrameAreDrawnAloneOverIt) {
    const OnTopCase cases[] = {
        {"a sheet over everything", [](SmallStage& s, Picture&, auto added) { s.stage->addChild(added); }, false},
        {"an opaque sheet hiding what is beneath",
         [](SmallStage& s, Picture&, auto) { s.stage->addChild(sheet(1)); }, false},
        {"a sheet while the picture beneath moves",
         [](SmallStage& s, Picture& p, auto added) {
             s.stage->addChild(added);
             p.setX(25);
         },
         true},
        {"a sheet put beneath", [](SmallStage& s, Picture&, auto added) { s.stage->addChildAt(added, 0); }, true},
    };
    for (const OnTopCase& c : cases) {
        SCOPED_TRACE(c.what);
        SmallStage small;
        auto pic = Picture::load(path_);
        ASSERT_TRUE(pic);
        pic->setX(20);
        pic->setY(10);
        small.stage->addChild(pic);
        small.frame();
        // Drawing the picture again would have to rasterise it again.
        small.cache.clear();
        const auto renders = small.cache.renderCount();
        c.add(small, *pic, sheet(0.5));
        EXPECT_TRUE(small.frame());
        EXPECT_EQ(small.cache.renderCount() - renders, c.beneathDrawnAgain ? 1u : 0u);
        EXPECT_LE(small.differenceFromAFreshFrame(), 1);
    }
}

TEST_F(PictureRest, WhatWaitsUndrawnStaysForAnAskInCaseHoweverLongItWaited) {
    PictureCache cache(kOne * 3 / 2);
    waitFrames(cache, PictureCache::kRecentFrames + 1);
    makeAhead(cache, 1);
    ASSERT_TRUE(cache.cachedExact(path_, 1));
    waitFrames(cache, 2 * PictureCache::kRecentFrames);
    makeAhead(cache, 0.95);
    EXPECT_TRUE(cache.cachedExact(path_, 1));
    EXPECT_FALSE(cache.cachedExact(path_, 0.95));
    // One needed soon goes before it.
    makeAhead(cache, 0.95, true);
    EXPECT_TRUE(cache.cachedExact(path_, 0.95));
    EXPECT_FALSE(cache.cachedExact(path_, 1));
}

TEST_F(PictureRest, OfWhatWaitsUndrawnTheNewestMakesRoomFirst) {
    PictureCache cache(kOne * 5 / 2);
    waitFrames(cache, PictureCache::kRecentFrames + 1);
    // Kept in reserve since long ago, then asked for in case lately: both wait undrawn.
    for (double scale : {1.0, 0.9}) {
        makeAhead(cache, scale);
        waitFrames(cache, PictureCache::kRecentFrames);
    }
    ASSERT_TRUE(cache.cachedExact(path_, 1));
    ASSERT_TRUE(cache.cachedExact(path_, 0.9));
    makeAhead(cache, 0.95, true);
    EXPECT_TRUE(cache.cachedExact(path_, 0.95));
    EXPECT_TRUE(cache.cachedExact(path_, 1));
    EXPECT_FALSE(cache.cachedExact(path_, 0.9));
}

// What a clip may show some day (a frame it is not on) is made in case at the scale it rests
// at, not at every step its scale passes while it moves.
TEST_F(PictureRest, AClipsOtherFramesAreMadeInCaseAtRestNotAtEveryStepOfAZoom) {
    SmallStage small;
    auto clip = clipShowingTheRing(2, 1, 0.5);
    clip->stop();
    small.stage->addChild(clip);
    small.frame();
    small.cache.settle();
    EXPECT_TRUE(small.cache.cachedExact(path_, 0.5)) << "made in case at rest";
    for (double s : {1.1, 1.25, 1.45, 1.6}) {
        clip->setScaleX(s);
        clip->setScaleY(s);
        ASSERT_TRUE(small.frame());
        small.cache.settle();
        EXPECT_FALSE(small.cache.cached(path_, s * 0.5)) << s;
    }
    for (std::uint64_t t = 0; t <= Renderer::kSettleTicks + Renderer::kUpgradeTicks; ++t) small.frame();
    EXPECT_TRUE(askedAhead(small.cache, 0.8)) << "made in case at the scale it rests at";
}

TEST_F(PictureRest, AskingAheadOfAClipNeverPushesOutWhatItShows) {
    // Room for what the clip shows, not beside it for what its later frames show.
    PictureCache cache(kOne * 3 / 2);
    Renderer renderer(cache);
    auto stage = std::make_shared<Stage>();
    stage->setStageSize(200, 120);
    auto clip = clipShowingTheRing(10, 5, 0.95);
    stage->addChild(clip);
    SurfacePtr window = makeImageSurface(200, 120);
    auto tick = [&] {
        stage->dispatchEnterFrame();
        renderer.renderIfChanged(*stage, window.get());
        cache.settle();
    };
    tick();
    ASSERT_TRUE(cache.cachedExact(path_, 1));
    const auto renders = cache.renderCount();
    // Moved on a frame (and over a pixel), the clip asks for frame 6 as needed soon: there is
    // no room, and what it shows stays rather than being made again.
    clip->gotoAndStop(2);
    clip->setX(1);
    tick();
    EXPECT_TRUE(cache.cachedExact(path_, 1));
    EXPECT_FALSE(cache.cachedExact(path_, 0.95));
    EXPECT_EQ(cache.renderCount(), renders);
}

// A frame drawing a picture nothing made ahead lets go what was drawn long ago before what was
// made ahead for later and never drawn (a panel kept for when the game pauses), however long
// that has waited.
TEST_F(PictureRest, AFrameMakesRoomFromWhatWasDrawnLongAgoBeforeWhatWaitsUndrawn) {
    PictureCache cache(kOne * 5 / 2);
    cache.beginFrame();
    makeAhead(cache, 0.95);
    ASSERT_TRUE(cache.holdExact(path_, 1));
    waitFrames(cache, PictureCache::kRecentFrames);
    ASSERT_TRUE(cache.holdExact(path_, 0.9));  // no room beside both
    EXPECT_TRUE(cache.cachedExact(path_, 0.95)) << "what waits undrawn stays";
    EXPECT_FALSE(cache.cachedExact(path_, 1)) << "what was drawn long ago goes";
}

// To fit the budget, an urgent ask (needed within a few frames) lets go what was made ahead in
// case, but not what the last frames showed nor what another urgent ask is waiting for.
TEST_F(PictureRest, AnUrgentAskMakesRoomOnlyFromWhatNoFrameIsAboutToDraw) {
    const std::size_t one = 60 * 40 * 4;  // the picture at scale 1; one at 1 / 1.1 fits beside no other
    struct Case {
        const char* what;
        bool drawn, madeForUrgent;
        std::uint64_t framesSince;
        bool pushedOut;
    };
    const Case cases[] = {
        {"made ahead in case, not drawn", false, false, 1, true},
        {"made ahead for an urgent ask, not drawn", false, true, 1, false},
        {"made ahead for an urgent ask long ago, never drawn", false, true, PictureCache::kRecentFrames, true},
        {"drawn by the last frame", true, false, 1, false},
        {"drawn two frames ago", true, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureCache cache(one * 3 / 2);
        cache.beginFrame();
        if (c.drawn) {
            ASSERT_TRUE(cache.holdExact(path_, 1));
        } else {
            cache.prefetch(path_, 1, true, c.madeForUrgent);
            cache.settle();
        }
        for (std::uint64_t f = 0; f < c.framesSince; ++f) cache.beginFrame();
        cache.prefetch(path_, 1.0 / 1.1, true, true);
        EXPECT_EQ(cache.pending(path_, 1.0 / 1.1, true), c.pushedOut);
        EXPECT_EQ(cache.cachedExact(path_, 1) == nullptr, c.pushedOut);
        cache.settle();
    }
}

// A 200 × 120 stage drawn 1:1, a frame at a time as the window does.
class PictureOnStage : public PictureRest {
protected:
    void SetUp() override {
        PictureRest::SetUp();
        stage_ = std::make_shared<Stage>();
        stage_->setStageSize(200, 120);
        window_ = makeImageSurface(200, 120);
        pic_ = Picture::load(path_);
        ASSERT_TRUE(pic_);
        pic_->setX(20);
        pic_->setY(10);
        stage_->addChild(pic_);
    }
    // One tick: the clock moves, then the window's frame is drawn where something changed.
    bool tick() {
        stage_->dispatchEnterFrame();
        return renderer_.renderIfChanged(*stage_, window_.get());
    }
    // The stage drawn whole by another renderer with a cache of its own.
    int differenceFromAFreshFrame() {
        PictureCache cache;
        Renderer fresh(cache);
        SurfacePtr frame = makeImageSurface(200, 120);
        fresh.renderStage(*stage_, frame.get());
        return worstDifference(window_.get(), frame.get());
    }

    // The window holds the raster's own pixels with its corner at (x0, y0), wherever the
    // picture alone decides the pixel (fully opaque there): put down unresampled.
    void expectRasterAt(const PictureCache::Raster& r, int x0, int y0) {
        cairo_surface_flush(window_.get());
        cairo_surface_t* src = r.surface.get();
        cairo_surface_flush(src);
        for (int y = 0; y < cairo_image_surface_get_height(src); ++y) {
            const auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(src) +
                                                                   y * cairo_image_surface_get_stride(src));
            const auto* b = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(window_.get()) + (y + y0) * cairo_image_surface_get_stride(window_.get()));
            for (int x = 0; x < cairo_image_surface_get_width(src); ++x) {
                if ((a[x] >> 24) == 0xFF) {
                    ASSERT_EQ(a[x], b[x + x0]) << x << "," << y;
                }
            }
        }
    }

    PictureCache pictures_;
    Renderer renderer_{pictures_};
    std::shared_ptr<Stage> stage_;
    SurfacePtr window_;
    std::shared_ptr<Picture> pic_;
};

TEST_F(PictureOnStage, AScaleTweenUsesStepsThenTheExactRasterOnceItRests) {
    tick();
    EXPECT_TRUE(pictures_.cachedExact(path_, 1)) << "a picture that never moved is drawn exact";
    for (double s : {1.05, 1.1, 1.15, 1.2, 1.27}) {
        pic_->setScaleX(s);
        pic_->setScaleY(s);
        EXPECT_TRUE(tick());
        EXPECT_TRUE(pictures_.cached(path_, s)) << s;
        EXPECT_FALSE(pictures_.cachedExact(path_, s)) << s;
    }
    EXPECT_TRUE(pictures_.cached(path_, 1.19)) << "steps of 2^(1/4)";
    // Nothing changes any more: a frame is still drawn when the picture's exact raster is due.
    int drawn = 0;
    pictures_.settle();  // the steps the tween was heading for
    const auto before = pictures_.prefetchCount();
    for (std::uint64_t t = 0; t < Renderer::kSettleTicks; ++t) drawn += tick();
    EXPECT_TRUE(pictures_.pending(path_, 1.27, true)) << "asked of the worker once the scale rests";
    pictures_.settle();  // the worker is done before the raster is due
    for (std::uint64_t t = 0; t < Renderer::kUpgradeTicks + 2; ++t) drawn += tick();
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(pictures_.cachedExact(path_, 1.27));
    EXPECT_EQ(pictures_.prefetchCount(), before + 1) << "made ahead while the stepped one showed";
    EXPECT_LE(differenceFromAFreshFrame(), 0);
    EXPECT_FALSE(tick());
}

TEST_F(PictureOnStage, MidTweenEveryRendererDrawsTheSamePicture) {
    tick();
    pic_->setScaleX(1.3);
    pic_->setScaleY(1.3);
    tick();
    EXPECT_EQ(differenceFromAFreshFrame(), 0) << "the fresh renderer draws the stepped raster too";
}

TEST_F(PictureOnStage, AnExactRasterIsPutDownAtWholePixelsUnresampled) {
    stage_->removeChild(pic_);  // set up off stage: not a scale that moves
    pic_->setScaleX(0.7);
    pic_->setScaleY(0.7);
    pic_->setX(20.4);
    stage_->addChild(pic_);
    tick();
    const PictureCache::Raster* r = pictures_.cachedExact(path_, 0.7);
    ASSERT_TRUE(r);
    expectRasterAt(*r, 20, 10);
}

TEST_F(PictureOnStage, AStretchedPictureAtRestIsPutDownUnresampledToo) {
    stage_->removeChild(pic_);
    pic_->setScaleX(1.52);
    pic_->setScaleY(1.51875);
    pic_->setX(20);
    stage_->addChild(pic_);
    tick();
    const PictureCache::Raster* r = pictures_.cachedExact(path_, 1.52, 1.51875);
    ASSERT_TRUE(r);
    EXPECT_EQ(cairo_image_surface_get_width(r->surface.get()), 92);   // ⌈60 × 1.52⌉
    EXPECT_EQ(cairo_image_surface_get_height(r->surface.get()), 61);  // ⌈40 × 1.51875⌉
    expectRasterAt(*r, 20, 10);
    // Stretched, it is still the picture: a fresh renderer's frame is the same.
    EXPECT_EQ(differenceFromAFreshFrame(), 0);
}

// A tween's end is known when it starts: the steps it will pass and the exact raster it will
// rest at are asked for on its first frame, and nothing past its end. Growing, it passes the
// step its end lies in drawn from the end's raster, so that step is never made.
TEST_F(PictureOnStage, AScaleTweenAsksAtItsStartForEveryStepOnTheWayAndItsEnd) {
    ManualClock clock;
    setAppClock(&clock);
    tick();
    struct Case {
        double from, to;
    };
    for (const Case c : {Case{1, 1.6}, Case{1.6, 0.75}}) {
        SCOPED_TRACE(c.to);
        pic_->setScaleX(c.from);
        pic_->setScaleY(c.from);
        for (int i = 0; i < 10; ++i) tick();  // at rest
        pictures_.settle();
        Tweens::to(pic_, 0.5, {{"scaleX", c.to}, {"scaleY", c.to}});
        clock.advance(1000.0 / 30);
        Tweens::instance().update();
        tick();
        const double now = pic_->scaleX();
        ASSERT_NE(now, c.from);
        EXPECT_TRUE(pictures_.pending(path_, c.to, true) || pictures_.cachedExact(path_, c.to)) << "its end";
        const bool up = c.to > c.from;
        // Heading up, the scales of the step the end lies in are drawn from the end's raster.
        const int last = PictureCache::level(c.to) - (up ? 1 : 0);
        for (int l = PictureCache::level(now); l != last;) {
            l += up ? 1 : -1;
            const double step = PictureCache::stepScale(l);
            EXPECT_TRUE(pictures_.pending(path_, step, false) || pictures_.cached(path_, step)) << step;
        }
        for (int f = 0; f < 15; ++f) {
            clock.advance(1000.0 / 30);
            Tweens::instance().update();
            tick();
        }
        EXPECT_EQ(pic_->scaleX(), c.to);
        const double past = PictureCache::stepScale(PictureCache::level(c.to) + (c.to > c.from ? 1 : -1));
        EXPECT_FALSE(pictures_.pending(path_, past, false) || pictures_.cached(path_, past)) << "past the end";
        const double endStep = PictureCache::stepScale(PictureCache::level(c.to));
        if (up) {
            EXPECT_FALSE(pictures_.pending(path_, endStep, false) || pictures_.cached(path_, endStep))
                << "the end's step";
        }
        for (int i = 0; i < 10; ++i) tick();
        EXPECT_EQ(differenceFromAFreshFrame(), 0) << "at rest the exact raster shows";
    }
    // A tween stopped half way, then the scale set another way: its end no longer counts.
    Tweens::to(pic_, 0.5, {{"scaleX", 2.0}, {"scaleY", 2.0}});
    clock.advance(1000.0 / 30);
    Tweens::instance().update();
    EXPECT_GT(pic_->scaleHeadingFactor().x, 1);
    Tweens::killTweensOf(pic_);
    pic_->setScaleX(0.5);
    pic_->setScaleY(0.5);
    EXPECT_EQ(pic_->scaleHeadingFactor().x, 1);
    EXPECT_EQ(pic_->scaleHeadingFactor().y, 1);
    Tweens::instance().resetForTests();
    setAppClock(nullptr);
}

}  // namespace
}  // namespace engine

/*
 * Writes small SVG files to a temporary folder and checks how the picture cache sizes, draws,
 * keeps and drops them. Two layers are tested apart: parsed documents, and rasters held per
 * picture and scale under a byte budget. Most tests tell a cache hit from new work by the render
 * count and then check a pixel or two. Eviction tests rely on the order of raster() calls and on
 * beginFrame(), which marks where one frame's pictures end and the next begin. The last tests put
 * premade raster files in front of the SVG and check when they are passed over.
 */
#include "engine/render/PictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

// Gives each test a folder with two pictures and a cache rooted there. At scale 1 half.svg takes
// 100 × 50 × 4 = 20000 bytes and boxonly.svg 30 × 60 × 4 = 7200, the numbers behind the budgets
// below.
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders, which TearDown deletes whole.
        dir_ = std::filesystem::temp_directory_path() /
               ("vay-pictures-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The right half is left unpainted, so one picture offers both an opaque and a transparent
        // pixel to test.
        write("half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                          R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/></svg>)");
        write("boxonly.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 60">)"
                             R"(<rect width="30" height="60" fill="#00ff00"/></svg>)");
        cache_.setRoot(dir_.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // cache reads it. Writing to an existing name replaces its content.
    void write(const char* name, const char* text) { std::ofstream(dir_ / name) << text; }

    std::filesystem::path dir_;
    PictureCache cache_;
};

TEST_F(PictureCacheTest, IntrinsicBoxFromSizeOrViewBox) {
    EXPECT_EQ(cache_.intrinsicBox("half.svg"), (Rectangle{0, 0, 100, 50}));
    // The name is given without its extension and must still find boxonly.svg, whose size comes
    // from the viewBox alone.
    EXPECT_EQ(cache_.intrinsicBox("boxonly"), (Rectangle{0, 0, 30, 60}));
    EXPECT_FALSE(cache_.intrinsicBox("missing.svg"));
}

TEST_F(PictureCacheTest, RasterHasThePicturesPixels) {
    const PictureCache::Raster* r = cache_.raster("half.svg", 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(cairo_image_surface_get_width(r->surface.get()), 100);
    auto red = test::pixel(r->surface.get(), 10, 10);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.a, 255);
    EXPECT_EQ(test::pixel(r->surface.get(), 75, 25).a, 0);
}

TEST_F(PictureCacheTest, RendersOncePerQuantisedScale) {
    cache_.raster("half.svg", 1);
    cache_.raster("half.svg", 1);
    EXPECT_EQ(cache_.renderCount(), 1u);
    // 1.1 and 1.15 both round up to 2^(1/4) ≈ 1.189 and share one raster. 0.5 is itself a step,
    // 2^-1, so its raster is exactly 50 wide.
    cache_.raster("half.svg", 1.1);  // the next step up, 2^(1/4)
    cache_.raster("half.svg", 1.15);
    EXPECT_EQ(cache_.renderCount(), 2u);
    const auto* r = cache_.raster("half.svg", 0.5);
    EXPECT_EQ(cache_.renderCount(), 3u);
    EXPECT_EQ(cairo_image_surface_get_width(r->surface.get()), 50);
}

// Rounding up means a raster is shrunk when drawn and not stretched. Steps are a factor of about
// 1.1892 apart, hence the limit of 1.19: 1.3 becomes 1.414 and 3.7 becomes 4.
TEST_F(PictureCacheTest, QuantisedScaleNeverBelowTheAskedOne) {
    for (double s : {0.1, 0.33, 0.5, 0.8, 1.0, 1.01, 1.3, 2.0, 3.7}) {
        double q = PictureCache::quantize(s);
        EXPECT_GE(q, s - 1e-9) << s;
        EXPECT_LT(q, s * 1.19) << s;
    }
    EXPECT_DOUBLE_EQ(PictureCache::quantize(1), 1);
}

TEST_F(PictureCacheTest, AlphaHitTestReadsTheRaster) {
    EXPECT_EQ(cache_.alphaAt("half.svg", 10, 10), 255);
    EXPECT_EQ(cache_.alphaAt("half.svg", 75, 25), 0);
    // x 150 is outside the 100-wide picture, so the lookup has to check its range before it reads
    // a pixel.
    EXPECT_EQ(cache_.alphaAt("half.svg", 150, 25), 0);
    EXPECT_EQ(cache_.alphaAt("missing.svg", 1, 1), 0);
}

TEST_F(PictureCacheTest, BudgetEvictsTheLeastRecentlyUsed) {
    // Room for half.svg with 10 bytes to spare. Adding boxonly.svg makes 27200, so the older
    // raster goes and 7200 bytes remain. No frame has been begun, so nothing holds the older one
    // back.
    PictureCache small(100 * 50 * 4 + 10);
    small.setRoot(dir_.string());
    small.raster("half.svg", 1);
    small.raster("boxonly.svg", 1);
    EXPECT_EQ(small.rasterCount(), 1u);
    EXPECT_LE(small.bytes(), 100u * 50 * 4 + 10);
}

// What the renderer does with the cache between screens: parsed pictures whose rasters are
// all gone are let go, and parsed again only when drawn again.
TEST_F(PictureCacheTest, OnlyPicturesWithNoRasterKeptAreLetGoAndTheyAreParsedAgainWhenDrawn) {
    PictureCache small(100 * 50 * 4);  // drawing boxonly puts half out
    small.setRoot(dir_.string());
    ASSERT_TRUE(small.raster("half.svg", 1));
    ASSERT_TRUE(small.raster("boxonly.svg", 1));
    ASSERT_FALSE(small.cached("half.svg", 1));
    // Evicting a raster leaves its parsed document in place, so both still count until
    // releaseDocuments() is called.
    EXPECT_EQ(small.documentCount(), 2u);

    small.releaseDocuments();
    EXPECT_EQ(small.documentCount(), 1u) << "the picture with a raster stays parsed";
    EXPECT_EQ(small.intrinsicBox("half.svg"), (Rectangle{0, 0, 100, 50}));
    EXPECT_EQ(small.documentCount(), 1u) << "its box is known without parsing it again";

    const PictureCache::Raster* again = small.raster("half.svg", 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(small.documentCount(), 2u);
    // Three renders: half, boxonly, then half again after its raster was evicted.
    EXPECT_EQ(small.renderCount(), 3u);
    EXPECT_EQ(cairo_image_surface_get_width(again->surface.get()), 100);
    EXPECT_EQ(test::pixel(again->surface.get(), 10, 10).r, 255);
    EXPECT_EQ(test::pixel(again->surface.get(), 75, 25).a, 0);
}

// The failure is remembered apart from the documents, so letting them go doesn't bring a new read
// and a new log line each time the picture is asked for.
TEST_F(PictureCacheTest, AnUnreadablePictureIsTriedOnceNotAfterEveryLettingGo) {
    LogCapture logs;
    EXPECT_FALSE(cache_.intrinsicBox("missing.svg"));
    cache_.releaseDocuments();
    EXPECT_FALSE(cache_.intrinsicBox("missing.svg"));
    EXPECT_FALSE(cache_.raster("missing.svg", 1));
    EXPECT_EQ(std::count_if(logs.lines().begin(), logs.lines().end(),
                            [](const std::string& l) { return l.find("cannot read") != std::string::npos; }),
              1);
}

TEST_F(PictureCacheTest, TheLeastRecentlyDrawnGoFirstAndAFramesOwnStay) {
    EXPECT_EQ(PictureCache::kDefaultBudget, std::size_t(48) << 20);
    const std::size_t half = 100 * 50 * 4, box = 30 * 60 * 4;
    // Both pictures fit at scale 1: 27200 of 27210 bytes.
    PictureCache cache(half + box + 10);
    cache.setRoot(dir_.string());
    cache.beginFrame();
    cache.raster("half.svg", 1);
    cache.raster("boxonly.svg", 1);
    cache.beginFrame();
    cache.raster("half.svg", 1);  // drawn again: boxonly is now the older
    // At scale 2 boxonly takes 60 × 120 × 4 = 28800 bytes, which breaks the budget. Its raster at
    // scale 1 was last used in the earlier frame and goes, while half was drawn in this frame and
    // stays.
    cache.raster("boxonly.svg", 2);
    EXPECT_EQ(cache.rasterCount(), 2u) << "boxonly at 1 made room";
    const auto renders = cache.renderCount();
    cache.raster("half.svg", 1);
    EXPECT_EQ(cache.renderCount(), renders);

    // Everything one frame draws stays until the frame is over, past the budget if need be.
    cache.beginFrame();
    cache.raster("half.svg", 1);
    cache.raster("half.svg", 2);
    cache.raster("boxonly.svg", 1);
    // 20000 + 80000 + 7200 bytes, about four times the budget, yet all three stay. Evicting one in
    // mid-frame could mean drawing it twice in the same frame.
    EXPECT_EQ(cache.rasterCount(), 3u);
    EXPECT_GT(cache.bytes(), cache.budget());
    // A new frame ends that protection, so the next raster can push the older ones out.
    cache.beginFrame();
    cache.raster("boxonly.svg", 4);
    EXPECT_LE(cache.rasterCount(), 2u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(PictureCacheTest, ARasterThatFailedIsNotKept) {
    // A gradient through a nearly singular transform: Cairo fails the draw and leaves the
    // raster's surface out of memory.
    write("broken.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><defs>
        <linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="40" y2="0"
                        gradientTransform="matrix(0.00001 0 0 0.00001 0 0)">
          <stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs>
        <rect width="40" height="40" fill="url(#g)"/></svg>)svg");
    EXPECT_EQ(cache_.raster("broken.svg", 1), nullptr);
    EXPECT_EQ(cache_.rasterCount(), 0u);
    // A failed raster, unlike an unreadable file, is not remembered: the second call renders
    // again, and the count of 2 includes both failures.
    EXPECT_EQ(cache_.raster("broken.svg", 1), nullptr) << "asked again, drawn again";
    EXPECT_EQ(cache_.renderCount(), 2u);
    EXPECT_TRUE(cache_.raster("half.svg", 1)) << "other pictures are untouched";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Rasters made ahead of time, as the build makes the start-up pictures.
class PremadePictureTest : public PictureCacheTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since it creates the folder and the half.svg that the
        // premade raster is made from.
        PictureCacheTest::SetUp();
        premade_ = dir_ / "premade";
        // A separate cache does the drawing, so the render count of cache_ is still 0 when a test
        // begins.
        PictureCache maker;
        maker.setRoot(dir_.string());
        const PictureCache::Held r = maker.hold((dir_ / "half.svg").string(), 1);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its premade file.
        ASSERT_TRUE(r);
        std::string error;
        ASSERT_TRUE(PremadeRaster::write(premadeFile(), dir_ / "half.svg", r->surface.get(), r->scale, r->box,
                                         r->opaque, &error))
            << error;
        cache_.setPremadeRoot(premade_.string());
    }
    std::filesystem::path premadeFile() const { return premade_ / "half.svg.raster"; }

    std::filesystem::path premade_;
};

// A render count of 0 shows that the pixels came from the file. They still count in bytes(), so
// premade rasters use up the budget like drawn ones.
TEST_F(PremadePictureTest, APremadeRasterStandsInForTheFirstRenderAtItsScale) {
    EXPECT_EQ(cache_.intrinsicBox("half.svg"), (Rectangle{0, 0, 100, 50}));
    const PictureCache::Raster* r = cache_.raster("half.svg", 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(cache_.renderCount(), 0u);
    EXPECT_EQ(cairo_image_surface_get_width(r->surface.get()), 100);
    EXPECT_EQ(test::pixel(r->surface.get(), 10, 10).r, 255);
    EXPECT_EQ(test::pixel(r->surface.get(), 75, 25).a, 0);
    EXPECT_FALSE(r->opaque);
    EXPECT_EQ(cache_.alphaAt("half.svg", 10, 10), 255);
    EXPECT_EQ(cache_.bytes(), 100u * 50 * 4);
    // Another scale is drawn from the SVG.
    cache_.raster("half.svg", 2);
    EXPECT_EQ(cache_.renderCount(), 1u);
}

// The new SVG is exactly as long as the old one, with just the fill colour changed, so a
// comparison of file sizes would not notice the edit.
TEST_F(PremadePictureTest, AnEditedPictureIsDrawnAfreshNotFromItsOldRaster) {
    write("half.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                      R"(<rect x="0" y="0" width="50" height="50" fill="#0000ff"/></svg>)");
    const PictureCache::Raster* r = cache_.raster("half.svg", 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(cache_.renderCount(), 1u);
    EXPECT_EQ(test::pixel(r->surface.get(), 10, 10).b, 255);
}

TEST_F(PremadePictureTest, ADamagedRasterFileIsNotUsed) {
    std::string bytes;
    {
        // The inner block closes the input stream before the loop below writes to the same file.
        std::ifstream in(premadeFile(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(bytes.size(), PremadeRaster::kHeaderBytes + 100u * 50 * 4);
    // Overwrites bytes in a copy without changing its length, so a check of the file size can't
    // catch these cases and the header values themselves must be checked.
    auto patched = [&](std::size_t at, std::string_view with) {
        std::string b = bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"longer", bytes + "x"},
        {"only a header", bytes.substr(0, PremadeRaster::kHeaderBytes)},
        {"empty", ""},
        {"another magic", patched(0, "NOTRASTR")},
        {"a huge width", patched(12, std::string("\xff\xff\xff\x7f", 4))},
        {"a stride too small", patched(20, std::string("\x04\0\0\0", 4))},
    };
    for (const auto& c : cases) {
        std::ofstream(premadeFile(), std::ios::binary | std::ios::trunc) << c.content;
        // A new cache for each case, so a raster from the previous round can't answer for this
        // one. Every bad file must lead to exactly one render from the SVG, with the right pixels.
        PictureCache cache;
        cache.setRoot(dir_.string());
        cache.setPremadeRoot(premade_.string());
        const PictureCache::Raster* r = cache.raster("half.svg", 1);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(cache.renderCount(), 1u) << c.what;
        EXPECT_EQ(test::pixel(r->surface.get(), 10, 10).r, 255) << c.what;
    }
}

}  // namespace
}  // namespace engine

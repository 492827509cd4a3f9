/*
 * Checks the limits on picture size from three directions. A table asks the budget directly about
 * sides, pixel count and byte count, then flat pictures go through the PNG and JPEG encoders to
 * show that the byte floors lie at or below what a real file needs. Last, tiny files that announce
 * large pictures go to the decoders, which must return nothing and log why.
 */
#include "engine/media/PictureBudget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPictures.h"
#include "engine/core/Log.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

namespace engine {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PictureBudget, SidesPixelsAndBytes) {
    struct Case {
        long long width, height;
        std::size_t bytes;
        // The fewest bytes the picture may have: 50 against a floor of 50 passes, 49 is refused.
        // The rows with 0 leave the decision to the sides and pixels.
        long long least;
        bool allowed;
    };
    // 4096 x 4096 and 16384 x 1024 both come to 16,777,216 pixels and pass; one more column, 4097
    // x 4096, makes 16,781,312 and fails.
    const Case cases[] = {
        {4096, 4096, 1000, 0, true},
        {4097, 4096, 1000, 0, false},
        {PictureBudget::kMaxPixels, 1, 1000, 0, false},  // one row longer than a surface can be
        {16384, 1024, 1000, 0, true},
        {1, 1, 1, 0, true},
        {0, 10, 1000, 0, false},
        {10, -1, 1000, 0, false},
        {100, 100, 50, 50, true},
        {100, 100, 49, 50, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureBudget::allows("[T]", c.width, c.height, c.bytes, c.least), c.allowed)
            << c.width << " x " << c.height << " in " << c.bytes;
}

TEST(PictureBudget, LeastBytesNeverRefuseARealFile) {
    // Pictures as flat as they come compress best; even they stay above the floor.
    for (int side : {1, 7, 64, 1000, 2048}) {
        ImageBuffer flat(side, side, 0xFFFFFFFFu);
        const auto png = PngCodec::encode(flat, 9);
        // The clear picture is held to the 32-bit floor, the opaque white one to the 24-bit floor.
        const auto clearPng = PngCodec::encode(ImageBuffer(side, side, 0), 9);  // RGBA
        const auto jpeg = JpegCodec::encode(flat, 1);
        EXPECT_GE(static_cast<long long>(png.size()), PictureBudget::leastPngBytes(side, side, 24)) << side;
        EXPECT_GE(static_cast<long long>(clearPng.size()), PictureBudget::leastPngBytes(side, side, 32)) << side;
        EXPECT_GE(static_cast<long long>(jpeg.size()), PictureBudget::leastJpegBytes(side, side)) << side;
        EXPECT_TRUE(PngCodec::decode(png)) << side;
        EXPECT_TRUE(PngCodec::decode(clearPng)) << side;
        EXPECT_TRUE(JpegCodec::decode(jpeg)) << side;
    }
}

// A few hundred bytes announcing a giant picture are refused from the header, before
// the decoder is given a buffer for them.
TEST(PictureBudget, BombsAreRefusedFromTheirHeader) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool png;
        const char* reason;
    };
    // The 4096 x 4096 rows are within the pixel limit, so they get as far as the byte floor and
    // give the other reason.
    const Case cases[] = {
        {"PNG of 16384 x 16384", bytesOf(pubsim::pngBomb()), true, "over the budget"},
        {"PNG of 4096 x 4096", bytesOf(pubsim::pngBomb(4096, 4096)), true, "too few bytes"},
        {"PNG of 32768 x 1", bytesOf(pubsim::pngBomb(32768, 1)), true, "over the budget"},
        {"JPEG of 65500 x 65500", bytesOf(pubsim::jpegBomb()), false, "over the budget"},
        {"JPEG of 4096 x 4096", bytesOf(pubsim::jpegBomb(4096, 4096)), false, "too few bytes"},
    };
    for (const Case& c : cases) {
        // A new capture for every case, so a reason logged by an earlier one can't satisfy this
        // one.
        LogCapture log;
        const auto image = c.png ? PngCodec::decode(c.bytes) : JpegCodec::decode(c.bytes);
        EXPECT_FALSE(image) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
    }
    EXPECT_EQ(pubsim::pngBomb().size(), 69u);
    EXPECT_LT(pubsim::jpegBomb().size(), 1000u);
}

}  // namespace
}  // namespace engine

/*
 * Exercises the JPEG and PNG codecs on generated pictures, random noise, cut-off files and a few
 * stored fixtures. JPEG results are compared within a tolerance because the format is lossy; PNG
 * results must match pixel for pixel. Pixels are 32-bit ARGB with premultiplied colour. In both
 * codecs a failed decode gives an empty optional and refused encoder arguments give an empty byte
 * vector, so the tests check for these before using a result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

namespace engine {
namespace {

// A 1280 x 768 frame-like picture: gradients, a few hard edges, opaque.
ImageBuffer makeFrame(int w = 1280, int h = 768) {
    ImageBuffer img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Multiplying before dividing spreads 0 to 255 over the full width: x = 0 gives 0 and
            // x = w - 1 gives 255. Both sides must be larger than 1, or the divisor is zero.
            std::uint32_t r = std::uint32_t(x * 255 / (w - 1));
            std::uint32_t g = std::uint32_t(y * 255 / (h - 1));
            // Squares of 64 pixels alternate between two blues. A picture of 64 pixels or less a
            // side therefore holds a single square and no hard edge.
            std::uint32_t b = ((x / 64 + y / 64) % 2) ? 200 : 40;
            img.at(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return img;
}

int channelDiff(std::uint32_t a, std::uint32_t b, int shift) {
    // The channels become int before the subtraction; unsigned, 10 - 12 would wrap round to a huge
    // number.
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

// The frame-type marker before the scan: 0xC0 for baseline, 0xC2 progressive.
int frameMarker(const std::vector<std::uint8_t>& jpeg) {
    // Starts after the two-byte start marker and hops from segment to segment. The loop condition
    // keeps the marker and both length bytes inside the data.
    for (std::size_t i = 2; i + 3 < jpeg.size();) {
        if (jpeg[i] != 0xFF) return -1;
        int marker = jpeg[i + 1];
        // 0xC4, 0xC8 and 0xCC lie in the same range but do not start a frame.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker;
        // Compressed data follows the scan marker, so there are no more segments to hop over.
        if (marker == 0xDA) return -1;
        // The length is big-endian and counts its own two bytes but not the marker: 0x00 0x10
        // means 16, so the step is 18.
        i += 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return -1;
}

TEST(JpegCodec, RoundTripKeepsSizeAndLooksAlike) {
    ImageBuffer frame = makeFrame();
    auto jpeg = JpegCodec::encode(frame, 80);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(frameMarker(jpeg), 0xC0) << "baseline";
    auto back = JpegCodec::decode(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->height, 768);
    // In the middle of the checker squares the colours survive closely.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{672, 416}, std::pair{1248, 736}}) {
        std::uint32_t a = frame.at(x, y), b = back->at(x, y);
        EXPECT_EQ(b >> 24, 0xFFu);
        for (int shift : {16, 8, 0}) EXPECT_LE(channelDiff(a, b, shift), 12) << x << "," << y;
    }
}

TEST(JpegCodec, QualityChangesTheSize) {
    ImageBuffer frame = makeFrame(320, 192);
    auto low = JpegCodec::encode(frame, 10);
    auto mid = JpegCodec::encode(frame, 60);
    auto high = JpegCodec::encode(frame, 100);
    EXPECT_LT(low.size(), mid.size());
    EXPECT_LT(mid.size(), high.size());
    // Out-of-range qualities are clamped, not refused.
    EXPECT_EQ(JpegCodec::encode(frame, 0), JpegCodec::encode(frame, 1));
    EXPECT_EQ(JpegCodec::encode(frame, 250), high);
}

TEST(JpegCodec, TransparencyIsLaidOverTheBackground) {
    struct Case {
        std::uint32_t pixel;  // premultiplied
        std::uint32_t background;
        std::uint32_t expected;
    };
    // Pixels are premultiplied, so the background is scaled by what the alpha leaves and added.
    // For 0x80800000 on white, red is 128 + 127 = 255 and green is 0 + 127 = 0x7F.
    const Case cases[] = {
        {0x00000000, 0xFFFFFF, 0xFFFFFF},  // transparent on white
        {0x00000000, 0x3366CC, 0x3366CC},  // transparent on a colour
        {0x80800000, 0xFFFFFF, 0xFF7F7F},  // half red on white: pink
        {0xFF00FF00, 0x000000, 0x00FF00},  // opaque stays
    };
    for (const Case& c : cases) {
        ImageBuffer img(64, 64, c.pixel);
        auto back = JpegCodec::decode(JpegCodec::encode(img, 95, c.background));
        ASSERT_TRUE(back);
        std::uint32_t got = back->at(32, 32);
        for (int shift : {16, 8, 0}) EXPECT_LE(channelDiff(got, c.expected, shift), 3) << std::hex << c.pixel;
    }
}

TEST(JpegCodec, HonoursTheStride) {
    // Two-pixel padding per row that must not leak into the picture.
    const int w = 16, h = 16, stride = (w + 2) * 4;
    // Each row takes 18 pixels in memory, 16 red ones and two blue ones of padding; the stride is
    // given in bytes, 72.
    std::vector<std::uint32_t> px(std::size_t(w + 2) * h, 0xFFFF0000u);
    for (int y = 0; y < h; ++y) px[std::size_t(y) * (w + 2) + w] = px[std::size_t(y) * (w + 2) + w + 1] = 0xFF0000FFu;
    auto back = JpegCodec::decode(JpegCodec::encode(px.data(), w, h, stride, 95));
    ASSERT_TRUE(back);
    // Blue must stay near zero in the last column. If the rows were read as packed, pixel (15, 8)
    // would be px[143], which is padding at the end of row 7 (7 * 18 + 17).
    EXPECT_LE(channelDiff(back->at(w - 1, 8), 0xFFFF0000u, 0), 8);
}

TEST(PngCodec, RoundTripIsExact) {
    std::mt19937 rng(7);
    ImageBuffer img(97, 61);
    for (auto& p : img.argb) {
        // PNG stores colour that is not premultiplied, so a round trip converts both ways and must
        // still be exact. That needs c <= a: with alpha 100, a channel of 150 would scale to 382
        // and not fit in a byte.
        std::uint32_t a = rng() % 4 == 0 ? 255 : rng() % 256;                   // opaque, clear and everything between
        auto c = [&] { return a == 0 ? 0u : std::uint32_t(rng() % (a + 1)); };  // premultiplied: c <= a
        p = a << 24 | c() << 16 | c() << 8 | c();
    }
    // The level may change the size of the file, never its pixels.
    for (int level : {0, 1, 6, 9}) {
        auto back = PngCodec::decode(PngCodec::encode(img, level));
        ASSERT_TRUE(back) << level;
        EXPECT_EQ(back->width, 97);
        EXPECT_EQ(back->height, 61);
        EXPECT_EQ(back->argb, img.argb) << level;
    }
    ImageBuffer opaque = makeFrame(200, 120);
    auto back = PngCodec::decode(PngCodec::encode(opaque, 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->argb, opaque.argb);
}

TEST(PngCodec, CompressionLevelChangesTheSize) {
    ImageBuffer frame = makeFrame(320, 192);
    auto stored = PngCodec::encode(frame, 0);
    auto best = PngCodec::encode(frame, 9);
    ASSERT_FALSE(stored.empty());
    ASSERT_FALSE(best.empty());
    EXPECT_GT(stored.size(), 320u * 192u * 3u);  // no compression: at least the raw RGB
    EXPECT_LT(best.size(), stored.size() / 4);
}

TEST(ImageCodecs, GarbageFailsCleanly) {
    std::mt19937 rng(3);
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise) b = std::uint8_t(rng());
    ImageBuffer small = makeFrame(32, 32);
    auto png = PngCodec::encode(small);
    auto jpeg = JpegCodec::encode(small, 80);
    // The signature and header chunk take 8 + 25 = 33 bytes, so this cut keeps a valid header but
    // no picture data.
    std::vector<std::uint8_t> truncatedPng(png.begin(), png.begin() + 40);
    // Twenty bytes end before the scan, so there is nothing to build a picture from.
    std::vector<std::uint8_t> jpegHeadOnly(jpeg.begin(), jpeg.begin() + 20);
    std::vector<std::uint8_t> pngSignatureNoise = noise;
    // A true signature in front of noise gets the input past a check of the first bytes, so the
    // failure has to come from the parsing behind it. The JPEG start marker below does the same.
    std::copy(png.begin(), png.begin() + 8, pngSignatureNoise.begin());
    std::vector<std::uint8_t> jpegSoiNoise = noise;
    jpegSoiNoise[0] = 0xFF;
    jpegSoiNoise[1] = 0xD8;

    for (const auto* bytes : {&noise, &truncatedPng, &pngSignatureNoise}) EXPECT_FALSE(PngCodec::decode(*bytes));
    for (const auto* bytes : {&noise, &jpegHeadOnly, &jpegSoiNoise}) EXPECT_FALSE(JpegCodec::decode(*bytes));
    EXPECT_FALSE(PngCodec::decode(nullptr, 0));
    EXPECT_FALSE(JpegCodec::decode(nullptr, 0));
    EXPECT_FALSE(JpegCodec::decode(png));
    EXPECT_FALSE(PngCodec::decode(jpeg));
}

TEST(JpegCodec, TruncatedFileStillGivesAPicture) {
    const auto jpeg = JpegCodec::encode(makeFrame(64, 48), 80);
    // Here the cut falls far into the file, and the decoder must give a full-size picture with
    // every pixel opaque, including those whose data is gone.
    const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 3 / 4));
    const auto image = JpegCodec::decode(cut);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    for (std::uint32_t p : image->argb) ASSERT_EQ(p >> 24, 0xFFu);
}

std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(VAY_SOURCE_DIR) + "/tests/engine/media/fixtures/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error. Tests that expect a failed
    // decode therefore check the size first, as an empty input would fail as well.
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Found by fuzzing: a damaged table after a warning is a failed decode, not a blank picture.
TEST(JpegCodec, FatalErrorAfterAWarningGivesNothing) {
    const auto bytes = fixture("bad_table_after_warning.jpg");
    ASSERT_EQ(bytes.size(), 240u);
    EXPECT_FALSE(JpegCodec::decode(bytes));
}

// Found by fuzzing: a chunk that announces 720 MB in a 121-byte file made the decoder ask for
// all of it. Chunks are checked against the file, and extra chunks never reach the decoder.
TEST(PngCodec, ExtraChunksCannotMakeTheDecoderAllocate) {
    const auto plain = PngCodec::decode(fixture("plain_8x8.png"));
    ASSERT_TRUE(plain);
    {
        // The capture is limited to this block, so it holds messages from the oversized chunk
        // only.
        LogCapture log;
        const auto bytes = fixture("chunk_longer_than_file.png");
        ASSERT_EQ(bytes.size(), 121u);
        EXPECT_FALSE(PngCodec::decode(bytes));
        EXPECT_TRUE(log.contains("[PNG] refused a file with a chunk of 754974732 bytes in 121 bytes"));
    }
    const auto withText = PngCodec::decode(fixture("text_inflating_to_16_mib.png"));
    ASSERT_TRUE(withText);
    // The extra text chunk must change nothing: the pixels equal those of the plain file.
    EXPECT_EQ(withText->argb, plain->argb);
}

TEST(ImageCodecs, BadArgumentsGiveNothing) {
    std::uint32_t px[4] = {};
    EXPECT_TRUE(JpegCodec::encode(px, 0, 2, 8, 80).empty());
    // Two pixels need 8 bytes per row and the stride gives 4, so the rows would overlap.
    EXPECT_TRUE(JpegCodec::encode(px, 2, 2, 4, 80).empty());  // stride shorter than a row
    EXPECT_TRUE(PngCodec::encode(nullptr, 2, 2, 8).empty());
    EXPECT_TRUE(PngCodec::encode(ImageBuffer{}).empty());
}

}  // namespace
}  // namespace engine

// The window-against-frame comparison: what counts as a differing pixel, and the limit.

#include "engine/host/WindowVsFrame.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Pixels filled(int w, int h, std::uint32_t argb) { return {w, h, std::vector<std::uint32_t>(w * h, argb)}; }

TEST(WindowVsFrame, CountsPixelsWithAChannelBeyondTheTolerance) {
    struct Case {
        const char* what;
        std::uint32_t other;
        std::size_t differing;
        int largest;
    };
    // Against the base 80 40 20, the colour 88 48 28 is 8 off on each channel and still equal,
    // while 29 against 20 is 9 off and differs, so the tolerance itself is included. The largest
    // gap is reported even when no pixel counts as differing; for white it is FF - 20 = 223.
    const Case cases[] = {
        {"the same", 0xFF804020, 0, 0},
        {"alpha is not compared", 0x00804020, 0, 0},
        {"within the tolerance on every channel", 0xFF884828, 0, 8},
        {"one channel one step beyond", 0xFF804029, 1, 9},
        {"far off", 0xFFFFFFFF, 1, 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels a = filled(2, 1, 0xFF804020), b = a;
        b.argb[1] = c.other;
        const FrameDifference d = compareFrames(a, b, WindowVsFrame::kTolerance);
        EXPECT_EQ(d.differing, c.differing);
        EXPECT_EQ(d.largest, c.largest);
        EXPECT_EQ(d.total, 2u);
    }
}

TEST(WindowVsFrame, ImagesOfDifferentSizesDifferEverywhere) {
    // Both images are plain black, so the sizes alone, 8 pixels against 4, make the difference
    // complete.
    const FrameDifference d = compareFrames(filled(4, 2, 0xFF000000), filled(2, 2, 0xFF000000), 8);
    EXPECT_EQ(d.differing, d.total);
    EXPECT_EQ(d.percent(), 100.0);
    EXPECT_EQ(compareFrames({}, {}, 8).percent(), 100.0) << "nothing to look at is not a match";
}

TEST(WindowVsFrame, TheLimitIsAShareOfThePixels) {
    Pixels a = filled(100, 100, 0xFF000000), b = a;
    for (int i = 0; i < 50; ++i) b.argb[i] = 0xFFFFFFFF;  // 0.5 %: still within
    EXPECT_LE(compareFrames(a, b, WindowVsFrame::kTolerance).percent(), WindowVsFrame::kMaxPercent);
    // The 51st pixel makes 51 of 10000, or 0.51 %, which is over the limit.
    b.argb[50] = 0xFFFFFFFF;
    EXPECT_GT(compareFrames(a, b, WindowVsFrame::kTolerance).percent(), WindowVsFrame::kMaxPercent);
}

}  // namespace
}  // namespace engine

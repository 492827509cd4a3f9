#pragma once
// What every picture read from outside (server replies, stored files) must pass
// before a single pixel is allocated: its declared size against the pixel budget
// (a build setting), and its file size against the least bytes any real file of
// that size could take, so a few hundred bytes announcing a giant picture are
// refused unread.

#include <cstddef>
#include <string_view>

#include "engine/BuildSettings.h"

namespace engine {

class PictureBudget {
public:
    static constexpr long long kMaxPixels = buildsettings::kPictureMaxPixels;
    // The largest side a Cairo surface can have.
    static constexpr long long kMaxSide = 32767;
    // Deflate's best case: a 258-byte match coded in two bits.
    static constexpr long long kDeflateBestRatio = 1032;

    // True when a width × height picture may be decoded from fileBytes bytes; when
    // not, logs why under the codec's tag ("[PNG]", "[JPEG]").
    static bool allows(std::string_view tag, long long width, long long height, std::size_t fileBytes,
                       long long leastBytes);

    // Least file size of a PNG of that size and pixel depth: each row is a filter byte
    // and its pixels, deflated at the best ratio deflate can reach.
    static long long leastPngBytes(long long width, long long height, int bitsPerPixel = 1);
    // Least file size of a Huffman-coded JPEG of that size: every 8 × 8 block costs
    // at least one bit, and even a component sampled at a quarter has one block per
    // 32 × 32 pixels. (Arithmetic coding has no such floor.)
    static long long leastJpegBytes(long long width, long long height);
};

}  // namespace engine

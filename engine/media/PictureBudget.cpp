/*
 * Weighs a picture's declared size and byte count before a decoder allocates its pixels. The codec
 * computes a floor with one of the least-bytes functions and hands it to the check, which logs
 * each refusal.
 */
#include "engine/media/PictureBudget.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Rounds up, for a not negative and b positive: 33 over 32 gives 2.
long long ceilDiv(long long a, long long b) { return (a + b - 1) / b; }
}  // namespace

bool PictureBudget::allows(std::string_view tag, long long width, long long height, std::size_t fileBytes,
                           long long leastBytes) {
    const std::string what = std::string(tag) + " refused a picture of " + std::to_string(width) + " x " +
                             std::to_string(height) + " in " + std::to_string(fileBytes) + " bytes: ";
    if (width <= 0 || height <= 0) {
        log(what + "no pixels");
        return false;
    }
    // The sides are tested first, so the product is at most 32767 * 32767 and cannot overflow.
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
        log(what + "over the budget of " + std::to_string(kMaxPixels) + " pixels");
        return false;
    }
    if (static_cast<long long>(fileBytes) < leastBytes) {
        log(what + "too few bytes for its size");
        return false;
    }
    return true;
}

// 1000 x 1000 at 32 bits: rows of 4001 bytes, 4001000 in all, over 1032 gives 3877. Sizes out of
// range get 0, as the check refuses them itself.
long long PictureBudget::leastPngBytes(long long width, long long height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    return ceilDiv(height * (1 + ceilDiv(width * std::max(1, bitsPerPixel), 8)), kDeflateBestRatio);
}

// 1920 x 1080 gives 60 * 34 = 2040 blocks of one bit, so 255 bytes.
long long PictureBudget::leastJpegBytes(long long width, long long height) {
    if (width <= 0 || height <= 0) return 0;
    return ceilDiv(ceilDiv(width, 32) * ceilDiv(height, 32), 8);
}

}  // namespace engine

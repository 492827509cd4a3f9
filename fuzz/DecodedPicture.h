#pragma once
// What every decoded picture must be, whatever bytes it came from.

#include <cstdlib>

#include "engine/media/ImageBuffer.h"
#include "engine/media/PictureBudget.h"

inline void checkDecodedPicture(const engine::ImageBuffer& image) {
    if (image.width <= 0 || image.height <= 0 ||
        static_cast<long long>(image.width) * image.height > engine::PictureBudget::kMaxPixels)
        std::abort();
    if (image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
}

#pragma once
// JPEG through libjpeg-turbo's TurboJPEG API. Output is baseline (SOF0) with
// 4:2:0 chroma. JPEG has no alpha, so the picture is first laid over an opaque
// background colour.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/media/ImageBuffer.h"

namespace engine {

class JpegCodec {
public:
    // `pixels`: premultiplied ARGB32, `strideBytes` per row; quality is clamped to
    // 1..100; `background` is 0xRRGGBB. Empty on failure. With `knownOpaque` the caller vouches
    // that every pixel is opaque (a bitmap that cannot hold transparency): the pixels are not
    // looked over first.
    static std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height, int strideBytes,
                                            int quality, std::uint32_t background = 0xFFFFFF,
                                            bool knownOpaque = false);
    static std::vector<std::uint8_t> encode(const ImageBuffer& image, int quality, std::uint32_t background = 0xFFFFFF);

    // Opaque ARGB32; nothing when the bytes are not a JPEG it can read.
    static std::optional<ImageBuffer> decode(const std::uint8_t* data, std::size_t size);
    static std::optional<ImageBuffer> decode(const std::vector<std::uint8_t>& data) {
        return decode(data.data(), data.size());
    }
};

}  // namespace engine

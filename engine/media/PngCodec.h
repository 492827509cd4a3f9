#pragma once
// PNG through libpng. Encoding writes RGB when every pixel is opaque and RGBA
// otherwise, at a chosen zlib compression level (0 = store, 9 = smallest;
// the level matters: a full frame takes ~170 ms at the default 6 and a
// fraction of that at 1). Decoding reads any PNG into premultiplied ARGB32.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/media/ImageBuffer.h"

namespace engine {

class PngCodec {
public:
    static constexpr int kDefaultLevel = 6;

    // `pixels`: premultiplied ARGB32, `strideBytes` per row. Empty on failure.
    static std::vector<std::uint8_t> encode(const std::uint32_t* pixels, int width, int height, int strideBytes,
                                            int compressionLevel = kDefaultLevel);
    static std::vector<std::uint8_t> encode(const ImageBuffer& image, int compressionLevel = kDefaultLevel);

    static std::optional<ImageBuffer> decode(const std::uint8_t* data, std::size_t size);
    static std::optional<ImageBuffer> decode(const std::vector<std::uint8_t>& data) {
        return decode(data.data(), data.size());
    }
};

}  // namespace engine

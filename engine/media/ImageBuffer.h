#pragma once
// A picture in memory as Cairo keeps it: premultiplied ARGB32, one native-endian
// uint32_t per pixel (0xAARRGGBB), rows packed (stride = width).

#include <cstdint>
#include <vector>

namespace engine {

struct ImageBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    ImageBuffer() = default;
    ImageBuffer(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), argb(std::size_t(w > 0 ? w : 0) * std::size_t(h > 0 ? h : 0), fill) {}

    std::uint32_t& at(int x, int y) { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Row stride in bytes, as the codecs take it.
    int strideBytes() const { return width * 4; }
};

}  // namespace engine

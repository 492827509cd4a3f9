#include "engine/media/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ARGB32 in native order is B,G,R,A in memory on little-endian machines.
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr int kOpaqueFormat = kLittle ? TJPF_BGRX : TJPF_XRGB;
constexpr int kAlphaFormat = kLittle ? TJPF_BGRA : TJPF_ARGB;
constexpr int kMaxSide = 65500;  // JPEG's own limit is 65535

struct Handle {
    tjhandle h;
    explicit Handle(tjhandle handle) : h(handle) {}
    ~Handle() {
        if (h) tjDestroy(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

}  // namespace

std::vector<std::uint8_t> JpegCodec::encode(const std::uint32_t* pixels, int width, int height, int strideBytes,
                                            int quality, std::uint32_t background) {
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || strideBytes < width * 4)
        return {};
    quality = std::clamp(quality, 1, 100);

    const auto* rowBytes = reinterpret_cast<const std::uint8_t*>(pixels);
    auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(rowBytes + std::size_t(y) * std::size_t(strideBytes));
    };
    // A frame is opaque as a rule: then its BGRX pixels go to the encoder as they lie.
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        const std::uint32_t* src = row(y);
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= src[x];
        opaque = (all >> 24) == 0xFF;
    }
    std::vector<std::uint32_t> flat;
    const unsigned char* source = reinterpret_cast<const unsigned char*>(pixels);
    int sourceStride = strideBytes;
    if (!opaque) {
        // Lay the premultiplied pixels over the background: c + bg * (1 - a).
        const std::uint32_t bgR = (background >> 16) & 0xFF, bgG = (background >> 8) & 0xFF, bgB = background & 0xFF;
        flat.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* src = row(y);
            std::uint32_t* dst = flat.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = src[x];
                std::uint32_t a = p >> 24;
                if (a == 255) {
                    dst[x] = p;
                    continue;
                }
                std::uint32_t inv = 255 - a;
                auto mix = [inv](std::uint32_t c, std::uint32_t bg) {
                    return std::min<std::uint32_t>(255, c + (bg * inv + 127) / 255);
                };
                dst[x] = 0xFF000000u | mix((p >> 16) & 0xFF, bgR) << 16 | mix((p >> 8) & 0xFF, bgG) << 8 |
                         mix(p & 0xFF, bgB);
            }
        }
        source = reinterpret_cast<const unsigned char*>(flat.data());
        sourceStride = width * 4;
    }

    Handle tj(tjInitCompress());
    if (!tj.h) return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj.h, source, width, sourceStride, height,
                         kOpaqueFormat, &jpeg, &size, TJSAMP_420, quality, 0);
    std::vector<std::uint8_t> out;
    if (rc == 0 && jpeg)
        out.assign(jpeg, jpeg + size);
    else
        log(std::string("[JPEG] encode failed: ") + tjGetErrorStr2(tj.h));
    tjFree(jpeg);
    return out;
}

std::vector<std::uint8_t> JpegCodec::encode(const ImageBuffer& image, int quality, std::uint32_t background) {
    if (image.argb.size() < std::size_t(std::max(0, image.width)) * std::size_t(std::max(0, image.height))) return {};
    return encode(image.argb.data(), image.width, image.height, image.strideBytes(), quality, background);
}

std::optional<ImageBuffer> JpegCodec::decode(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    Handle tj(tjInitDecompress());
    if (!tj.h) return std::nullopt;
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(size), &w, &h, &subsamp, &colorspace) != 0)
        return std::nullopt;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    ImageBuffer image(w, h);
    // Alpha formats come out with alpha 255: the result is already opaque ARGB32.
    int rc = tjDecompress2(tj.h, data, static_cast<unsigned long>(size),
                           reinterpret_cast<unsigned char*>(image.argb.data()), w, w * 4, h, kAlphaFormat, 0);
    // A warning (a truncated or slightly damaged file) still yields a picture.
    if (rc != 0 && tjGetErrorCode(tj.h) != TJERR_WARNING) return std::nullopt;
    return image;
}

}  // namespace engine

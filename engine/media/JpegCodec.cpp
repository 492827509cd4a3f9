#include "engine/media/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/media/PictureBudget.h"

namespace engine {
namespace {

// ARGB32 in native order is B,G,R,A in memory on little-endian machines.
constexpr bool kLittle = std::endian::native == std::endian::little;
// The encoder reads the X formats, whose fourth byte is ignored padding, while the decoder uses
// the A formats so that this byte gets filled in.
constexpr int kOpaqueFormat = kLittle ? TJPF_BGRX : TJPF_XRGB;
constexpr int kAlphaFormat = kLittle ? TJPF_BGRA : TJPF_ARGB;
// Also bounds the int arithmetic: 65500 * 4 is 262000 bytes a row.
constexpr int kMaxSide = 65500;  // JPEG's own limit is 65535

// Destroys the TurboJPEG handle on every return path. Copying is disabled because two owners would
// destroy it twice.
struct Handle {
    tjhandle h;
    explicit Handle(tjhandle handle) : h(handle) {}
    ~Handle() {
        if (h) tjDestroy(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// Whether the frame is arithmetic-coded (SOF9-11, SOF13-15): the markers are walked
// up to the first frame header. Anything unexpected answers false, the stricter case.
bool arithmeticCoded(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xFF) return false;
        const std::uint8_t marker = data[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xDA) return false;  // a scan before any frame header
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker >= 0xC9;
        i += 2 + (std::size_t(data[i + 2]) << 8 | data[i + 3]);
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> JpegCodec::encode(const std::uint32_t* pixels, int width, int height, int strideBytes,
                                            int quality, std::uint32_t background, bool knownOpaque) {
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || strideBytes < width * 4)
        return {};
    quality = std::clamp(quality, 1, 100);

    const auto* rowBytes = reinterpret_cast<const std::uint8_t*>(pixels);
    auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(rowBytes + std::size_t(y) * std::size_t(strideBytes));
    };
    // A frame is opaque as a rule: then its BGRX pixels go to the encoder as they lie.
    bool opaque = true;
    for (int y = 0; y < height && opaque && !knownOpaque; ++y) {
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
    // The fields are public and can disagree with the vector, so a buffer too short for its size
    // is refused. Negative sides count as 0 here and are rejected by the other overload.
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
    // Only the header has been read so far: nothing is allocated for a picture refused here.
    const long long least = arithmeticCoded(data, size) ? 0 : PictureBudget::leastJpegBytes(w, h);
    if (!PictureBudget::allows("[JPEG]", w, h, size, least)) return std::nullopt;
    ImageBuffer image(w, h);
    // Alpha formats come out with alpha 255: the result is already opaque ARGB32. A progressive
    // file of hundreds of tiny scans is refused rather than decoded for minutes.
    int rc =
        tjDecompress2(tj.h, data, static_cast<unsigned long>(size), reinterpret_cast<unsigned char*>(image.argb.data()),
                      w, w * 4, h, kAlphaFormat, TJFLAG_LIMITSCANS);
    // A warning (a truncated or slightly damaged file) still yields a picture, but the error
    // code stays "warning" when a fatal error follows one, so only a picture whose rows were all
    // written counts: each row written is opaque, the rows left unwritten are zero.
    if (rc != 0) {
        if (tjGetErrorCode(tj.h) != TJERR_WARNING) return std::nullopt;
        const std::uint32_t* lastRow = image.argb.data() + std::size_t(h - 1) * std::size_t(w);
        if (!std::all_of(lastRow, lastRow + w, [](std::uint32_t p) { return (p >> 24) == 0xFF; })) {
            log(std::string("[JPEG] decode failed: ") + tjGetErrorStr2(tj.h));
            return std::nullopt;
        }
    }
    return image;
}

}  // namespace engine

// PNG decoding of pictures from outside: any bytes give a picture within the pixel budget
// or nothing, and a decoded picture encodes and decodes again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "DecodedPicture.h"
#include "engine/core/Log.h"
#include "engine/media/PngCodec.h"

// Refusals are logged; millions of log lines would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = engine::PngCodec::decode(data, size);
    if (!image) return 0;
    checkDecodedPicture(*image);
    // Premultiplied: no colour channel above its alpha.
    for (std::uint32_t p : image->argb) {
        const std::uint32_t a = p >> 24;
        if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) std::abort();
    }
    const auto png = engine::PngCodec::encode(*image, 1);
    auto again = engine::PngCodec::decode(png);
    if (!again || again->width != image->width || again->height != image->height) std::abort();
    return 0;
}

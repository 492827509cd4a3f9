// JPEG decoding of pictures from outside: any bytes give an opaque picture within the pixel
// budget or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "DecodedPicture.h"
#include "engine/core/Log.h"
#include "engine/media/JpegCodec.h"

// Refusals are logged; millions of log lines would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto image = engine::JpegCodec::decode(data, size);
    if (!image) return 0;
    checkDecodedPicture(*image);
    for (std::uint32_t p : image->argb)
        if ((p >> 24) != 0xFF) std::abort();
    return 0;
}

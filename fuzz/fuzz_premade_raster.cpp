// Premade raster files as the picture cache finds them: a valid file for a small picture with
// the input laid over it (its SVG digest left alone, so the checks past it are reached), or
// the input itself when it is short. Whatever is taken must be a whole, readable surface.
#include <unistd.h>

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Digest.h"
#include "engine/render/CairoHandles.h"
#include "engine/render/PremadeRaster.h"

namespace {

struct Fixture {
    std::filesystem::path dir, svg, raster;
    std::string valid;
    std::size_t digestAt = std::string::npos, digestLength = 0;
};

const Fixture& fixture() {
    // Never destroyed: the clean-up at exit runs after static destructors would have run and
    // still needs the folder's name.
    static const Fixture& f = *[] {
        auto* made = new Fixture;
        Fixture& x = *made;
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path();
        x.dir = base / ("vay-fuzz-premade-" + std::to_string(::getpid()));
        std::filesystem::create_directories(x.dir);
        x.svg = x.dir / "pic.svg";
        x.raster = x.dir / "pic.svg.raster";
        const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"/>)";
        std::ofstream(x.svg, std::ios::binary) << text;
        engine::SurfacePtr s = engine::makeImageSurface(8, 6);
        if (!engine::PremadeRaster::write(x.raster, x.svg, s.get(), 1, {0, 0, 8, 6}, false)) std::abort();
        std::ifstream in(x.raster, std::ios::binary);
        x.valid.assign(std::istreambuf_iterator<char>(in), {});
        const std::string digest = engine::sha256Hex(text);
        x.digestAt = x.valid.find(digest);
        x.digestLength = digest.size();
        if (x.digestAt == std::string::npos || !engine::PremadeRaster::read(x.raster, x.svg)) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fixture().dir, ec);
        });
        return made;
    }();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& f = fixture();
    std::string bytes;
    if (size < 16) {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    } else {
        bytes = f.valid;
        if (size > bytes.size()) bytes.resize(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            if (i < f.digestAt || i >= f.digestAt + f.digestLength) bytes[i] = char(bytes[i] ^ char(data[i]));
    }
    std::ofstream(f.raster, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    auto r = engine::PremadeRaster::read(f.raster, f.svg);
    if (!r) return 0;
    cairo_surface_t* s = r->surface.get();
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) std::abort();
    // Every pixel of what was taken is readable.
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    unsigned sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) sum += px[std::size_t(y) * stride + x];
    if (w < 1 || h < 1 || sum == 0xFFFFFFFFu) std::abort();
    return 0;
}

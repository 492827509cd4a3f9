// Rasterises pictures ahead of time, at the scale the window first draws them (1), through
// the same picture cache the game draws with, so the files hold the very pixels the game
// would make. The game maps them instead of rendering the SVG (see PremadeRaster).
//
//   premade-pictures OUT_DIR ASSET_DIR PICTURE...
//
// PICTURE is a path under ASSET_DIR/pictures; its raster is OUT_DIR/PICTURE.raster.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/PictureCache.h"
#include "engine/render/PremadeRaster.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: premade-pictures OUT_DIR ASSET_DIR PICTURE...\n");
        return 64;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1], assets = argv[2], pictures = assets / "pictures";
    // Text in a picture is drawn with the game's own fonts, as in the game.
    engine::Fonts::init(assets.string());
    engine::PictureCache cache;
    cache.setRoot(pictures.string());
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const fs::path svg = pictures / argv[i];
        const engine::PictureCache::Held r = cache.hold(svg.string(), 1.0);
        std::string error = "cannot draw it";
        if (!r || !engine::PremadeRaster::write(out / (std::string(argv[i]) + ".raster"), svg, r->surface.get(),
                                                r->scale, r->box, r->opaque, &error)) {
            std::fprintf(stderr, "premade-pictures: %s: %s\n", argv[i], error.c_str());
            ++failed;
        }
        cache.clear();
    }
    return failed ? 1 : 0;
}

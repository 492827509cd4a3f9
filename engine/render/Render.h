#pragma once
// Start-up of the rendering side: the game's fonts, the shaping text measurer, the
// BitmapData drawer, the picture hit test, and the one renderer and picture cache.

#include <string>

#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

class Render {
public:
    // Loads assetRoot/fonts/fonts.conf, reads pictures from assetRoot/pictures, and installs
    // the hooks into the display tree. Later calls do nothing.
    static void init(const std::string& assetRoot);
    // Takes the hooks out again (the display tree falls back to its defaults).
    static void shutdown();
    static bool initialized();

    static Renderer& renderer();
    static PictureCache& pictures();
};

}  // namespace engine

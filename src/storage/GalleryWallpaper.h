#pragma once
// The picture-export service as far as this app's start screen and slot pages use it: it
// takes the game title, is started with the root and logs the slot lists it is given. The
// service with its notice clips and storage backend replaces it.

#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
}

class GalleryWallpaper {
public:
    static GalleryWallpaper& instance();
    static void resetForTests();

    void e_gameTitle(const std::string& title);
    const std::string& gameTitle() const { return gameTitle_; }
    void start(const std::shared_ptr<void>& wallpaperService = nullptr,
               const std::shared_ptr<engine::DisplayObject>& holder = nullptr, bool debug = false);
    void e_saveArr(const engine::ValueList& list, const std::string& fileName = "saveFile.svf");

    int startCount() const { return starts_; }

private:
    GalleryWallpaper();
    std::string gameTitle_;
    int starts_ = 0;
};

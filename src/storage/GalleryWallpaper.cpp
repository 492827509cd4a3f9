#include "src/storage/GalleryWallpaper.h"

#include "engine/core/Log.h"

namespace {
std::unique_ptr<GalleryWallpaper>& slot() {
    static std::unique_ptr<GalleryWallpaper> one;
    return one;
}
}  // namespace

GalleryWallpaper::GalleryWallpaper() { engine::log("[GalleryWallpaper v1.04]:"); }

GalleryWallpaper& GalleryWallpaper::instance() {
    if (!slot()) slot().reset(new GalleryWallpaper());
    return *slot();
}

void GalleryWallpaper::resetForTests() { slot().reset(); }

void GalleryWallpaper::e_gameTitle(const std::string& title) { gameTitle_ = title; }

void GalleryWallpaper::start(const std::shared_ptr<void>&, const std::shared_ptr<engine::DisplayObject>&, bool) {
    ++starts_;
}

void GalleryWallpaper::e_saveArr(const engine::ValueList& list, const std::string& fileName) {
    engine::log("[GalleryWallpaper] e_saveArr " + fileName + " : " + engine::Value(list).toText());
}

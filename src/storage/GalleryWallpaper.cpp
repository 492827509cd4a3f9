/*
 * Creates one service on demand, picks its storage backend from the platform, and forwards the
 * title and save lists to that backend. start() may be called again: it measures the picture
 * against the stage each time, but builds the loading clip and the notices once. Saving does not
 * depend on start(); without it the list is still handed to the backend and no notice plays.
 */
#include "src/storage/GalleryWallpaper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/library/Library.h"
#include "src/storage/StorageManagerAir.h"
#include "src/storage/StorageManagerCookies.h"

namespace {

std::unique_ptr<GalleryWallpaper>& slot() {
    static std::unique_ptr<GalleryWallpaper> one;
    return one;
}

std::optional<Platform>& nextPlatform() {
    static std::optional<Platform> platform;
    return platform;
}

// A clip of the library, or an empty one so the service still works without its art.
std::shared_ptr<engine::MovieClip> makeClip(const char* className) {
    std::shared_ptr<engine::MovieClip> clip;
    if (auto* library = engine::Library::shared()) clip = library->createAs<engine::MovieClip>(className);
    return clip ? clip : std::make_shared<engine::MovieClip>();
}

}  // namespace

GalleryWallpaper::GalleryWallpaper(Platform platform) : platform_(std::move(platform)) {
    // Asks the member, because the parameter has already been moved from.
    if (platform_.nativeApp())
        storage_ = std::make_unique<StorageManagerAir>();
    else
        storage_ = std::make_unique<StorageManagerCookies>();
}

GalleryWallpaper& GalleryWallpaper::instance() {
    if (!slot()) {
        engine::log("[GalleryWallpaper v1.04]:");
        Platform platform = nextPlatform() ? *nextPlatform() : Platform();
        // Uses new because make_unique cannot reach the private constructor.
        slot().reset(new GalleryWallpaper(std::move(platform)));
    }
    return *slot();
}

void GalleryWallpaper::resetForTests(std::optional<Platform> platform) {
    slot().reset();
    // Takes effect at the next instance() call; passing nothing clears an earlier choice.
    nextPlatform() = std::move(platform);
}

void GalleryWallpaper::e_gameTitle(const std::string& title) {
    storage_->gameTitle(title);
    gameTitle_ = title;
    if (!platform_.mobile()) screenNum_ = storage_->loadInt(screenNum_, PICTURE_NUMBER_FILE);
}

double GalleryWallpaper::stageWidth() const {
    auto st = stage_.lock();
    // Without a stage the layout falls back to 1280 by 768, which centres clips at 640, 384.
    return st ? st->stageWidth() : 1280;
}

double GalleryWallpaper::stageHeight() const {
    auto st = stage_.lock();
    return st ? st->stageHeight() : 768;
}

void GalleryWallpaper::measure() {
    auto st = stage_.lock();
    const double w = stageWidth(), h = stageHeight();
    if (platform_.mobile() && st) {
        pictureWidth_ = static_cast<int>(st->fullScreenWidth());
        pictureHeight_ = static_cast<int>(st->fullScreenHeight());
    } else {
        pictureWidth_ = static_cast<int>(w);
        pictureHeight_ = static_cast<int>(h);
    }
    // Picture pixels per stage unit: a full screen 1920 wide over a stage of 1280 gives 1.5. Off
    // mobile the picture is the stage itself, so the factor is 1 for whole sizes. The test avoids
    // dividing by zero.
    factorX_ = w > 0 ? pictureWidth_ / w : 1;
    factorY_ = h > 0 ? pictureHeight_ / h : 1;
}

void GalleryWallpaper::centre(engine::DisplayObject& clip) const {
    clip.setX(std::floor(stageWidth() / 2));
    clip.setY(std::floor(stageHeight() / 2));
}

void GalleryWallpaper::start(const std::shared_ptr<void>& wallpaperService,
                             const std::shared_ptr<engine::DisplayObject>& holder, bool debug) {
    if (wallpaperService && !wallpaperService_) wallpaperService_ = wallpaperService;
    // A live stage is kept; the holder's is taken only when none is held or the held one is gone.
    if (stage_.expired() && holder) stage_ = holder->stage();
    debug_ = debug;
    // No gallery or wallpaper buttons are handed over in this app, so there is nothing to wire.
    measure();
    if (!loading_) loading_ = makeClip(LOADING_CLASS);
    centre(*loading_);

    auto st = stage_.lock();
    // Without a stage the flag stays false, so a later start() with a holder on stage can still
    // make the notices.
    if (noticesMade_ || !st) return;
    noticesMade_ = true;
    for (std::size_t i = 0; i < NOTICE_CLASSES.size(); ++i) {
        auto clip = makeClip(NOTICE_CLASSES[i]);
        clip->gotoAndStop(clip->totalFrames());
        // The notices only show; taps go through them to the screen below.
        clip->setMouseEnabled(false);
        clip->setMouseChildren(false);
        st->addChild(clip);
        centre(*clip);
        notices_[i] = clip;
    }
}

void GalleryWallpaper::e_saveArr(const engine::ValueList& list, const std::string& fileName) {
    // Null until start() has made the notices.
    if (auto& saved = notices_[SAVED]) saved->gotoAndPlay(1);
    storage_->saveArr(list, fileName);
}

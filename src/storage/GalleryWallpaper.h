#pragma once
// The picture-export service, one for the run. In this app the start screen names the game
// and starts it, which puts its four notice clips on the stage, parked on their last frames;
// the slot pages store the save-slot list through it, which replays the saved notice and
// writes "saveFile.svf" through its storage backend. The album, wallpaper and desktop export
// paths are wired to buttons a caller would hand over before start(); this app hands over
// none, so they never run.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "src/storage/IStorageManager.h"
#include "src/storage/Platform.h"

namespace engine {
class DisplayObject;
class MovieClip;
class Stage;
}  // namespace engine

class GalleryWallpaper {
public:
    static constexpr const char* SLOT_FILE = "saveFile.svf";
    static constexpr const char* PICTURE_NUMBER_FILE = "screenNum.svf";
    static constexpr const char* LOADING_CLASS = "McLoading";
    // Notice clips in the order they go on the stage.
    static constexpr std::array<const char*, 4> NOTICE_CLASSES = {"mcAnimTextWp", "mcAnimTextAlb", "mcAnimTextSvd",
                                                                  "mcAnimTextErr"};
    enum Notice { WALLPAPER = 0, ALBUM = 1, SAVED = 2, ERROR = 3 };

    // The service, made on the first call.
    static GalleryWallpaper& instance();
    // Forgets the service; the next one is made with `platform` when given (tests choose the
    // platform and with it the backend).
    static void resetForTests(std::optional<Platform> platform = std::nullopt);

    // Gives the title to the backend and keeps it; on a desktop system also reads the
    // running picture number, keeping the present one when none is stored.
    void e_gameTitle(const std::string& title);
    const std::string& gameTitle() const { return gameTitle_; }

    void start(const std::shared_ptr<void>& wallpaperService = nullptr,
               const std::shared_ptr<engine::DisplayObject>& holder = nullptr, bool debug = false);

    // Replays the saved notice from its first frame, then stores the list under the name.
    void e_saveArr(const engine::ValueList& list, const std::string& fileName = SLOT_FILE);

    const Platform& platform() const { return platform_; }
    IStorageManager& storage() { return *storage_; }
    std::shared_ptr<engine::Stage> stage() const { return stage_.lock(); }
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    double factorX() const { return factorX_; }
    double factorY() const { return factorY_; }
    int screenNum() const { return screenNum_; }
    bool debug() const { return debug_; }
    const std::shared_ptr<engine::MovieClip>& loading() const { return loading_; }
    // Null until the first start().
    const std::shared_ptr<engine::MovieClip>& notice(Notice which) const { return notices_[which]; }

private:
    explicit GalleryWallpaper(Platform platform);
    void measure();
    void centre(engine::DisplayObject& clip) const;
    double stageWidth() const;
    double stageHeight() const;

    Platform platform_;
    std::unique_ptr<IStorageManager> storage_;
    std::weak_ptr<engine::Stage> stage_;
    std::shared_ptr<void> wallpaperService_;
    bool debug_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    double factorX_ = 1, factorY_ = 1;
    std::string gameTitle_;
    int screenNum_ = 0;
    std::shared_ptr<engine::MovieClip> loading_;
    std::array<std::shared_ptr<engine::MovieClip>, 4> notices_;
    bool noticesMade_ = false;
};

#pragma once
// What the fuzz targets of the game's own parts share: a data folder of their own, the
// game's clip library and classes, the real text layout and a stage on the headless host,
// made once for every input of a run.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/Stage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/io/DataFolder.h"
#include "engine/library/Library.h"
#include "engine/render/Render.h"
#include "src/GameClasses.h"
#include "src/localization/LocalizationGAMETITLE.h"

struct GameWorld {
    static inline const std::filesystem::path kAssets = std::filesystem::path(VAY_SOURCE_DIR) / "assets";

    engine::Library library{kAssets};
    std::shared_ptr<engine::Stage> stage = std::make_shared<engine::Stage>();
    std::unique_ptr<engine::HeadlessHost> host;

    explicit GameWorld(const std::string& name) {
        const auto data = std::filesystem::temp_directory_path() / ("vay-fuzz-" + name);
        std::filesystem::create_directories(data);
        engine::DataFolder::setRoot(data);
        engine::LogCapture quiet;
        engine::Render::init(kAssets.string());
        LocalizationGAMETITLE::setAssetRoot(kAssets);
        library.loadClips();
        registerGameClasses(library);
        engine::Library::setShared(&library);
        stage->setFrameRate(30);
        host = std::make_unique<engine::HeadlessHost>(stage);
        engine::Application::instance().activate();
    }
};

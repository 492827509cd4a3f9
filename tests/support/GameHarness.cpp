/*
 * Builds a private, repeatable copy of the whole game for one test and takes it down again. The
 * constructor resets the shared singletons, points storage and network at test places, fills in
 * stored consent, loads the clips, installs the mixer and host, and adds the root last, because
 * the root may use all of these. Input calls find an object's place on the stage and queue pointer
 * events on the host, which delivers them when a frame is stepped. Much of the state is
 * process-wide, so the destructor undoes it in a set order, and two harnesses alive at once would
 * disturb each other.
 */
#include "tests/support/GameHarness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/anim/Scheduler.h"
#include "engine/anim/Tweens.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceInfo.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextMeasurer.h"
#include "engine/io/DataFolder.h"
#include "engine/io/LocalStore.h"
#include "engine/library/DisplayTreeDump.h"
#include "engine/media/Sound.h"
#include "engine/net/WebClient.h"
#include "src/GameClasses.h"
#include "src/ads/AdMobAsV3.h"
#include "src/consent/BootUp.h"
#include "src/localization/LocalizationGAMETITLE.h"
#include "src/shell/SoundPlayControl.h"
#include "src/shell/SoundPlayControllevel2.h"
#include "src/privacy/PrivacyPolicy.h"
#include "src/privacy/elements/TalParentsTask.h"
#include "src/privacy/elements/TalPicBase.h"
#include "src/shell/main.h"
#include "src/storage/AppGroup.h"
#include "src/storage/GalleryWallpaper.h"
#include "src/studio/Game1.h"
#include "src/studio/GameData2.h"
#include "src/studio/HandSkin.h"
#include "src/studio/UISlotPage2.h"
#include "src/tallybrook/TallyBrook.h"
#include "src/tallybrook/construct/TallybrookSlot.h"
#include "src/tallybrook/utils/Path.h"

#ifndef VAY_SOURCE_DIR
// Used when the build passes no source folder; assets are then looked for under the working
// directory.
#define VAY_SOURCE_DIR "."
#endif

namespace {
// The process id separates test programs running side by side, and the counter separates harnesses
// within one program: process 4321 gets vay-game-4321-0, then vay-game-4321-1. The folder is
// removed first because process ids are reused and an earlier run may have left files there.
std::filesystem::path freshDataFolder() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("vay-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

// The environment variable wins over the path built in, so a built test can run against another
// checkout. A variable set to nothing counts as unset.
std::filesystem::path GameHarness::assetRoot() {
    if (const char* env = std::getenv("VAY_SOURCE_DIR"); env && *env) return std::filesystem::path(env) / "assets";
    return std::filesystem::path(VAY_SOURCE_DIR) / "assets";
}

// Runs at both ends of a harness's life, so a test starts clean even after one that used the
// singletons without a harness. A new singleton that keeps state between tests needs its line
// here.
void GameHarness::resetGame() {
    engine::Scheduler::instance().resetForTests();
    engine::Tweens::instance().resetForTests();
    engine::Application::resetForTests();
    engine::Sprite::cancelDrag();
    engine::LocalStore::dropAllForTests();
    engine::DeviceInfo::setFacts(engine::DeviceFacts{});
    engine::TextMeasurer::install(nullptr);
    main::instanse = nullptr;
    main::setGameKeyForTests(std::nullopt);
    BootUp::resetForTests();
    PrivacyPolicy::resetForTests();
    TalPicBase::resetForTests();
    TalParentsTask::resetForTests();
    AdMobAsV3::resetForTests();
    TallyBrook::resetForTests();
    TallybrookSlot::resetForTests();
    GalleryWallpaper::resetForTests();
    SoundPlayControl::resetForTests();
    SoundPlayControllevel2::resetForTests();
    LocalizationGAMETITLE::dropInstanceForTests();
    AppGroup::resetForTests();
    HandSkin::resetForTests();
    GameData2::resetForTests();
    UISlotPage2::resetForTests();
    Game1::clearProgress();
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

// Log capture begins before the reset so that messages from the set-up can be read too. The reset
// has to come before the settings below, since it would drop the stores and clear the game key.
GameHarness::GameHarness(Options options) : library_(assetRoot()) {
    logs_ = std::make_unique<engine::LogCapture>();
    resetGame();
    dataDir_ = freshDataFolder();
    engine::DataFolder::setRoot(dataDir_);
    // Never the internet: nothing listens on port 9 of the loopback (tests may point it elsewhere).
    PrivacyPolicy::setWebHostForTests(options.publisherBase.empty() ? "http://127.0.0.1:9/" : options.publisherBase);
    if (!options.publisherBase.empty()) {
        pointedAtPublisher_ = true;
        Path::setBaseForTests(options.publisherBase);
        engine::WebClient::instance().setAllowHttp(true);
    }
    main::setGameKeyForTests(options.gameKey);
    // Written after the data folder is set and before the root exists, so the consent lands in
    // this harness's own folder and is there when the game first looks.
    if (options.returningPlayer) {
        auto consent = engine::LocalStore::getLocal("talEU");
        consent->data()["level"] = engine::Value(engine::ValueMap{{"int_agree", 1}});
        consent->data()["defaultSettingsData"] = engine::Value("btnMainConsent.scaleX:'0'");
    }
    LocalizationGAMETITLE::setAssetRoot(assetRoot());

    library_.loadClips();
    registerGameClasses(library_);
    // Runs before the library is shared and before the root is made, so extra classes are known by
    // the time any clip is created.
    if (options.registerExtra) options.registerExtra(library_);
    engine::Library::setShared(&library_);

    mixer_ = std::make_shared<engine::RecordingMixer>(assetRoot() / "sounds");
    engine::Sound::install(mixer_);

    auto stage = std::make_shared<engine::Stage>();
    stage->setFrameRate(30);
    host_ = std::make_unique<engine::HeadlessHost>(stage);
    engine::Application::instance().activate();

    if (options.addRoot) addRoot();
}

// The root leaves the stage and is released while the host still lives, and both go before the
// singletons are reset, so no clip is left on a stage while the state under it is cleared.
GameHarness::~GameHarness() {
    if (root_ && root_->parent()) root_->parent()->removeChild(root_);
    root_.reset();
    host_.reset();
    resetGame();
    engine::Sound::install(nullptr);
    PrivacyPolicy::setWebHostForTests("");
    // Requests still under way are cancelled before plain http is switched off and the base
    // address cleared, so that none carries over into the next test.
    if (pointedAtPublisher_) {
        engine::WebClient::instance().cancelAll();
        engine::WebClient::instance().setAllowHttp(false);
        Path::setBaseForTests("");
    }
    // Cleared only if it still points at this library; a test may have shared another one since.
    if (engine::Library::shared() == &library_) engine::Library::setShared(nullptr);
    engine::DataFolder::setRoot({});
    // The error code form is used because a throw from a destructor would end the test program; a
    // folder that can't be removed is left behind.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

// A second call does nothing. If the library can't make the clip, the root stays null and a later
// call tries again.
void GameHarness::addRoot() {
    if (root_) return;
    root_ = library_.createAs<main>("main");
    if (root_) stage().addChild(root_);
}

engine::Stage& GameHarness::stage() { return *host_->stage(); }

void GameHarness::advance(double ms) { host_->advance(ms); }

void GameHarness::frames(int n) { host_->steps(n); }

// The network is pumped before each step, so a reply that arrives is seen by the frame that
// follows it.
void GameHarness::settle(int n, int waitMs) {
    for (int i = 0; i < n; ++i) {
        engine::WebClient::instance().pumpUntilIdle(waitMs);
        host_->step();
    }
}

// At 30 frames a second the default limit of 15000 ms is about 450 steps. The check after the loop
// covers a label reached on the very last step.
bool GameHarness::toStartScreen(double limitMs) {
    const double frameMs = host_->frameMs();
    for (double t = 0; t < limitMs; t += frameMs) {
        if (rootLabel() == "start") return true;
        host_->step();
    }
    return rootLabel() == "start";
}

// The place is looked up once, so the release goes to the same point even if the press moved or
// removed the object. The release waits in the queue until the caller steps another frame.
bool GameHarness::press(std::string_view path) {
    auto at = host_->locate(std::string(path));
    if (!at) return false;
    host_->pointerDown(at->first, at->second);
    host_->step();
    host_->pointerUp(at->first, at->second);
    return true;
}

bool GameHarness::click(std::string_view path) {
    auto at = host_->locate(std::string(path));
    if (!at) return false;
    host_->pointerDown(at->first, at->second);
    host_->pointerUp(at->first, at->second);
    host_->step();
    return true;
}

void GameHarness::focus(bool gained) { host_->focus(gained); }

std::shared_ptr<engine::DisplayObject> GameHarness::find(std::string_view path) {
    return engine::resolveDisplayPath(stage(), path);
}

std::string GameHarness::rootLabel() const { return root_ ? root_->currentFrameLabel() : std::string(); }

int GameHarness::rootFrame() const { return root_ ? root_->currentFrame() : 0; }

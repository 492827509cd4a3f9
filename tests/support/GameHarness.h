#pragma once
// The whole game on the headless host, for scenario tests.
//
// Making a harness gives a fresh start: an empty temporary data folder (so every local store
// starts empty), reset singletons and timers, the clip library from VAY_SOURCE_DIR/assets with
// every game class registered, a RecordingMixer as the sound mixer, an app that is in front,
// and — unless told otherwise — the root clip "main" on the stage. Nothing has run yet: the
// root's frame 1 runs on the first frame stepped.
//
//   GameHarness game;              // root on the stage
//   game.toStartScreen();          // preloader done, on "start"
//   game.press("play_btn");        // presses act at once (one frame)
//   EXPECT_EQ(game.rootLabel(), "levelselect");
//
// Paths are dot-separated instance names from the root ("bar_content.Loader_txt"), or from
// the stage with "stage." first (engine::resolveDisplayPath).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/library/Library.h"
#include "engine/media/RecordingMixer.h"

namespace engine {
class DisplayObject;
class Stage;
}  // namespace engine

class main;

class GameHarness {
public:
    struct Options {
        // Start as a player who agreed at an earlier start (consent at BootUp's first tick,
        // no popups); off: a first start, whose description request is refused at once.
        bool returningPlayer = true;
        // Put the root on the stage now (off: call addRoot() after preparing stores).
        bool addRoot = true;
        // The publisher's servers (consent endpoint, privacy page, cross-promotion service) at
        // this address, plain http allowed: the loopback simulator's baseUrl(). Empty: nowhere.
        std::string publisherBase = {};
        // The cross-promotion game key the root records; unset: the build's (usually none).
        std::optional<std::string> gameKey = {};
        // Extra library classes (test screens, fakes), registered after the game's own.
        std::function<void(engine::Library&)> registerExtra;
    };

    // Steps `n` frames, giving the network up to `waitMs` of real time before each to answer.
    void settle(int n, int waitMs = 200);

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Creates "main" and adds it to the stage (once).
    void addRoot();

    // --- time ---
    // Runs as many frames as fit in `ms` on the fake clock.
    void advance(double ms);
    void frames(int n);
    // Steps until the root shows "start" (at most `limitMs`); false when it did not get there.
    bool toStartScreen(double limitMs = 15000);

    // --- input (one frame each) ---
    // Pointer down at the object's stage-space centre, one frame, then the release is queued
    // for the next frame. False when nothing is at `path`.
    bool press(std::string_view path);
    // Pointer down and up at the object's centre in one frame (a click).
    bool click(std::string_view path);
    // Focus lost (false) or gained (true), delivered with the next frame.
    void focus(bool gained);

    // --- looking ---
    std::shared_ptr<engine::DisplayObject> find(std::string_view path);
    template <class T>
    std::shared_ptr<T> findAs(std::string_view path) {
        return std::dynamic_pointer_cast<T>(find(path));
    }
    // The root's current frame label ("" on the preloader).
    std::string rootLabel() const;
    int rootFrame() const;

    std::shared_ptr<main> root() const { return root_; }
    engine::HeadlessHost& host() { return *host_; }
    engine::Stage& stage();
    engine::Library& library() { return library_; }
    engine::RecordingMixer& mixer() { return *mixer_; }
    engine::LogCapture& logs() { return *logs_; }
    const std::filesystem::path& dataFolder() const { return dataDir_; }

    // The repository's assets folder.
    static std::filesystem::path assetRoot();
    // Puts every singleton of the game and engine back to a new start's state.
    static void resetGame();

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::LogCapture> logs_;
    engine::Library library_;
    std::shared_ptr<engine::RecordingMixer> mixer_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::shared_ptr<main> root_;
    bool pointedAtPublisher_ = false;
};

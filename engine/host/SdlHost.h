#pragma once
// The desktop window: a 1280 × 768 window (resizable, or full screen) showing the stage
// stretched to it (exact fit), pointer input mapped back to stage coordinates, focus and
// minimising as deactivate/activate, window close and SIGTERM as an orderly exit.
//
// Keys: Escape is Back, the Menu (Application) key and F10 are Menu, F3 is Search.
// Other keys are not hardware keys and do not reach the game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/FrameLoop.h"
#include "engine/host/Script.h"
#include "engine/host/WindowVsFrame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class FrameSurface;
class Stage;

class SdlHost : public ScriptTarget {
public:
    struct Options {
        bool fullscreen = false;
        int width = 1280, height = 768;
        std::string title = "Vayrelle";
    };

    SdlHost(std::shared_ptr<Stage> stage, Options options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False (with the reason logged) when no window could be made.
    bool open();
    // Runs frames until the app quits; runs `script` first when given. Returns the exit code.
    int run(const std::vector<ScriptCommand>* script = nullptr);
    // Draws and shows the stage as it stands now, before any frame runs (start-up shows the
    // preloader while the rest loads).
    void presentNow() { present(); }

    FrameLoop& loop() { return loop_; }

    // What the window shows now, read back at window size (opaque ARGB32), for tests.
    using WindowPixels = Pixels;
    WindowPixels readWindowPixels();
    // While a script runs, compares the window with a fresh render of the stage after every
    // step (see WindowVsFrame); run() then exits with 3 when a step was over the limit.
    void compareEveryStep(std::filesystem::path dir, bool keepEveryStep);
    // How many times the frame surface was made again after a Cairo error.
    std::uint64_t frameRemakes() const;
    // The surface frames are drawn into (tests break it on purpose).
    cairo_surface_t* frameSurface() const;

    // --- ScriptTarget: the script drives the real window at the real frame rate ---
    void runFrames(int frames) override;
    void runMs(double ms) override;
    std::optional<std::pair<double, double>> locate(const std::string& path) override;
    void pointerDown(double x, double y) override { loop_.queuePointerDown(x, y); }
    void pointerMove(double x, double y) override { loop_.queuePointerMove(x, y); }
    void pointerUp(double x, double y) override { loop_.queuePointerUp(x, y); }
    void key(const std::string& name) override;
    void focus(bool gained) override { loop_.queueFocus(gained); }
    bool screenshot(const std::string& file) override;
    bool dump(const std::string& file) override;
    void quit() override { running_ = false; }
    bool ended() const override { return !running_; }

private:
    // One frame: window events, the tick, drawing; then waits for the next frame time.
    void iterate();
    void handleEvents();
    void present();
    void toStage(int wx, int wy, double& sx, double& sy) const;

    Options options_;
    FrameLoop loop_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    bool handShown_ = false;
    bool cursorsMade_ = false;
    // What the window shows; the texture gets only frames that drew without error.
    std::unique_ptr<FrameSurface> frame_;
    bool running_ = true;
    bool needPresent_ = true;
    double nextFrameMs_ = 0;
    int exitCode_ = 0;
    std::unique_ptr<WindowVsFrame> check_;
};

}  // namespace engine

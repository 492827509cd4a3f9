/*
 * Shows the stage in an SDL window: frames are drawn into a Cairo surface, copied to a streaming
 * texture and stretched over the window. Each iterate() queues window events on the FrameLoop,
 * ticks it, presents, and waits for the next frame time. A script feeds the same queue and lets
 * time pass by calling iterate() through runFrames and runMs. Window close, SIGTERM, the
 * application's quit handler and a script's quit all stop the host by clearing running_, which the
 * frame loops test. open() has to succeed before any of this, and run() calls it if there is no
 * window yet.
 */
#include "engine/host/SdlHost.h"

#include <SDL.h>
#include <cairo.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/display/Stage.h"
#include "engine/host/StageSnapshot.h"
#include "engine/io/LocalStore.h"
#include "engine/library/DisplayTreeDump.h"
#include "engine/render/FrameSurface.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::atomic<bool> terminateRequested{false};
// A signal handler may do very little, so it only sets the flag; handleEvents acts on it in the
// normal flow.
extern "C" void onTerminate(int) { terminateRequested = true; }

// With VAYRELLE_MARK_FIRST_FRAME set, a line on standard output tells a start-up timer that
// the window has shown its first frame.
void markFirstFrame() {
    static bool marked = false;
    if (marked) return;
    // Set before the variable is looked up, so the environment is read once at most, whether or
    // not the mark is wanted.
    marked = true;
    if (std::getenv("VAYRELLE_MARK_FIRST_FRAME")) {
        std::fputs("first frame presented\n", stdout);
        // Standard output is buffered when it goes to a pipe; without the flush the timer would
        // see the line late.
        std::fflush(stdout);
    }
}
// SDL opens the X input method with the window, and the input method reads the locale's whole
// compose table (thousands of entries; a good part of the time to the first frame). The game
// takes no text input, only hardware keys, so its window opens with an empty table; the
// variable is put back at once, so programs started from the game (the browser) keep theirs.
class WithoutComposeTable {
public:
    WithoutComposeTable() {
        // Copied into a string, because the setenv below may invalidate the pointer from getenv.
        // No value means the variable was not set, which differs from set but empty, and the
        // destructor restores either state.
        if (const char* had = std::getenv(kVariable)) saved_ = had;
        setenv(kVariable, "/dev/null", 1);
    }
    ~WithoutComposeTable() {
        if (saved_)
            setenv(kVariable, saved_->c_str(), 1);
        else
            unsetenv(kVariable);
    }
    WithoutComposeTable(const WithoutComposeTable&) = delete;
    WithoutComposeTable& operator=(const WithoutComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    std::optional<std::string> saved_;
};
}  // namespace

SdlHost::SdlHost(std::shared_ptr<Stage> stage, Options options) : options_(std::move(options)), loop_(std::move(stage)) {}

// Order matters: destroying a renderer also frees its textures, so the texture goes before it, and
// the renderer before its window.
SdlHost::~SdlHost() {
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::open() {
    // Without a GPU, SDL's software OpenGL costs far more per present than a plain blit.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL reads the driver hint when it makes the renderer and the scale hint when it makes the
    // texture, so both are set ahead of them. "linear" smooths the stage when the window has
    // another size.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    {
        // Its block covers both the video start and the window, and the early return inside it
        // puts the variable back as well.
        WithoutComposeTable noCompose;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::line(std::string("[host] no window: ") + SDL_GetError());
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
    }
    if (!window_) {
        Log::line(std::string("[host] no window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        Log::line(std::string("[host] no renderer: ") + SDL_GetError());
        return false;
    }
    const Stage& stage = *loop_.stage();
    // Surface and texture take the size of the stage, not of the window. Resizing the window
    // changes only how far the texture is stretched.
    const int w = static_cast<int>(stage.stageWidth()), h = static_cast<int>(stage.stageHeight());
    // ARGB8888 matches the pixel layout of Cairo's 32-bit surfaces, so present can hand rows over
    // without converting them.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    frame_ = std::make_unique<FrameSurface>(w, h);
    if (!texture_ || cairo_surface_status(frame_->surface()) != CAIRO_STATUS_SUCCESS) {
        Log::line("[host] could not make the frame buffer");
        return false;
    }
    // The frame replaces what is below it, whatever its alpha values are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);

    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) loop_.stage()->setFullScreenSize(mode.w, mode.h);

    std::signal(SIGTERM, onTerminate);
    Application::instance().setQuitHandler([this] { running_ = false; });
    Application::instance().activate();
    // The first frame time counts from here, so time spent opening the window is not taken for
    // lateness.
    nextFrameMs_ = appClock().nowMs();
    return true;
}

// Scales each axis on its own: on a stage 1280 wide in a window 640 wide, x 320 becomes 640. Mouse
// events use the units of SDL_GetWindowSize, which on a high-DPI display are not pixels, so the
// renderer's output size would be wrong here. A zero window size is replaced by 1 to avoid
// dividing by it.
void SdlHost::toStage(int wx, int wy, double& sx, double& sy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    sx = wx * loop_.stage()->stageWidth() / (ww > 0 ? ww : 1);
    sy = wy * loop_.stage()->stageHeight() / (wh > 0 ? wh : 1);
}

void SdlHost::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        double sx, sy;
        switch (e.type) {
            case SDL_QUIT:
                // A close is a request: the application may turn it down, and the frames then go
                // on.
                if (Application::instance().shouldQuitOnRequest()) running_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimising can bring both events, so the loop may be told of the same focus
                    // state twice.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: loop_.queueFocus(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: loop_.queueFocus(true); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    // The window needs painting again even if the stage has not changed; the flag
                    // makes present show the texture once more.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: needPresent_ = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                toStage(e.motion.x, e.motion.y, sx, sy);
                loop_.queuePointerMove(sx, sy);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                toStage(e.button.x, e.button.y, sx, sy);
                // The move goes ahead of the press, in the same order as runScript, so the pointer
                // is already at the spot when the button goes down.
                loop_.queuePointerMove(sx, sy);
                loop_.queuePointerDown(sx, sy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                toStage(e.button.x, e.button.y, sx, sy);
                loop_.queuePointerUp(sx, sy);
                break;
            case SDL_KEYDOWN: {
                // A held key counts once, however long it is held.
                if (e.key.repeat) break;
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                    loop_.queueKey(keys::BACK);
                else if (k == SDLK_MENU || k == SDLK_APPLICATION || k == SDLK_F10)
                    loop_.queueKey(keys::MENU);
                else if (k == SDLK_F3 || k == SDLK_AC_SEARCH)
                    loop_.queueKey(keys::SEARCH);
                else if (k == SDLK_VOLUMEUP)
                    loop_.queueKey(keys::VOLUME_UP);
                else if (k == SDLK_VOLUMEDOWN)
                    loop_.queueKey(keys::VOLUME_DOWN);
                break;
            }
            default: break;
        }
    }
    // exchange reads and clears in one step, so each SIGTERM seen asks once. If the application
    // declines, a later signal asks again.
    if (terminateRequested.exchange(false)) {
        if (Application::instance().shouldQuitOnRequest()) running_ = false;
    }
}

void SdlHost::present() {
    const Stage& stage = *loop_.stage();
    // A frame that failed even on a new surface is not shown; the last good one stays up.
    const bool drew = frame_->render(stageRenderer(), stage) == FrameSurface::Result::Drawn;
    if (drew) {
        cairo_surface_t* s = frame_->surface();
        // Cairo may still hold back drawing; the pixels can be read directly only after a flush.
        cairo_surface_flush(s);
        // Only the area that changed goes to the texture (all of it after a whole frame).
        const FramePlan::Box a = stageRenderer().lastChangedArea();
        // Rows are stepped by the stride, not by the width. With a stride of 5120, an area
        // starting at x 10, y 2 begins at byte 2 * 5120 + 10 * 4 = 10280.
        const int stride = cairo_image_surface_get_stride(s);
        // x1 and y1 lie just outside the area: x0 10 and x1 30 give a width of 20.
        const SDL_Rect rect{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
        if (a.empty())
            SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(s), stride);
        else
            SDL_UpdateTexture(texture_, &rect, cairo_image_surface_get_data(s) + a.y0 * stride + a.x0 * 4, stride);
    }
    if (drew || needPresent_) {
        // The whole texture is drawn each time, even after a small update, because SDL does not
        // promise that the back buffer survives a present.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        needPresent_ = false;
        markFirstFrame();
    }
    const bool hand = loop_.stage()->cursorWantsHand();
    // The window starts with the arrow; the cursors (a theme to load) are made when first needed.
    if (hand != handShown_ && !cursorsMade_) {
        // Set whether or not the cursors can be made, so a failure is not retried each frame. The
        // check below then leaves the current cursor alone.
        cursorsMade_ = true;
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    }
    if (hand != handShown_ && hand_ && arrow_) {
        SDL_SetCursor(hand ? hand_ : arrow_);
        handShown_ = hand;
    }
}

void SdlHost::iterate() {
    handleEvents();
    // After a quit no further tick or drawing takes place.
    if (!running_) return;
    loop_.tick();
    present();
    // Read each frame, so a new frame rate takes effect at once. A rate of zero or less falls back
    // to 30, which keeps the division below valid.
    const double fps = loop_.stage()->frameRate() > 0 ? loop_.stage()->frameRate() : 30.0;
    const double frameMs = 1000.0 / fps;
    // Counted from the last frame time rather than from now, so a small delay is made up. At 30
    // frames a second, a first frame that takes 40 ms leaves the second 26.7 ms instead of 33.3.
    nextFrameMs_ += frameMs;
    double now = appClock().nowMs();
    // After a long stall (a dragged window, a debugger) start counting afresh.
    if (now - nextFrameMs_ > 250) nextFrameMs_ = now;
    while (running_ && now < nextFrameMs_) {
        // Wakes early when an event arrives and, given no place to put it, leaves it in the queue.
        // Adding 1 rounds up: 0.4 ms left would otherwise be a wait of 0 and a busy loop.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(nextFrameMs_ - now) + 1);
        now = appClock().nowMs();
        // Input that arrives during the wait is queued now for the next tick, and a quit ends the
        // wait through running_.
        if (now < nextFrameMs_ && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) handleEvents();
    }
}

// Returns 1 when no window opens, 2 when the script fails, 3 when a compared step was over the
// limit, else 0. A script error comes before 3.
int SdlHost::run(const std::vector<ScriptCommand>* script) {
    if (!window_ && !open()) return 1;
    // The window shows the stage as it stands (the preloader) before the first frame's work.
    present();
    if (script) {
        // Left empty without a check, in which case runScript skips the call.
        std::function<void(const ScriptCommand&)> afterStep;
        if (check_)
            afterStep = [this](const ScriptCommand& c) {
                check_->step(readWindowPixels(), *loop_.stage(), "line " + std::to_string(c.line));
            };
        // Frames run inside this call. A script that ends without "quit" leaves running_ set, and
        // the game then carries on as usual.
        std::string err = runScript(*script, *this, afterStep);
        if (check_) {
            Log::line("[window-vs-frame] " + std::to_string(check_->steps()) + " steps, " +
                      std::to_string(check_->failedSteps()) + " over the limit, worst " +
                      std::to_string(check_->worstPercent()) + " %");
            if (check_->failedSteps() > 0) exitCode_ = 3;
        }
        if (!err.empty()) {
            Log::line("[script] " + err);
            return 2;
        }
    }
    while (running_) iterate();
    LocalStore::flushAll();
    return exitCode_;
}

// Gives an empty result when there is no renderer or a read fails. The size is that of the
// renderer's output in pixels, with rows packed tightly.
SdlHost::WindowPixels SdlHost::readWindowPixels() {
    WindowPixels px;
    if (!renderer_) return px;
    if (SDL_GetRendererOutputSize(renderer_, &px.width, &px.height) != 0) return {};
    px.argb.resize(static_cast<size_t>(px.width) * px.height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.argb.data(), px.width * 4) != 0)
        return {};
    return px;
}

// Before open() there is no frame surface, hence the 0 and the null pointer.
std::uint64_t SdlHost::frameRemakes() const { return frame_ ? frame_->remakes() : 0; }
cairo_surface_t* SdlHost::frameSurface() const { return frame_ ? frame_->surface() : nullptr; }

void SdlHost::compareEveryStep(std::filesystem::path dir, bool keepEveryStep) {
    check_ = std::make_unique<WindowVsFrame>(std::move(dir), keepEveryStep);
}

void SdlHost::runFrames(int frames) {
    // Each iterate() waits out its frame, so 30 frames at 30 a second take about a second. A quit
    // cuts the count short.
    for (int i = 0; i < frames && running_; ++i) iterate();
}

void SdlHost::runMs(double ms) {
    // Whole frames are run until the clock passes the end, so the wait can overshoot: 50 ms at 30
    // frames a second is about two frames, or 67 ms. Zero runs none.
    const double end = appClock().nowMs() + ms;
    while (running_ && appClock().nowMs() < end) iterate();
}

std::optional<std::pair<double, double>> SdlHost::locate(const std::string& path) {
    auto obj = resolveDisplayPath(*loop_.stage(), path);
    if (!obj) return std::nullopt;
    Rectangle b = obj->getBounds(nullptr);
    // The middle of the bounding box: x 100 and width 40 give 120. For an oddly shaped object that
    // point may lie on an empty part.
    return std::make_pair(b.x + b.width / 2, b.y + b.height / 2);
}

void SdlHost::key(const std::string& name) {
    std::uint32_t code = keys::byName(name);
    // A name with code 0 is dropped without an error, and the script goes on.
    if (code) loop_.queueKey(code);
}

bool SdlHost::screenshot(const std::string& file) { return writeStagePng(*loop_.stage(), file); }

bool SdlHost::dump(const std::string& file) {
    // An existing file of that name is replaced.
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    out << dumpDisplayTree(*loop_.stage(), true);
    return static_cast<bool>(out);
}

}  // namespace engine

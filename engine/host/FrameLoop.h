#pragma once
// One frame of the app, the same for the window and the headless host:
//   replies and sound completions that arrived since the last frame,
//   due timers and delayed calls, input queued since the last frame,
//   enter-frame listeners, tweens, timelines of playing clips.
// Drawing is the host's, after the tick, and only when the stage changed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Stage;

// Hardware key codes as the game code compares them.
namespace keys {
inline constexpr std::uint32_t BACK = 0x01000016;
inline constexpr std::uint32_t MENU = 0x01000012;
inline constexpr std::uint32_t SEARCH = 0x0100001F;
inline constexpr std::uint32_t VOLUME_UP = 0x01000017;
inline constexpr std::uint32_t VOLUME_DOWN = 0x01000018;
// A key by script or debug name ("back", "menu", "search", "enter", "a"…); 0 when unknown.
std::uint32_t byName(const std::string& name);
}  // namespace keys

class FrameLoop {
public:
    explicit FrameLoop(std::shared_ptr<Stage> stage);

    const std::shared_ptr<Stage>& stage() const { return stage_; }

    void queuePointerDown(double x, double y) { queue_.push_back({Input::Down, x, y, 0}); }
    void queuePointerMove(double x, double y) { queue_.push_back({Input::Move, x, y, 0}); }
    void queuePointerUp(double x, double y) { queue_.push_back({Input::Up, x, y, 0}); }
    void queueKey(std::uint32_t keyCode) { queue_.push_back({Input::Key, 0, 0, keyCode}); }
    void queueFocus(bool gained) { queue_.push_back({gained ? Input::FocusIn : Input::FocusOut, 0, 0, 0}); }

    void tick();
    std::uint64_t frames() const { return frames_; }

private:
    struct Input {
        enum Kind { Down, Move, Up, Key, FocusIn, FocusOut } kind;
        double x, y;
        std::uint32_t key;
    };
    std::shared_ptr<Stage> stage_;
    std::vector<Input> queue_;
    std::vector<Input> delivering_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine

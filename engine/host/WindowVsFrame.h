#pragma once
// Compares what the window presents with a fresh render of the stage, after every step of
// a script: the check that the kept frame surface and its presentation show exactly what
// the game draws. Writes a report line a step, and the window, the frame and their
// difference side by side for steps over the limit (or for every step when asked).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

class Stage;

// Opaque pixels, 0xAARRGGBB, row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

struct FrameDifference {
    std::size_t differing = 0;  // pixels with a channel off by more than the tolerance
    std::size_t total = 0;
    int largest = 0;  // the largest difference of one channel
    double percent() const { return total ? 100.0 * differing / total : 100.0; }
};

// Pixel by pixel; images of different sizes differ everywhere.
FrameDifference compareFrames(const Pixels& a, const Pixels& b, int tolerance);

// The stage drawn afresh at a size (the window's), as a screenshot would draw it.
Pixels renderStagePixels(const Stage& stage, int width, int height);

// a | b | the pixels where they differ beyond the tolerance (magenta), as one PNG.
bool writeSideBySide(const Pixels& a, const Pixels& b, int tolerance, const std::filesystem::path& file);

class WindowVsFrame {
public:
    // A few steps a channel for the stretch's rounding, and a small share of such pixels.
    static constexpr int kTolerance = 8;
    static constexpr double kMaxPercent = 0.5;

    WindowVsFrame(std::filesystem::path dir, bool keepEveryStep);

    // Compares one step; `what` names it in the report.
    void step(const Pixels& window, const Stage& stage, const std::string& what);

    int steps() const { return steps_; }
    int failedSteps() const { return failed_; }
    double worstPercent() const { return worst_; }

private:
    std::filesystem::path dir_;
    bool keepAll_;
    std::ofstream report_;
    int steps_ = 0, failed_ = 0;
    double worst_ = 0;
};

}  // namespace engine

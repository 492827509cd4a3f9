#pragma once
// Frame times of the game's real screens, and each screen's floor.
//
// A FrameRecorder hooks into the headless host so that every frame is ticked and then drawn
// into a 1280 × 768 frame buffer, as the window does, and times the two together. The floor
// is what the screen cannot go below on this machine: every leaf that shows (not hidden, not
// fully transparent, not off stage, not wholly under an opaque leaf above it) blended once at
// a whole-pixel position, measured in the same run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/CairoHandles.h"

namespace engine {
class HeadlessHost;
class Stage;
}  // namespace engine

namespace bench {

struct Percentiles {
    double p50 = 0, p99 = 0, max = 0;
    std::size_t count = 0;
};
Percentiles percentiles(std::vector<double> ms);

// A device-space box of one drawn leaf.
struct LeafBox {
    int x0, y0, x1, y1;
    bool opaque;
};

// The leaves of the stage that a frame has to show, bottom first.
std::vector<LeafBox> visibleLeaves(const engine::Stage& stage);

class FrameRecorder {
public:
    explicit FrameRecorder(engine::HeadlessHost& host);
    ~FrameRecorder();

    // While recording, each frame's tick + render time is kept, and every `floorEvery`-th
    // frame the leaves it shows are noted for its floor (never with 0). The floor's passes over
    // full-frame layers are measured later, in takeFloors(): run between frames, they would
    // leave the caches cold for the frame after and be counted in its time.
    void start(int floorEvery = 10);
    void stop();
    std::vector<double> take();
    // The floors of the frames noted while recording (ms).
    std::vector<double> takeFloors();

    // The floor of the stage as it stands now (ms, best of a few runs).
    double floorNow();
    // The floor of a frame showing `leaves`.
    double floorOf(const std::vector<LeafBox>& leaves);
    // One 1280 × 768 layer blended at a whole-pixel position (ms, best of a few runs).
    double layerMs();
    std::uint64_t framesDrawn() const { return drawn_; }

private:
    void makeLayers();

    engine::HeadlessHost& host_;
    engine::SurfacePtr frame_;
    engine::SurfacePtr scratch_, layer_;
    bool recording_ = false;
    int floorEvery_ = 10, sinceFloor_ = 0;
    std::uint64_t drawn_ = 0;
    std::vector<double> samples_;
    std::vector<std::vector<LeafBox>> floorLeaves_;
};

}  // namespace bench

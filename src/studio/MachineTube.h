#pragma once
// A paint tube of the colour machine's body (`s1`, `s2`, `s3`). Frame 1 is the empty socket;
// once its part is dropped it slides in, waits at its arm frame for a tap on `hit1`, plays into
// the socket and stops at frame 30, where the tube hands over to the mixer or reports the part
// fitted. Frame 32 is the ready state and frames 33 to 45 squeeze it.

#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class MouseEvent;
}

class Symbol6copy3_530;

class MachineTube : public engine::MovieClip {
public:
    static constexpr int FRAMES = 45;
    static constexpr int FITTED = 30;
    static constexpr int READY = 32;
    static constexpr int SQUEEZE = 33;

    // What the tube does when it stands in its socket at frame 30.
    enum class AtFitted { MixerToFrame2, ReportFitted };
    struct Frames {
        int clickso;   // "clickso" plays here
        int arm;       // stops and waits for a tap on hit1
        int insertso;  // "insertso" plays here
        AtFitted atFitted;
    };

    explicit MachineTube(Frames frames);

    const Frames& frames() const { return frames_; }
    bool hitArmed() const { return armed_; }
    std::shared_ptr<engine::MovieClip> hint() const { return getChildAs<engine::MovieClip>("hand_mc"); }
    void showHint(bool shown) const;

private:
    Frames frames_;
    bool armed_ = false;

    Symbol6copy3_530* body() const;
    void arm();
    void onHit(engine::MouseEvent& e);
    void fitted();
};

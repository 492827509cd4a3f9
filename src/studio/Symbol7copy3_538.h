#pragma once
// The colour machine's mixer `s4`. Its tap areas `hit1` (power, frame 2), `hit2` (mix, frame
// 16) and `hit3` (finish, frame 33) are armed on those frames, and a tap plays "click" and
// plays on. It stops at 13 and 15 with a part fitted, at 31 with the tubes to tap, at 32 (the
// ready state of an assembled machine) and at 45 with the mix done; the body passes each report
// on to the popup. `anim` is its sparkle, `hand_mcs4` the hint for the bowl, `hand_mc` points
// at the armed control.

#include <memory>

#include "engine/display/MovieClip.h"

namespace engine {
class MouseEvent;
class Sprite;
}  // namespace engine

class Symbol6copy3_530;

class Symbol7copy3_538 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol7copy3_538";
    static constexpr int FRAMES = 45;
    static constexpr int ARM_POWER = 2;
    static constexpr int BOWL_WAIT = 13;  // power on: the bowl may be fitted
    static constexpr int BOWL_IN = 15;    // bowl fitted
    static constexpr int ARM_MIX = 16;
    static constexpr int TAP_TUBES = 31;
    static constexpr int READY = 32;
    static constexpr int ARM_FINISH = 33;
    static constexpr int DONE = 45;

    Symbol7copy3_538();

    // The tap area armed now (1 to 3), 0 for none.
    int armedHit() const { return armed_; }
    std::shared_ptr<engine::MovieClip> sparkle() const { return getChildAs<engine::MovieClip>("anim"); }

private:
    int armed_ = 0;

    Symbol6copy3_530* body() const;
    std::shared_ptr<engine::Sprite> hit(int k) const;
    void arm(int k);
    void disarm();
    void onHit(engine::MouseEvent& e);
};

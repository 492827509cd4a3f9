#pragma once
// The colour machine's body `machine_mc`: the tubes `s1`, `s2`, `s3` and the mixer `s4`. The
// parts report to it and it passes the reports on to the popup.

#include <memory>

#include "engine/display/MovieClip.h"

class MachineTube;
class Symbol310_518;
class Symbol7copy3_538;

class Symbol6copy3_530 : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "Symbol6copy3_530";
    static constexpr int TUBES = 3;

    Symbol6copy3_530();

    // Tube k (1 to 3), the mixer.
    std::shared_ptr<MachineTube> tube(int k) const;
    std::shared_ptr<Symbol7copy3_538> mixer() const;

    // The mixer stands at frame 31: the tubes of the recipe get their hints.
    void visiblefun();
    // A part stands fitted in its place.
    void openFunNail();
    // The mixer reached frame 45: the mix is done.
    void endfun();

private:
    Symbol310_518* popup() const;
};

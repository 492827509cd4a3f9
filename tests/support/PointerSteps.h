#pragma once
// The pointer on a headless host, one frame per step: a move only when the pointer goes
// somewhere new (a move of no distance is no move), then the press or release there.

#include "engine/host/HeadlessHost.h"

class PointerSteps {
public:
    explicit PointerSteps(engine::HeadlessHost& host) : host_(host) {}

    void down(double x, double y) {
        pointTo(x, y);
        host_.pointerDown(x, y);
        host_.steps(1);
    }
    void move(double x, double y) {
        pointTo(x, y);
        host_.steps(1);
    }
    void up(double x, double y) {
        pointTo(x, y);
        host_.pointerUp(x, y);
        host_.steps(1);
    }

private:
    engine::HeadlessHost& host_;
    double lastX_ = -1, lastY_ = -1;

    void pointTo(double x, double y) {
        if (x == lastX_ && y == lastY_) return;
        lastX_ = x;
        lastY_ = y;
        host_.pointerMove(x, y);
    }
};

#pragma once
// Tube clip tubecopy6_537: "clickso" at frame 3, waits for its tap at frame 8, "insertso" at frame 16;
// at frame 30 it reports its part fitted.

#include "src/studio/MachineTube.h"

class tubecopy6_537 : public MachineTube {
public:
    static constexpr const char* CLASS_NAME = "tubecopy6_537";
    tubecopy6_537() : MachineTube({3, 8, 16, AtFitted::ReportFitted}) {}
};

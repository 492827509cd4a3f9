#pragma once
// Tube clip tubecopy5_536: "clickso" at frame 3, waits for its tap at frame 6, "insertso" at frame 13;
// at frame 30 it reports its part fitted.

#include "src/studio/MachineTube.h"

class tubecopy5_536 : public MachineTube {
public:
    static constexpr const char* CLASS_NAME = "tubecopy5_536";
    tubecopy5_536() : MachineTube({3, 6, 13, AtFitted::ReportFitted}) {}
};

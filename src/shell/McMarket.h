#pragma once
// The store dialog clip, placed on the root as mcMarket. Nothing opens or closes it: at its
// first frame it stops, writes its localized title and switches on the root's pointer events
// and hand cursor.

#include "engine/display/MovieClip.h"

class McMarket : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "McMarket";

    McMarket();

private:
    void frame1();
};

#pragma once
// The pre-interstitial overlay, library clip "Loading": a full-stage veil with the captions
// `loading` and `wait` and the clip `progress_bar`, whose child `bar` shows the progress by its
// horizontal scale. It stops on frame 1 and fills its captions from the shared string table.

#include <memory>

#include "engine/display/MovieClip.h"

class Loading : public engine::MovieClip {
public:
    static constexpr const char* LIBRARY_NAME = "Loading";

    Loading();

    // The progress bar's fill (null when the definition lacks it).
    std::shared_ptr<engine::DisplayObject> bar() const;

private:
    void frame1();
};

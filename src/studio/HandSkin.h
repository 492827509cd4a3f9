#pragma once
// The feet clip of the run: one instance, shared by every screen of the toenail chain, so the
// design built on its layers lasts for the whole run.
//
//   bgMc         background behind the feet (shown only for slot thumbnails)
//   handColorMc  the skin layer: its frame is the skin tone (1 to 5)
//   zjBox        the nail holder: frame 1 no nails, frames 2 to 5 the four nail shapes, each
//                holding `zjCon` with the ten nails `mczj0` … `mczj9`
//   stuffBox     the sticker layer
//
// Every accessor answers null (or "no nails") when the part is absent, so callers work on a
// design with no nail shape chosen.

#include <memory>

#include "engine/display/MovieClip.h"

class HandSkin : public engine::MovieClip {
public:
    static constexpr const char* CLASS_NAME = "HandSkin";
    static constexpr int NAILS = 10;
    static constexpr int NO_NAILS = 1;
    static constexpr int FIRST_SHAPE = 2;
    static constexpr int LAST_SHAPE = 5;

    // The feet of the run, made on the first call.
    static std::shared_ptr<HandSkin> getInstanse();
    // Forgets the instance (tests start each run afresh).
    static void resetForTests();

    void childrenReady() override;
    // Called after a slot load; the feet need nothing then.
    void refresh() {}

    std::shared_ptr<engine::MovieClip> bgMc() const;
    std::shared_ptr<engine::MovieClip> handColorMc() const;
    std::shared_ptr<engine::MovieClip> zjBox() const;
    std::shared_ptr<engine::DisplayObjectContainer> stuffBox() const;
    // The nail container of the shape shown; null with no nails.
    std::shared_ptr<engine::MovieClip> zjCon() const;
    // Nail 0 to 9 of the shape shown; null when absent.
    std::shared_ptr<engine::MovieClip> nail(int index) const;

    // The frame of zjBox (1 when it is missing).
    int shapeFrame() const;
    // zjBox is on one of the nail shapes.
    bool nailsShown() const { return shapeFrame() >= FIRST_SHAPE; }
};

#pragma once
// One toenail `mczj` + digit. Frame 1 is the ordinary view, frame 2 the care view (with the
// done mark `gg`); both carry the polish holder `box` and the custom-colour layer
// `machine_color` (with `parttern` inside). The nail is one pointer target: the screens
// recognise it by its name, never by one of its layers.

#include <memory>

#include "engine/display/MovieClip.h"

class NailBox;

class NailClip : public engine::MovieClip {
public:
    static constexpr const char* PREFIX = "mczj";
    static constexpr int NONE_COLOR_FRAME = 30;  // `machine_color` shows no custom colour

    void childrenReady() override;

    // The nail's layers; null where the nail's current view has none.
    static std::shared_ptr<NailBox> boxOf(const engine::MovieClip* nail);
    static std::shared_ptr<engine::MovieClip> machineColorOf(const engine::MovieClip* nail);
    static std::shared_ptr<engine::MovieClip> partternOf(const engine::MovieClip* nail);
    static std::shared_ptr<engine::DisplayObject> ggOf(const engine::MovieClip* nail);

    // `machine_color` to "none" and its pattern to its last frame, each where it exists.
    static void resetCustomColour(const engine::MovieClip* nail);
    // The nail's index from its name (the fifth character), or −1 when the name is not a
    // nail's.
    static int indexOf(std::string_view name);
};

#pragma once
// The banner slot (library name "Tallybrook"; the class name Tallybrook is the device
// extension's): a clip placed in a screen's layout whose hidden button marks the area the
// banner fills. On the stage it asks the facade for a banner of its own size; off the stage
// it takes the banner away.

#include <map>
#include <memory>
#include <string>

#include "engine/display/MovieClip.h"

class TallybrookSlot : public engine::MovieClip {
public:
    struct Geometry {
        std::string type;
        double width = 0, height = 0;
        double containerX = 0, containerY = 0, containerWidth = 0, containerHeight = 0, thumbnail = 0;
    };
    // The call for a slot of `width` × `height` on screen.
    static Geometry geometryFor(double width, double height);

    TallybrookSlot();
    void childrenReady() override;

    void show();
    static void hide();
    static std::shared_ptr<TallybrookSlot> getInstance(const std::shared_ptr<engine::DisplayObject>& clip);
    static void resetForTests();

private:
    void onAdded(engine::Event& event);
    void onRemoved(engine::Event& event);
    bool watching_ = false;
};

#pragma once
// The whole game reached by presses, the way a child gets there: from the root's first frame
// through the start screen, Play, the mode choice and the chooser into the toenail chain
// (care, polish, decoration, result) or the foot spa. Pictures are hit by their drawn area and
// the renderer is ready, so a route can also write screenshots (to VAY_WALK_SHOTS, when set).

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Geometry.h"
#include "tests/support/GameHarness.h"
#include "tests/support/PointerSteps.h"

namespace engine {
class BitmapData;
}

class Game3;

class Route {
public:
    explicit Route(GameHarness& game);

    // --- pointer (stage coordinates); each acts within a frame ---
    void down(double x, double y);
    void move(double x, double y);
    void up(double x, double y);
    // Down, a frame, up, a frame.
    void pressAt(engine::Point p);
    // At the centre of the object's stage box; false when it is missing.
    bool pressObject(const std::shared_ptr<engine::DisplayObject>& o);
    // A path from the root ("transMc.ba1"); false when it is missing.
    bool pressPath(std::string_view path);
    static engine::Point centre(const engine::DisplayObject& o);

    // --- pictures ---
    static constexpr int DRAWING = 64;  // side of the pictures that drawings are compared in
    // The object's own drawing (its transform left out) stretched over a DRAWING square.
    static std::shared_ptr<engine::BitmapData> drawing(const engine::DisplayObject& o);
    // Share of the pixels (inside the inscribed circle when `round`, where a round chip shows
    // its pattern) that differ between two drawings by more than a little.
    static double difference(const engine::BitmapData& a, const engine::BitmapData& b, bool round);

    // --- screens ---
    bool toStart();
    bool toModeChoice();
    // The chooser open over the mode choice and taking taps.
    bool toChooser();
    bool toNailCare();
    // Care done on every nail of a round shape, then Next.
    bool toPolish();
    bool toDecoration();
    bool toResult();
    // The foot spa's level screen, and each level's scene.
    bool toSpaLevels();
    bool toSpa(int level);

    // The screen the toenail chain shows (the top of the root's game layer).
    std::shared_ptr<engine::DisplayObjectContainer> chainScreen() const;
    template <class T>
    std::shared_ptr<T> chain() const {
        return std::dynamic_pointer_cast<T>(chainScreen());
    }
    std::shared_ptr<Game3> decoration() const;
    // A child of the decoration screen's item panel frame (`s1` … `s5`, `next_bt`).
    std::shared_ptr<engine::DisplayObject> panelChild(std::string_view name) const;

    // Writes the stage to VAY_WALK_SHOTS/NAME.png when that folder is set.
    void shot(const std::string& name);

    GameHarness& game;

private:
    PointerSteps pointer_{game.host()};
};

#pragma once
// The nail-care screen: pick a nail shape (`btzj2` … `btzj5`) and a skin tone (`btfs2` …
// `btfs5`), then rub each nail with the care tool until its bar is full. When all ten nails
// of the shape are done, Next (`nextBt`) leads to the polish screen.

#include <array>
#include <memory>

#include "src/studio/StudioScreen.h"

namespace engine {
class Event;
class MouseEvent;
}  // namespace engine

class Game1 : public StudioScreen {
public:
    static constexpr const char* CLASS_NAME = "code.Game1";
    static constexpr double SCREEN_X = 642.55, SCREEN_Y = 335.1;
    static constexpr double FEET_X = -188, FEET_Y = -463.45;
    static constexpr double TOOL_PARK_X = 300, TOOL_PARK_Y = 289.45;
    static constexpr double BAR_DX = 50, BAR_DY = -90;
    static constexpr double FILL_SECONDS = 0.3;
    static constexpr int SHAPES = 4;

    // Care progress of the run: one row per nail shape (row = shape frame − 2), one counter per
    // nail, 4 meaning done.
    using Row = std::array<int, 10>;
    static std::array<Row, SHAPES> mArr;
    // All 40 counters back to 0 (the result screen's replay; tests).
    static void clearProgress();

    void init() override;

    bool toolSign = false;  // the tool is held and follows the pointer
    int moveCount = 0;      // pointer moves since the held tool last entered a nail
    // The nail being rubbed, or none.
    std::shared_ptr<engine::MovieClip> aimedNail() const { return toolAim.lock(); }

protected:
    void onDispose() override;

private:
    std::weak_ptr<engine::MovieClip> toolAim;

    void onDown(engine::MouseEvent& e);
    void onUp(engine::MouseEvent& e);
    void onOver(engine::MouseEvent& e);
    void onOut(engine::MouseEvent& e);
    void onMove(engine::MouseEvent& e);

    void chooseShape(int frame);
    void pickUpTool();
    void dropTool();
    void resetCustomColours();
    void completionCheck(const std::shared_ptr<engine::MovieClip>& nail);
    // The row of the shape shown; −1 with no nails.
    int currentRow() const;
    void unbind();

    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const { return getChildAs<engine::MovieClip>(name); }
};

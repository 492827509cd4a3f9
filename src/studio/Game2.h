#pragma once
// The polish screen: pick a bottle from the shelf `colorBox` (paged with `btNext`) and paint
// nails by moving the brush over them, wipe polish off with the remover (`btcleanTool`), tint
// the chosen colour from the rainbow strip. `btnextGame` leads on to decoration, `btBack`
// back to nail care, `loadBtn` opens the slot page in load mode.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/Filters.h"
#include "src/studio/StudioScreen.h"

namespace engine {
class MouseEvent;
}
class ColorRect;

class Game2 : public StudioScreen {
public:
    static constexpr const char* CLASS_NAME = "code.Game2";
    static constexpr double SCREEN_X = 636.4, SCREEN_Y = 337.85;
    static constexpr double FEET_X = -181.45, FEET_Y = -466.25;
    static constexpr double PEN_PARK_X = 337, PEN_PARK_Y = -85;
    static constexpr double PAGE_SECONDS = 0.5;
    static constexpr int BRUSH = 1;
    static constexpr int REMOVER = 2;

    // The tint from a picked colour: the picked channel in the first column, the grey weights
    // 0.59 and 0.11 of green and blue in the next two, alpha kept.
    static engine::ColorMatrixFilter tintMatrix(std::uint32_t rgb);

    void init() override;

    std::string gameState = "normal";  // "normal", "color" (brush) or "clean" (remover)
    int colorId = 0;                   // the chosen swatch, 0 for none
    bool penSign = false;              // the pen is shown and follows the pointer
    // This visit's own swatch sheet; its swatches carry the tint.
    std::shared_ptr<ColorRect> colorRect;

protected:
    void onDispose() override;

private:
    void onDown(engine::MouseEvent& e);
    void onUp(engine::MouseEvent& e);
    void onOver(engine::MouseEvent& e);
    void onOut(engine::MouseEvent& e);
    void onMove(engine::MouseEvent& e);

    void penOn(int frame);
    void penOff();
    void nextPage();
    void tint();
    // The brush tip's holder, emptied, then the chosen swatch laid in.
    void loadBrush();
    std::shared_ptr<engine::DisplayObjectContainer> brushBox() const;

    std::shared_ptr<engine::MovieClip> clip(std::string_view name) const { return getChildAs<engine::MovieClip>(name); }
};
